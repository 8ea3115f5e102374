/*
 * Turns a single word of shader source into a type, or says why it cannot. ClassifyTypeName tries
 * the numeric bases with their size suffixes first, then the exact words for void, samplers and
 * textures, and last the known but refused names. The output type is written only when the answer
 * is Builtin, so callers must check the result before reading it.
 */
#include "platform/d3d9/hlsl/Types.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// "float", "float3", "float4x4" and the like: the base name followed by an
// optional size; false when the suffix is not one.
bool ParseSizedName(std::string_view word, std::string_view base, int* rows, int* cols, bool* matrix)
{
    // A word shorter than the base is clamped by substr and fails this comparison, so the next
    // substr never starts past the end.
    if (word.substr(0, base.size()) != base)
        return false;
    const std::string_view suffix = word.substr(base.size());
    // Zero stands for "not a size", so "float5" or "float0" matches no suffix form and ends as
    // NotAType.
    auto digit = [](char c) { return c >= '1' && c <= '4' ? c - '0' : 0; };
    *rows = 1;
    *cols = 1;
    *matrix = false;
    if (suffix.empty())
        return true;
    if (suffix.size() == 1 && digit(suffix[0]))
    {
        *cols = digit(suffix[0]);
        return true;
    }
    // The row count comes first: "float4x3" leaves the suffix "4x3", giving 4 rows and 3 columns.
    if (suffix.size() == 3 && digit(suffix[0]) && suffix[1] == 'x' && digit(suffix[2]))
    {
        *rows = digit(suffix[0]);
        *cols = digit(suffix[2]);
        *matrix = true;
        return true;
    }
    return false;
}

} // namespace

TypeName ClassifyTypeName(std::string_view word, Type* type)
{
    struct Base
    {
        const char* Name;
        BaseType Kind;
    };
    static constexpr Base kBases[] = {
        {"float", BaseType::Float}, {"half", BaseType::Float}, {"int", BaseType::Int}, {"bool", BaseType::Bool}};
    for (const Base& base : kBases)
    {
        int rows = 0;
        int cols = 0;
        bool matrix = false;
        if (!ParseSizedName(word, base.Name, &rows, &cols, &matrix))
            continue;
        // One-row or one-column matrices have no GLSL counterpart; matrices
        // of bool or int are not taken either.
        if (matrix && (rows == 1 || cols == 1 || base.Kind != BaseType::Float))
            return TypeName::Unsupported;
        *type = matrix ? MatrixType(base.Kind, rows, cols) : VectorType(base.Kind, cols);
        return TypeName::Builtin;
    }
    if (word == "void")
    {
        *type = ScalarType(BaseType::Void);
        return TypeName::Builtin;
    }
    if (word == "sampler" || word == "sampler2D")
    {
        *type = ScalarType(BaseType::Sampler);
        return TypeName::Builtin;
    }
    if (word == "texture" || word == "texture2D" || word == "Texture" || word == "Texture2D")
    {
        *type = ScalarType(BaseType::Texture);
        return TypeName::Builtin;
    }
    static constexpr const char* kUnsupported[] = {
        "double", "uint", "dword", "vector", "matrix", "string", "sampler1D", "sampler3D", "samplerCUBE",
        "texture1D", "texture3D", "textureCUBE", "min16float", "min10float", "min16int", "min12int", "min16uint"};
    // A prefix match alone is not enough. "double4x4" leaves "4x4", which parses as a size against
    // the empty base and is refused, while "matrixWorld" leaves "World" and stays an ordinary
    // identifier.
    for (const char* name : kUnsupported)
        if (word.substr(0, std::string_view(name).size()) == name)
        {
            const std::string_view rest = word.substr(std::string_view(name).size());
            int rows = 0;
            int cols = 0;
            bool matrix = false;
            if (rest.empty() || ParseSizedName(rest, "", &rows, &cols, &matrix))
                return TypeName::Unsupported;
        }
    return TypeName::NotAType;
}

} // namespace mw::platform::d3d9::hlsl
