/*
 * Turns the header's function list into storage and loading code by expanding it twice: once to
 * define each pointer as null, once to look its name up through SDL. RequestAttributes has to run
 * before the window is made; LoadFunctions needs a current context; HasExtension calls through the
 * loaded pointers, so it comes last.
 */
#include "platform/d3d9/GlApi.h"
#include "platform/d3d9/Warn.h"

#include <cstring>

#include <SDL2/SDL.h>

namespace mw::platform::d3d9::gl
{

#define MW_GL_DEFINE(type, name) type name = nullptr;
MW_GL_FUNCTIONS(MW_GL_DEFINE)
#undef MW_GL_DEFINE

bool LoadFunctions()
{
    // A miss does not stop the loading: the remaining names are still looked up, so a single run
    // warns of each missing function.
    bool all = true;
#define MW_GL_LOAD(type, name)                                                                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                            \
    if (!name)                                                                                              \
    {                                                                                                       \
        Warn("OpenGL function %s is missing", #name);                      \
        all = false;                                                                                        \
    }
    MW_GL_FUNCTIONS(MW_GL_LOAD)
#undef MW_GL_LOAD
    return all;
}

void RequestAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool HasExtension(const char* name)
{
    GLint count = 0;
    // A core profile has no single extension string to search, so the names are fetched by index
    // and compared whole.
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

} // namespace mw::platform::d3d9::gl
