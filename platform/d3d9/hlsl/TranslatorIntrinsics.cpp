// The intrinsic functions of ps_2_0 HLSL and their GLSL forms.

#include <algorithm>
#include <cstring>

#include "platform/d3d9/hlsl/Translator.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Turns a call of an HLSL intrinsic, whose arguments are already translated, into one GLSL
// expression with its result type. The table gives the argument count and the kind of each known
// name, and the kind picks the branch that writes the text. Texture reads, mul and the matrix
// functions go first, because their arguments share no common type. The rest have their arguments
// brought to one base type and vector size before the switch. Three kinds call mw_ helpers and set
// a flag on the translator to record it. Names known but refused sit in a second list.
enum class Kind : uint8_t
{
    // Component by component on floats: all arguments take one common type.
    Float,
    // The same, but staying int when every argument is int or bool.
    FloatOrInt,
    // From here on the table holds no GLSL name, and TranslateIntrinsic writes the text of each
    // kind itself.
    Saturate,
    Sign,
    Log10,
    Fmod,
    Ldexp,
    Dot,
    Cross,
    Length,
    Distance,
    Normalize,
    Reflect,
    Refract,
    FaceForward,
    Mul,
    Transpose,
    Determinant,
    Any,
    All,
    Clip,
    Tex2D,
    Tex2DProj,
    Tex2DBias,
};

struct Intrinsic
{
    const char* Name;
    // The exact count. TranslateIntrinsic refuses any other, so an overload with fewer or more
    // arguments has no place in this table.
    int Args;
    Kind What;
    // Must be set for Float and FloatOrInt, since the switch builds a std::string from it without
    // testing for null. Other kinds leave it null.
    const char* Glsl;
};

// Row order has no meaning, as the search compares every name until one matches. Several names
// change on the way: frac becomes fract, lerp becomes mix, rsqrt becomes inversesqrt, and atan2
// becomes the two-argument atan.
constexpr Intrinsic kIntrinsics[] = {
    {"abs", 1, Kind::FloatOrInt, "abs"},
    {"min", 2, Kind::FloatOrInt, "min"},
    {"max", 2, Kind::FloatOrInt, "max"},
    {"clamp", 3, Kind::FloatOrInt, "clamp"},
    {"ceil", 1, Kind::Float, "ceil"},
    {"floor", 1, Kind::Float, "floor"},
    {"frac", 1, Kind::Float, "fract"},
    {"round", 1, Kind::Float, "round"},
    {"trunc", 1, Kind::Float, "trunc"},
    {"exp", 1, Kind::Float, "exp"},
    {"exp2", 1, Kind::Float, "exp2"},
    {"log", 1, Kind::Float, "log"},
    {"log2", 1, Kind::Float, "log2"},
    {"sqrt", 1, Kind::Float, "sqrt"},
    {"rsqrt", 1, Kind::Float, "inversesqrt"},
    {"sin", 1, Kind::Float, "sin"},
    {"cos", 1, Kind::Float, "cos"},
    {"tan", 1, Kind::Float, "tan"},
    {"asin", 1, Kind::Float, "asin"},
    {"acos", 1, Kind::Float, "acos"},
    {"atan", 1, Kind::Float, "atan"},
    {"sinh", 1, Kind::Float, "sinh"},
    {"cosh", 1, Kind::Float, "cosh"},
    {"tanh", 1, Kind::Float, "tanh"},
    {"degrees", 1, Kind::Float, "degrees"},
    {"radians", 1, Kind::Float, "radians"},
    {"pow", 2, Kind::Float, "pow"},
    {"atan2", 2, Kind::Float, "atan"},
    {"step", 2, Kind::Float, "step"},
    {"lerp", 3, Kind::Float, "mix"},
    {"smoothstep", 3, Kind::Float, "smoothstep"},
    {"saturate", 1, Kind::Saturate, nullptr},
    {"sign", 1, Kind::Sign, nullptr},
    {"log10", 1, Kind::Log10, nullptr},
    {"fmod", 2, Kind::Fmod, nullptr},
    {"ldexp", 2, Kind::Ldexp, nullptr},
    {"dot", 2, Kind::Dot, nullptr},
    {"cross", 2, Kind::Cross, nullptr},
    {"length", 1, Kind::Length, nullptr},
    {"distance", 2, Kind::Distance, nullptr},
    {"normalize", 1, Kind::Normalize, nullptr},
    {"reflect", 2, Kind::Reflect, nullptr},
    {"refract", 3, Kind::Refract, nullptr},
    {"faceforward", 3, Kind::FaceForward, nullptr},
    {"mul", 2, Kind::Mul, nullptr},
    {"transpose", 1, Kind::Transpose, nullptr},
    {"determinant", 1, Kind::Determinant, nullptr},
    {"any", 1, Kind::Any, nullptr},
    {"all", 1, Kind::All, nullptr},
    {"clip", 1, Kind::Clip, nullptr},
    {"tex2D", 2, Kind::Tex2D, nullptr},
    {"tex2Dproj", 2, Kind::Tex2DProj, nullptr},
    {"tex2Dbias", 2, Kind::Tex2DBias, nullptr},
};

