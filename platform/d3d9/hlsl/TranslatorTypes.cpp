// Type names, conversions, initialisers and constant folding.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/d3d9/hlsl/Translator.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Maps HLSL types and conversions to GLSL text, and folds constant expressions to numbers. Convert
// decides which conversions are allowed and writes them; for structs and arrays, Aggregate walks
// the type and asks a callback for the text of each leaf, which is how zeros, replicated scalars
// and initialiser lists are built. On the constant side EvalConstant reduces an expression tree to
// doubles in HLSL component order, and DefaultValue and ConstantInt check and narrow the result.
// The text side stops with an error on a bad type, while folding returns no value and leaves the
// error to its caller.
const char* BaseName(BaseType base)
{
    switch (base)
    {
    case BaseType::Bool:
        return "bool";
    case BaseType::Int:
        return "int";
    case BaseType::Float:
        return "float";
    case BaseType::Sampler:
        return "sampler";
    case BaseType::Texture:
        return "texture";
    default:
        return "void";
    }
}

// Constants are kept as doubles whatever their type, and this brings one to a value its base type
// can hold. Ints truncate towards zero, so -2.7 becomes -2, and infinity or NaN becomes 0.
double ToBase(double value, BaseType base)
{
    if (base == BaseType::Bool)
        return value != 0.0 ? 1.0 : 0.0;
    if (base == BaseType::Int)
        return std::isfinite(value) ? std::trunc(value) : 0.0;
    // The limit is the largest finite float. Casting a larger double to float is undefined, so
    // such values become infinity of the same sign first. The negated test also catches NaN, which
    // fails every comparison.
    if (!(std::fabs(value) <= 3.4028234663852886e38))
        return std::isnan(value) ? value : std::copysign(HUGE_VAL, value);
    // Rounding through float makes each folding step carry float precision: 0.1 becomes about
    // 0.100000001.
    return static_cast<double>(static_cast<float>(value));
}

// The text of component `index` (HLSL order) of a numeric value.
std::string ComponentText(const Value& value, int index)
{
    const Type& type = value.VType;
    if (type.IsScalar())
        return value.Text;
    if (type.IsVector())
        return value.Text + "." + "xyzw"[index];
    // The first index picks a GLSL column, which holds an HLSL row. In a float2x3, component 5 is
    // [5 / 3][5 % 3] = [1][2], the last one of the second row.
    return value.Text + "[" + std::to_string(index / type.Cols) + "][" + std::to_string(index % type.Cols) + "]";
}

} // namespace

std::string CTranslator::FloatLiteral(double value)
{
    const float single = static_cast<float>(value);
    char text[48];
    // Whole values below 1e9 print as 3.0 and need few digits, so they fit the buffer. The rest
    // use nine significant digits, enough to read back the same float: 0.1 prints as 0.100000001,
    // and 2e9 as 2e+09.
    if (single == std::trunc(single) && std::fabs(single) < 1e9f)
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(single));
    else
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(single));
    std::string result = text;
    // Digits alone would be an int literal in GLSL. The n in the set keeps the suffix off the
    // texts inf and nan.
    if (result.find_first_of(".en") == std::string::npos)
        result += ".0";
    return result;
}

// Arrays give the type of their element here, so a caller that needs the size must use
// GlslArrayType.
std::string CTranslator::GlslType(const Type& type) const
{
    const Type element = type.Element();
    switch (element.Base)
    {
    case BaseType::Struct:
        return m_Structs[static_cast<size_t>(element.Struct)].Glsl;
    case BaseType::Sampler:
        return "sampler2D";
    case BaseType::Float:
        // GLSL names columns first, so the same digits mean the transposed shape: float2x3 becomes
        // mat2x3, two columns of three, each holding one HLSL row. The swapped operands of mul
        // depend on this layout.
        if (element.Matrix)
            return element.Rows == element.Cols
                       ? "mat" + std::to_string(element.Rows)
                       : "mat" + std::to_string(element.Rows) + "x" + std::to_string(element.Cols);
        return element.Cols == 1 ? "float" : "vec" + std::to_string(element.Cols);
    case BaseType::Int:
        return element.Cols == 1 ? "int" : "ivec" + std::to_string(element.Cols);
    case BaseType::Bool:
        return element.Cols == 1 ? "bool" : "bvec" + std::to_string(element.Cols);
    default:
        return "void";
    }
}

