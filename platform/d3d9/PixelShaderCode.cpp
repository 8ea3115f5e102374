/*
 * Puts shader text behind a three-word header and finds it again. Packing copies the text;
 * unpacking returns a view into the caller's words, which must outlive it.
 */
#include "platform/d3d9/PixelShaderCode.h"

#include <cstring>

namespace mw::platform::d3d9
{

namespace
{
constexpr size_t kHeaderWords = 3;
}

std::vector<DWORD> PackPixelShaderCode(std::string_view glslBody)
{
    if (glslBody.size() > kMaxPixelShaderText)
        return {};
    // Rounds the text up to whole words: 5 bytes give 3 + (5 + 3) / 4 = 5 words, with three zero
    // bytes at the end.
    std::vector<DWORD> code(kHeaderWords + (glslBody.size() + 3) / 4, 0);
    code[0] = kPixelShaderMagic;
    code[1] = kPixelShaderCodeVersion;
    code[2] = static_cast<DWORD>(glslBody.size());
    if (!glslBody.empty())
        std::memcpy(code.data() + kHeaderWords, glslBody.data(), glslBody.size());
    return code;
}

bool UnpackPixelShaderCode(const DWORD* code, std::string_view* glslBody)
{
    if (!code || code[0] != kPixelShaderMagic || code[1] != kPixelShaderCodeVersion)
        return false;
    if (code[2] > kMaxPixelShaderText)
        return false;
    if (glslBody)
        *glslBody = std::string_view(reinterpret_cast<const char*>(code + kHeaderWords), code[2]);
    return true;
}

} // namespace mw::platform::d3d9