// Intrinsics of other profiles or kinds of texture: refused by name.
constexpr const char* kUnsupported[] = {"ddx",      "ddy",      "ddx_coarse", "ddy_coarse", "ddx_fine", "ddy_fine",
                                        "fwidth",   "tex2Dlod", "tex2Dgrad",  "tex1D",      "tex1Dlod", "tex1Dproj",
                                        "tex3D",    "tex3Dlod", "texCUBE",    "texCUBElod", "noise",    "sincos",
                                        "modf",     "frexp",    "lit",        "isnan",      "isinf",    "isfinite",
                                        "asfloat",  "asint",    "asuint",     "dst",        "mad",      "rcp",
                                        "countbits", "reversebits", "firstbithigh", "firstbitlow", "msad4", "f16tof32",
                                        "f32tof16", "abort",    "errorf",     "printf",     "determinant2"};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid; it is null for any name without a row, including those in kUnsupported.
const Intrinsic* FindIntrinsic(const std::string& name)
{
    for (const Intrinsic& intrinsic : kIntrinsics)
        if (name == intrinsic.Name)
            return &intrinsic;
    return nullptr;
}

} // namespace

// True does not mean that the call can be translated. A name such as ddx is claimed here so that
// TranslateIntrinsic can then refuse it with a message of its own.
bool CTranslator::IsIntrinsic(const std::string& name) const
{
    if (FindIntrinsic(name))
        return true;
    for (const char* unsupported : kUnsupported)
        if (name == unsupported)
            return true;
    return false;
}