// Gives the form that can be called as a constructor, such as vec4[3], and is meant only for types
// that are arrays.
std::string CTranslator::GlslArrayType(const Type& type) const
{
    return GlslType(type.Element()) + "[" + std::to_string(type.ArraySize) + "]";
}

// Gives the HLSL spelling for error messages, such as float3x4[2], where GlslType would say
// mat3x4.
std::string CTranslator::HlslName(const Type& type) const
{
    std::string name;
    if (type.Base == BaseType::Struct)
        name = m_Structs[static_cast<size_t>(type.Struct)].Name;
    else
    {
        name = BaseName(type.Base);
        if (type.Matrix)
            name += std::to_string(type.Rows) + "x" + std::to_string(type.Cols);
        else if (type.Cols > 1)
            name += std::to_string(type.Cols);
    }
    if (type.IsArray())
        name += "[" + std::to_string(type.ArraySize) + "]";
    return name;
}

// Calls leaf once for each part that is neither array nor struct, in declaration order.
// Initializer depends on that order, because its callback moves a cursor through the list. A
// struct S with a float2 and a float[2] gives S(leaf, float[2](leaf, leaf)).
std::string CTranslator::Aggregate(const Type& type, const std::function<std::string(const Type&)>& leaf) const
{
    if (!type.IsArray() && !type.IsStruct())
        return leaf(type);
    std::string text = (type.IsArray() ? GlslArrayType(type) : GlslType(type)) + "(";
    // Arrays are tested before structs, so an array of structs is unrolled by element first and
    // each element then by member.
    if (type.IsArray())
        for (int i = 0; i < type.ArraySize; ++i)
            text += (i ? ", " : "") + Aggregate(type.Element(), leaf);
    else
    {
        bool first = true;
        for (const StructInfo::Member& member : m_Structs[static_cast<size_t>(type.Struct)].Members)
        {
            text += (first ? "" : ", ") + Aggregate(member.MType, leaf);
            first = false;
        }
    }
    return text + ")";
}

std::string CTranslator::Zero(const Type& type) const
{
    return Aggregate(type, [this](const Type& leaf) -> std::string {
        const char* scalar = leaf.Base == BaseType::Bool ? "false" : leaf.Base == BaseType::Int ? "0" : "0.0";
        if (leaf.IsScalar())
            return scalar;
        // One zero is enough for matrices too: the GLSL constructor puts it on the diagonal and
        // zeros elsewhere.
        return GlslType(leaf) + "(" + scalar + ")";
    });
}

// Puts the scalar's text into every leaf of the target, converted to that leaf's type. Convert
// calls this for structs and arrays and is called back only for leaves, so the recursion ends.
std::string CTranslator::Replicate(const std::string& scalar, const Type& scalarType, const Type& to, SourcePos pos)
{
    Value value;
    value.VType = scalarType;
    value.Text = scalar;
    return Aggregate(to, [&](const Type& leaf) {
        if (!leaf.IsNumeric())
            Fail(pos, "cannot convert from '" + HlslName(scalarType) + "' to '" + HlslName(to) + "'");
        return Convert(value, leaf, pos);
    });
}

// Implicitly, a scalar may become any numeric shape, and vectors and matrices may shrink. An
// explicit cast also allows a scalar to fill a struct or array, and a vector and a matrix with
// equal component counts to change into each other.
std::string CTranslator::Convert(const Value& value, const Type& to, SourcePos pos, bool explicitCast)
{
    const Type& from = value.VType;
    // Must come first: it lets structs, arrays and samplers of the same type pass, which the
    // numeric test below would refuse.
    if (from == to)
        return value.Text;
    auto refuse = [&]() -> std::string {
        Fail(pos, std::string(explicitCast ? "cannot convert" : "cannot implicitly convert") + " from '" +
                      HlslName(from) + "' to '" + HlslName(to) + "'");
    };
    if (explicitCast && from.IsScalar() && (to.IsStruct() || to.IsArray()))
        return Replicate(value.Text, from, to, pos);
    if (!from.IsNumeric() || !to.IsNumeric())
        return refuse();
    const std::string type = GlslType(to);
    if (from.IsScalar())
    {
        // HLSL sets every component to the scalar, but mat2(x) in GLSL sets only the diagonal, so
        // the scalar is added to a zero matrix. The operand must be a float for that sum.
        if (to.IsMatrix())
            return "(" + type + "(0.0) + " + (from.Base == BaseType::Float ? value.Text : "float(" + value.Text + ")") +
                   ")";
        return type + "(" + value.Text + ")";
    }
    if (from.IsVector())
    {
        // The GLSL constructor drops the trailing components: float3 to float2 is vec2(v), and to
        // float it keeps x.
        if (to.IsScalar() || (to.IsVector() && to.Cols <= from.Cols))
            return type + "(" + value.Text + ")";
        // GLSL fills a matrix column by column and the columns are HLSL rows, so a float4 cast to
        // float2x2 puts xy in the first row and zw in the second.
        if (explicitCast && to.IsMatrix() && to.Components() == from.Components())
            return type + "(" + value.Text + ")";
        return refuse();
    }
    // A matrix.
    if (to.IsScalar())
        return type + "(" + value.Text + "[0][0])";
    // Keeps the upper left part. Growing is refused, since GLSL would fill the new cells from the
    // identity matrix.
    if (to.IsMatrix() && to.Rows <= from.Rows && to.Cols <= from.Cols)
        return type + "(" + value.Text + ")";
    if (explicitCast && to.IsVector() && to.Components() == from.Components())
        return type + "(" + value.Text + ")";
    return refuse();
}

