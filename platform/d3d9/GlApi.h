/*
 * Keeps one list of OpenGL functions, MW_GL_FUNCTIONS, from which the declarations here and the
 * definitions and loading in the source file are all expanded, so the three cannot drift apart.
 * The functions are pointers in a namespace of their own; they start out null and can be called
 * once LoadFunctions has found them. For a new window the order is RequestAttributes, then the
 * window and its context, then LoadFunctions, and after that HasExtension or other GL calls.
 */
#pragma once

// The OpenGL 3.3 core entry points the device layer calls, loaded through
// SDL_GL_GetProcAddress once a context exists (nothing links libGL). Inside
// platform/d3d9 only: code calls them as gl::glDrawArrays(...), or with
// `using namespace mw::platform::d3d9::gl`.

#include <GL/glcorearb.h>

// Constants of extensions that glcorearb.h leaves out.
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
// The guard above tests the DXT1 name alone, so the three constants are defined or skipped
// together: a header that brings DXT1 is expected to bring the other two. The formats belong to an
// extension, not to core 3.3, so a context may lack them, which HasExtension can tell. DXT3 stores
// a 4x4 block in 16 bytes, 8 of them plain 4-bit alpha values, where DXT1 needs 8 bytes in all: a
// 64x64 image takes 16 * 16 * 16 = 4096 bytes against 2048.
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
// DXT5 blocks are also 16 bytes, but their alpha half holds two 8-bit end values and sixteen 3-bit
// indices (2 + 6 = 8 bytes). Data of one format passed as the other therefore has the right size
// and raises no GL error, yet its alpha comes out wrong. Sizes round up to whole blocks: a 5x5
// image needs 2 * 2 blocks, 64 bytes.
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif

// X is a macro of two parameters, applied to each pair with nothing in between, so it has to
// supply its own semicolon: MW_GL_DECLARE turns the glFlush entry into "extern PFNGLFLUSHPROC
// glFlush;". A new function needs one more entry here and no other change. Its type must be the
// one for exactly that function, because the loader casts the address and the compiler cannot
// notice a mismatch. Its name is also the string looked up, so it must be spelled as GL spells it.
// Each line but the last needs its closing backslash.
#define MW_GL_FUNCTIONS(X)                                                                                 \
    X(PFNGLGETERRORPROC, glGetError)                                                                       \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                     \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                                                                   \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                 \
    X(PFNGLENABLEPROC, glEnable)                                                                           \
    X(PFNGLDISABLEPROC, glDisable)                                                                         \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                                     \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                                                             \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                       \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                     \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                       \
    X(PFNGLSCISSORPROC, glScissor)                                                                         \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                   \
    X(PFNGLCLEARPROC, glClear)                                                                             \
    X(PFNGLCOLORMASKPROC, glColorMask)                                                                     \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                 \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                   \
    X(PFNGLFLUSHPROC, glFlush)                                                                             \
    X(PFNGLFINISHPROC, glFinish)                                                                           \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                 \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                           \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                             \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                   \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                                             \
    X(PFNGLGETTEXIMAGEPROC, glGetTexImage)                                                                 \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)                                               \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, glCompressedTexSubImage2D)                                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                             \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers)                                                                 \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                                           \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)                                                                 \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                                                     \
    X(PFNGLSAMPLERPARAMETERFVPROC, glSamplerParameterfv)                                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                           \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv)                 \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                         \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                   \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                             \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                   \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                   \
    X(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange)                                                           \
    X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer)                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                                       \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                                                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                               \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                               \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                             \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                 \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                       \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                               \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                             \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                               \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                                   \
    X(PFNGLBINDFRAGDATALOCATIONPROC, glBindFragDataLocation)                                               \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                 \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                               \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                     \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                             \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                   \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                                                   \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                     \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                                   \
    X(PFNGLFENCESYNCPROC, glFenceSync)                                                                     \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                                                           \
    X(PFNGLDELETESYNCPROC, glDeleteSync)                                                                   \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)

namespace mw::platform::d3d9::gl
{

// With extern this only declares the pointer, so many source files can include the header while
// the one definition stays in GlApi.cpp. The pointers carry the real GL names; being inside the
// namespace, they are different symbols from functions of the same names that a GL library
// exports, and the two do not clash when linking.
#define MW_GL_DECLARE(type, name) extern type name;
// There is one set of pointers for the whole process, not one per context: a later LoadFunctions
// overwrites them, and all callers then use the new addresses. A lookup that fails then also
// replaces an earlier good address with null. The helper macro is dropped right after its use,
// while MW_GL_FUNCTIONS stays defined because the source file expands it again.
MW_GL_FUNCTIONS(MW_GL_DECLARE)
#undef MW_GL_DECLARE

// Loads every entry point with the current context; true when all were found.
// Done for every new context: SDL may have loaded the GL library anew since
// the last one (after its video subsystem was shut down and started again).
bool LoadFunctions();

// Asks SDL for what a device's window and context need: OpenGL 3.3 core,
// 8 bits per colour channel, no depth or stencil buffer. SDL chooses a
// window's pixel format when the window is made, so this goes first.
void RequestAttributes();

// True when the current context offers the extension.
bool HasExtension(const char* name);

} // namespace mw::platform::d3d9::gl