// The order of the checks matters: each block returns or fails for its own kinds, and the later
// blocks rely on those kinds being gone. Fail must not return, since the code after each call
// takes the checked condition as met.
Value CTranslator::TranslateIntrinsic(const Expr& expr, std::vector<Value>& args)
{
    const std::string& name = expr.Name;
    const SourcePos pos = expr.Pos;
    const Intrinsic* intrinsic = FindIntrinsic(name);
    if (!intrinsic)
        Fail(pos, "intrinsic '" + name + "' is not supported in ps_2_0");
    // Checked before anything indexes args, so the branches below may use args[0] up to the count
    // in the table without a test.
    if (static_cast<int>(args.size()) != intrinsic->Args)
        Fail(pos, "'" + name + "' takes " + std::to_string(intrinsic->Args) + " arguments, not " +
                      std::to_string(args.size()));

    // Texture reads: a sampler and coordinates.
    if (intrinsic->What == Kind::Tex2D || intrinsic->What == Kind::Tex2DProj || intrinsic->What == Kind::Tex2DBias)
    {
        if (!args[0].VType.IsSampler())
            Fail(pos, "the first argument of '" + name + "' must be a sampler");
        const Type& coords = args[1].VType;
        // tex2D reads only x and y. The other two read four components, because w holds the
        // divisor of the projection or the bias.
        const int needed = intrinsic->What == Kind::Tex2D ? 2 : 4;
        // Wider coordinates are accepted and cut by Convert: a float4 v given to tex2D is passed
        // as vec2(v). Narrower ones are refused, not padded.
        if (!coords.IsVector() || coords.Cols < needed)
            Fail(pos, "'" + name + "' needs float" + std::to_string(needed) + " coordinates, not '" +
                          HlslName(coords) + "'");
        const std::string uv = Convert(args[1], VectorType(BaseType::Float, needed), pos);
        const Type result = VectorType(BaseType::Float, 4);
        if (intrinsic->What == Kind::Tex2D)
            return Make(result, "texture(" + args[0].Text + ", " + uv + ")", pos);
        if (intrinsic->What == Kind::Tex2DProj)
            return Make(result, "textureProj(" + args[0].Text + ", " + uv + ")", pos);
        m_UsesTexBias = true;
        return Make(result, "mw_tex2Dbias(" + args[0].Text + ", " + uv + ")", pos);
    }

    // The texture reads have returned, so no remaining intrinsic has a use for a sampler or a
    // struct.
    for (const Value& arg : args)
        if (!arg.VType.IsNumeric())
            Fail(pos, "'" + name + "' cannot take '" + HlslName(arg.VType) + "'");

    if (intrinsic->What == Kind::Mul)
    {
        const Type& a = args[0].VType;
        const Type& b = args[1].VType;
        // With a scalar on either side mul is a plain product, so the ordinary operator rules
        // apply, for matrices too.
        if (a.IsScalar() || b.IsScalar())
            return Arithmetic(args[0], args[1], "*", pos);
        if (!a.Matrix && !b.Matrix)
        {
            // Two vectors give their dot product over the shorter length: a float4 a and a float3
            // b become dot(vec3(a), b).
            const Type common = VectorType(BaseType::Float, std::min(a.Cols, b.Cols));
            return Make(ScalarType(BaseType::Float),
                        "dot(" + Convert(args[0], common, pos) + ", " + Convert(args[1], common, pos) + ")", pos);
        }
        // The GLSL matrix holds the HLSL rows as its columns, so every
        // product swaps its operands.
        if (!a.Matrix)
        {
            // A row vector needs at least one component for each row of the matrix, and extra ones
            // are dropped. A float4 v times a float4x3 m is written (m * v): m is a mat4x3, four
            // columns of three, so the result is a vec3.
            if (a.Cols < b.Rows)
                Fail(pos, "mul: a float" + std::to_string(a.Cols) + " cannot multiply '" + HlslName(b) + "'");
            return Make(VectorType(BaseType::Float, b.Cols),
                        "(" + args[1].Text + " * " + Convert(args[0], VectorType(BaseType::Float, b.Rows), pos) + ")",
                        pos);
        }
        if (!b.Matrix)
        {
            // The mirrored case: a float3x4 m times a float4 v is written (v * m), which gives one
            // dot product for each HLSL row, so three components.
            if (b.Cols < a.Cols)
                Fail(pos, "mul: '" + HlslName(a) + "' cannot multiply a float" + std::to_string(b.Cols));
            return Make(VectorType(BaseType::Float, a.Rows),
                        "(" + Convert(args[1], VectorType(BaseType::Float, a.Cols), pos) + " * " + args[0].Text + ")",
                        pos);
        }
        // Unlike vectors, matrices are not cut to fit. A float2x3 times a float3x4 becomes a
        // mat3x4 times a mat2x3 in GLSL order, which gives a mat2x4, the form of float2x4.
        if (a.Cols != b.Rows)
            Fail(pos, "mul: '" + HlslName(a) + "' and '" + HlslName(b) + "' do not chain");
        return Make(MatrixType(BaseType::Float, a.Rows, b.Cols), "(" + args[1].Text + " * " + args[0].Text + ")", pos);
    }
    if (intrinsic->What == Kind::Transpose || intrinsic->What == Kind::Determinant)
    {
        const Type& m = args[0].VType;
        if (!m.Matrix || (intrinsic->What == Kind::Determinant && m.Rows != m.Cols))
            Fail(pos, "'" + name + "' needs a " + (intrinsic->What == Kind::Determinant ? "square " : "") + "matrix");
        if (intrinsic->What == Kind::Transpose)
            return Make(MatrixType(BaseType::Float, m.Cols, m.Rows), "transpose(" + args[0].Text + ")", pos);
        return Make(ScalarType(BaseType::Float), "determinant(" + args[0].Text + ")", pos);
    }

    // The sizing below looks at vectors only, so a matrix that got through would not count towards
    // the common size.
    for (const Value& arg : args)
        if (arg.VType.Matrix)
            Fail(pos, "'" + name + "' does not take matrices");

    if (intrinsic->What == Kind::Any || intrinsic->What == Kind::All)
    {
        const Type& type = args[0].VType;
        // GLSL any and all accept only bool vectors, so numbers are first turned into bvecN, where
        // nonzero is true. A scalar has no such overload, and its bool conversion is already the
        // answer.
        const std::string test = Convert(args[0], VectorType(BaseType::Bool, type.Cols), pos);
        if (type.IsScalar())
            return Make(ScalarType(BaseType::Bool), test, pos);
        return Make(ScalarType(BaseType::Bool), (intrinsic->What == Kind::Any ? "any(" : "all(") + test + ")", pos);
    }

    // The common type: floats (or ints), the smallest vector size among the
    // vector arguments, scalars widened to it.
    bool allInt = true;
    // Zero means that no vector has been seen yet; if it stays so, all arguments are scalars and
    // the size becomes 1. For lerp(float3, float4, float) it goes 0, 3, min(3, 4) = 3 and the
    // scalar leaves it at 3, so all three are passed as vec3.
    int cols = 0;
    for (const Value& arg : args)
    {
        allInt = allInt && arg.VType.Base != BaseType::Float;
        if (arg.VType.IsVector())
            cols = cols ? std::min(cols, static_cast<int>(arg.VType.Cols)) : arg.VType.Cols;
    }
    cols = std::max(cols, 1);
    // A single float argument makes the whole call float. Bool counts as int here, so max(true, 2)
    // stays int, while kinds other than FloatOrInt use float even for int arguments.
    const BaseType base = intrinsic->What == Kind::FloatOrInt && allInt ? BaseType::Int : BaseType::Float;
    const Type common = VectorType(base, cols);
    std::vector<std::string> texts;
    for (const Value& arg : args)
        texts.push_back(Convert(arg, common, pos));
    auto joined = [&](size_t from = 0) {
        std::string text;
        for (size_t i = from; i < texts.size(); ++i)
            text += (i > from ? ", " : "") + texts[i];
        return text;
    };
    const Type scalar = ScalarType(BaseType::Float);
    switch (intrinsic->What)
    {
    case Kind::Float:
    case Kind::FloatOrInt:
        return Make(common, std::string(intrinsic->Glsl) + "(" + joined() + ")", pos);
    case Kind::Saturate:
        return Make(common, "clamp(" + texts[0] + ", 0.0, 1.0)", pos);
    case Kind::Sign:
        // GLSL sign returns floats for float arguments but HLSL returns ints, so the result is
        // wrapped: a float3 v gives ivec3(sign(v)).
        return Make(VectorType(BaseType::Int, cols), GlslType(VectorType(BaseType::Int, cols)) + "(sign(" + texts[0] + "))",
                    pos);
    case Kind::Log10:
        // GLSL has no log10, so log2 is scaled by log10(2). For 8 that is 3 * 0.30103 = 0.90309.
        return Make(common, "(log2(" + texts[0] + ") * 0.30102999566398120)", pos);
    case Kind::Fmod:
        // GLSL mod cannot stand in, since it rounds the quotient down while HLSL fmod truncates
        // it: for -5 and 3, mod gives 1 and fmod gives -2.
        m_UsesFmod = true;
        return Make(common, "mw_fmod(" + joined() + ")", pos);
    case Kind::Ldexp:
        // Multiplies by a power of two: ldexp(3, 2) is 3 * exp2(2) = 12.
        return Make(common, "(" + texts[0] + " * exp2(" + texts[1] + "))", pos);
    case Kind::Dot:
        return Make(scalar, cols == 1 ? "(" + texts[0] + " * " + texts[1] + ")" : "dot(" + joined() + ")", pos);
    case Kind::Cross:
        // Longer vectors are allowed and cut to three components. The texts may already be vec4,
        // the common type, and GLSL cross takes only vec3, so the arguments are converted afresh.
        if (cols < 3)
            Fail(pos, "'cross' needs float3 arguments");
        return Make(VectorType(BaseType::Float, 3),
                    "cross(" + Convert(args[0], VectorType(BaseType::Float, 3), pos) + ", " +
                        Convert(args[1], VectorType(BaseType::Float, 3), pos) + ")",
                    pos);
    case Kind::Length:
        return Make(scalar, "length(" + texts[0] + ")", pos);
    case Kind::Distance:
        return Make(scalar, "distance(" + joined() + ")", pos);
    case Kind::Normalize:
        return Make(common, "normalize(" + texts[0] + ")", pos);
    case Kind::Reflect:
        return Make(common, "reflect(" + joined() + ")", pos);
    case Kind::Refract:
        // GLSL takes the ratio as a float, but texts[2] was widened with the others, so it is
        // converted again from the argument itself.
        return Make(common, "refract(" + texts[0] + ", " + texts[1] + ", " + Convert(args[2], scalar, pos) + ")", pos);
    case Kind::FaceForward:
        return Make(common, "faceforward(" + joined() + ")", pos);
    case Kind::Clip:
        m_UsesClip = true;
        return Make(ScalarType(BaseType::Void), "mw_clip(" + texts[0] + ")", pos);
    // Kinds handled before the switch have no case here. A new kind without a case also ends in
    // the Fail below, which closes the function in place of a return.
    default:
        break;
    }
    Fail(pos, "intrinsic '" + name + "' is not supported");
}

} // namespace mw::platform::d3d9::hlsl