// Counts the scalars that a list must supply: a struct with a float3 and a float[2] needs 3 + 2 =
// 5. Any leaf that is not numeric, such as a sampler, is an error.
int CTranslator::NumericComponents(const Type& type, SourcePos pos) const
{
    if (type.IsArray())
        return type.ArraySize * NumericComponents(type.Element(), pos);
    if (type.IsStruct())
    {
        int count = 0;
        for (const StructInfo::Member& member : m_Structs[static_cast<size_t>(type.Struct)].Members)
            count += NumericComponents(member.MType, pos);
        return count;
    }
    if (!type.IsNumeric())
        Fail(pos, "'" + HlslName(type) + "' cannot be initialised from a list");
    return type.Components();
}

std::string CTranslator::Initializer(const Expr& init, const Type& type)
{
    if (init.Kind != ExprKind::InitList)
        return Convert(TranslateExpr(init), type, init.Pos);

    // Flatten the list to components, then rebuild the type from them.
    std::vector<Value> values;
    // One scalar of the flattened list: a position in values and a component in HLSL order. It is
    // an index and not a pointer because values can reallocate while the list is read.
    struct Component
    {
        size_t Value;
        int Index;
    };
    std::vector<Component> components;
    auto flatten = [&](auto& self, const Expr& item) -> void {
        // Inner braces only group. For a float2x2, {{1, 2}, {3, 4}} and {1, 2, 3, 4} give the same
        // components.
        if (item.Kind == ExprKind::InitList)
        {
            for (const ExprPtr& inner : item.Args)
                self(self, *inner);
            return;
        }
        Value value = TranslateExpr(item);
        if (!value.VType.IsNumeric())
            Fail(item.Pos, "initialiser lists take numeric values, not '" + HlslName(value.VType) + "'");
        // Runs before the push below, so values.size() is the index this value is about to get.
        for (int i = 0; i < value.VType.Components(); ++i)
            components.push_back({values.size(), i});
        values.push_back(std::move(value));
    };
    flatten(flatten, init);
    const int needed = NumericComponents(type, init.Pos);
    // The count must match exactly. This also keeps the cursor in the callback below from running
    // past the end of components.
    if (static_cast<int>(components.size()) != needed)
        Fail(init.Pos, "the initialiser has " + std::to_string(components.size()) + " values, '" + HlslName(type) +
                           "' needs " + std::to_string(needed));
    size_t next = 0;
    return Aggregate(type, [&](const Type& target) {
        const int count = target.Components();
        const Component head = components[next];
        const Value& source = values[head.Value];
        std::string text;
        // The value starts at this leaf and fills it exactly, so it is converted as a whole and
        // its text appears once. The cast is explicit so that a float4 may fill a float2x2.
        // Otherwise the leaf is put together by component: {a, 1, 2} with a float2 a gives
        // vec4(a.x, a.y, 1, 2).
        if (head.Index == 0 && source.VType.Components() == count)
            // One whole value in its place.
            text = Convert(source, target, init.Pos, true);
        else
        {
            text = GlslType(target) + "(";
            for (int i = 0; i < count; ++i)
            {
                const Component& part = components[next + static_cast<size_t>(i)];
                text += (i ? ", " : "") + ComponentText(values[part.Value], part.Index);
            }
            text += ")";
        }
        next += static_cast<size_t>(count);
        // A value split over components repeats its whole text for each one, so nested
        // initialisers can multiply in size. The limit is 1048576 characters for one leaf.
        if (text.size() > (1u << 20))
            Fail(init.Pos, "initialiser too complex");
        return text;
    });
}

