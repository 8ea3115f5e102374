#pragma once

// The types of the HLSL subset: scalars, vectors and matrices of bool, int
// and float (half is float), samplers, textures, structs and one-dimensional
// arrays of any of them.

#include <cstdint>
#include <string_view>

namespace mw::platform::d3d9::hlsl
{

enum class BaseType : uint8_t
{
    Void,
    // Numeric kinds in the order of promotion: bool < int < float.
    Bool,
    Int,
    Float,
    Sampler,
    Texture,
    Struct,
};

struct Type
{
    BaseType Base = BaseType::Void;
    // Vectors: Rows 1 and Cols components (1 for a scalar). Matrices: Rows
    // and Cols from 2 to 4.
    uint8_t Rows = 1;
    uint8_t Cols = 1;
    bool Matrix = false;
    // Index into the program's structs for BaseType::Struct.
    int Struct = -1;
    // Element count of an array; 0 when not an array.
    int ArraySize = 0;

    bool operator==(const Type&) const = default;

    bool IsNumericBase() const { return Base == BaseType::Bool || Base == BaseType::Int || Base == BaseType::Float; }
    bool IsNumeric() const { return IsNumericBase() && ArraySize == 0; }
    bool IsScalar() const { return IsNumeric() && !Matrix && Cols == 1; }
    bool IsVector() const { return IsNumeric() && !Matrix && Cols > 1; }
    bool IsMatrix() const { return IsNumeric() && Matrix; }
    bool IsArray() const { return ArraySize > 0; }
    bool IsStruct() const { return Base == BaseType::Struct && ArraySize == 0; }
    bool IsSampler() const { return Base == BaseType::Sampler && ArraySize == 0; }
    bool IsVoid() const { return Base == BaseType::Void; }
    int Components() const { return Matrix ? Rows * Cols : Cols; }
    Type Element() const
    {
        Type element = *this;
        element.ArraySize = 0;
        return element;
    }
};

inline Type ScalarType(BaseType base)
{
    Type type;
    type.Base = base;
    return type;
}

inline Type VectorType(BaseType base, int components)
{
    Type type;
    type.Base = base;
    type.Cols = static_cast<uint8_t>(components);
    return type;
}

inline Type MatrixType(BaseType base, int rows, int cols)
{
    Type type;
    type.Base = base;
    type.Rows = static_cast<uint8_t>(rows);
    type.Cols = static_cast<uint8_t>(cols);
    type.Matrix = true;
    return type;
}

enum class TypeName : uint8_t
{
    NotAType,
    // A type of HLSL this subset does not take (double, uint, cube samplers...).
    Unsupported,
    Builtin,
};

// Whether the word names a built-in type, and which.
TypeName ClassifyTypeName(std::string_view word, Type* type);

} // namespace mw::platform::d3d9::hlsl