// ------------------------------------------------------------------ constants

std::optional<ConstValue> CTranslator::ConvertConstant(const ConstValue& value, const Type& to)
{
    if (!to.IsNumeric() || !value.VType.IsNumeric())
        return std::nullopt;
    ConstValue result;
    result.VType = to;
    const int count = to.Components();
    // A scalar fills all components, and equal counts are copied as they stand, so a float4
    // constant can become a float2x2. A longer vector is cut, and a scalar target takes the first
    // component. Anything else gives no value.
    if (value.VType.IsScalar())
        result.Values.assign(static_cast<size_t>(count), value.Values[0]);
    else if (value.VType.Components() == count)
        result.Values = value.Values;
    else if (value.VType.IsVector() && to.IsVector() && to.Cols < value.VType.Cols)
        result.Values.assign(value.Values.begin(), value.Values.begin() + count);
    else if (to.IsScalar())
        result.Values.assign(1, value.Values[0]);
    else
        return std::nullopt;
    for (double& v : result.Values)
        v = ToBase(v, to.Base);
    return result;
}

// An empty result means that the expression cannot be folded, not that it is wrong. One operand
// that cannot be folded makes the whole expression unfoldable.
std::optional<ConstValue> CTranslator::EvalConstant(const Expr& expr)
{
    ConstValue result;
    switch (expr.Kind)
    {
    case ExprKind::IntLiteral:
        // Larger literals do not fit an int. The minus is a separate unary node, so -2147483648 is
        // not folded either.
        if (expr.IntValue > 0x7FFFFFFFu)
            return std::nullopt;
        return ConstValue{ScalarType(BaseType::Int), {static_cast<double>(expr.IntValue)}};
    case ExprKind::FloatLiteral:
        return ConstValue{ScalarType(BaseType::Float), {ToBase(expr.FloatValue, BaseType::Float)}};
    case ExprKind::BoolLiteral:
        return ConstValue{ScalarType(BaseType::Bool), {expr.BoolValue ? 1.0 : 0.0}};
    case ExprKind::Name: {
        const Symbol* symbol = Lookup(expr.Name);
        if (!symbol || !symbol->HasConstValue)
            return std::nullopt;
        return ConstValue{symbol->ConstValueType, symbol->ConstValue};
    }
    case ExprKind::Unary: {
        auto operand = EvalConstant(*expr.Args[0]);
        if (!operand || !operand->VType.IsNumeric() || expr.Name == "~")
            return std::nullopt;
        for (double& v : operand->Values)
            v = expr.Name == "-" ? -v : expr.Name == "!" ? (v == 0.0 ? 1.0 : 0.0) : v;
        // Not always gives bool. Plus and minus promote a bool to int, so -true is the int -1.
        if (expr.Name == "!")
            operand->VType.Base = BaseType::Bool;
        else if (operand->VType.Base == BaseType::Bool)
            operand->VType.Base = BaseType::Int;
        return operand;
    }
    case ExprKind::Binary: {
        const std::string& op = expr.Name;
        if (op != "+" && op != "-" && op != "*" && op != "/")
            return std::nullopt;
        auto a = EvalConstant(*expr.Args[0]);
        auto b = EvalConstant(*expr.Args[1]);
        // Both sides must be matrices or neither, so a scalar times a matrix is not folded, while
        // a scalar and a vector are.
        if (!a || !b || a->VType.Matrix != b->VType.Matrix)
            return std::nullopt;
        Type type = a->VType.IsScalar() ? b->VType : b->VType.IsScalar() ? a->VType : a->VType;
        if (!a->VType.IsScalar() && !b->VType.IsScalar())
        {
            if (a->VType.Matrix && (a->VType.Rows != b->VType.Rows || a->VType.Cols != b->VType.Cols))
                return std::nullopt;
            // Vectors of different length are cut to the shorter one: float3 + float2 gives
            // float2. Matrices have equal sizes by now and keep theirs.
            type.Cols = std::min(a->VType.Cols, b->VType.Cols);
        }
        // Takes the stronger base type, which needs BaseType to declare Bool, Int and Float in
        // rising order. Int is the minimum, so true + true is the int 2.
        type.Base = std::max({a->VType.Base, b->VType.Base, BaseType::Int});
        auto at = [](const ConstValue& v, int i) { return v.Values[v.VType.IsScalar() ? 0 : static_cast<size_t>(i)]; };
        result.VType = type;
        for (int i = 0; i < type.Components(); ++i)
        {
            const double x = at(*a, i);
            const double y = at(*b, i);
            // An int division by zero has no value to fold to. Float division goes on and gives
            // infinity or NaN.
            if (op == "/" && type.Base == BaseType::Int && y == 0.0)
                return std::nullopt;
            // Int operands are divided as doubles and then truncated by ToBase: 7 / 2 is 3.5 and
            // becomes 3, and -7 / 2 becomes -3.
            const double v = op == "+" ? x + y : op == "-" ? x - y : op == "*" ? x * y : x / y;
            result.Values.push_back(ToBase(v, type.Base));
        }
        return result;
    }
    case ExprKind::Construct: {
        result.VType = expr.CastType;
        for (const ExprPtr& arg : expr.Args)
        {
            auto value = EvalConstant(*arg);
            if (!value)
                return std::nullopt;
            result.Values.insert(result.Values.end(), value->Values.begin(), value->Values.end());
        }
        // A single value fills a whole vector, so float3(2) is 2, 2, 2. Otherwise the joined
        // components must match the type exactly, as in float4(float2(1, 2), 3, 4).
        if (result.Values.size() == 1 && !expr.CastType.Matrix)
            result.Values.assign(static_cast<size_t>(expr.CastType.Components()), result.Values[0]);
        if (static_cast<int>(result.Values.size()) != expr.CastType.Components())
            return std::nullopt;
        for (double& v : result.Values)
            v = ToBase(v, expr.CastType.Base);
        return result;
    }
    case ExprKind::Cast: {
        auto value = EvalConstant(*expr.Args[0]);
        if (!value)
            return std::nullopt;
        return ConvertConstant(*value, expr.CastType);
    }
    default:
        return std::nullopt;
    }
}

// Returns the components as one flat list of floats, whatever the type: a bool true is stored as
// 1.0. Everything must fold to a constant, and any failure stops with an error.
std::vector<float> CTranslator::DefaultValue(const Expr& init, const Type& type, SourcePos pos)
{
    std::vector<double> values;
    auto flatten = [&](auto& self, const Expr& item) -> void {
        if (item.Kind == ExprKind::InitList)
        {
            for (const ExprPtr& inner : item.Args)
                self(self, *inner);
            return;
        }
        auto value = EvalConstant(item);
        if (!value)
            Fail(item.Pos, "the initial value of a constant must be a constant expression");
        values.insert(values.end(), value->Values.begin(), value->Values.end());
    };
    const int needed = NumericComponents(type, pos);
    if (init.Kind == ExprKind::InitList)
        flatten(flatten, init);
    else
    {
        auto value = EvalConstant(init);
        if (!value)
            Fail(init.Pos, "the initial value of a constant must be a constant expression");
        // One value does not fill an array here; an array needs a list in braces.
        auto converted = type.IsArray() ? std::nullopt : ConvertConstant(*value, type);
        if (!converted)
            Fail(init.Pos, "cannot convert the initial value to '" + HlslName(type) + "'");
        values = converted->Values;
    }
    // This matters for lists, whose items were only joined together. A single value already has
    // the right count from ConvertConstant.
    if (static_cast<int>(values.size()) != needed)
        Fail(init.Pos, "the initialiser has " + std::to_string(values.size()) + " values, '" + HlslName(type) +
                           "' needs " + std::to_string(needed));
    std::vector<float> result;
    // List items still have their own base type here, so an int2 given {1.5, 2} becomes 1 and 2 at
    // this point.
    for (double v : values)
        result.push_back(static_cast<float>(ToBase(v, type.Base)));
    return result;
}

// Whole floats such as 4.0 are accepted and 2.5 is not; both limits are included. NaN fails the
// comparison with its truncated self and infinity fails a limit, so the final cast gets a value
// that fits an int.
int CTranslator::ConstantInt(const Expr& expr, int minimum, int maximum, const char* what)
{
    auto value = EvalConstant(expr);
    if (!value || !value->VType.IsScalar() || value->Values[0] != std::trunc(value->Values[0]) ||
        value->Values[0] < minimum || value->Values[0] > maximum)
        Fail(expr.Pos, std::string("the ") + what + " must be a constant integer from " + std::to_string(minimum) +
                           " to " + std::to_string(maximum));
    return static_cast<int>(value->Values[0]);
}

} // namespace mw::platform::d3d9::hlsl
