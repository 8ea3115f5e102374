// Expressions: names, members and swizzles, indexing, operators and calls.

#include <algorithm>
#include <cmath>

#include "platform/d3d9/hlsl/Translator.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Longest GLSL text of one expression.
constexpr size_t kMaxExpressionText = 256u * 1024u;

bool IsBitwise(const std::string& op)
{
    return op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>";
}

} // namespace

// Nested expressions embed the texts of their operands, and some embed one twice, so texts can
// grow fast; testing the limit at each step stops that early. The result is not an l-value and has
// no Root: callers that produce something assignable set both themselves.
Value CTranslator::Make(Type type, std::string text, SourcePos pos) const
{
    if (text.size() > kMaxExpressionText)
        Fail(pos, "expression too complex");
    Value value;
    value.VType = type;
    value.Text = std::move(text);
    return value;
}

// Guards assignment, ++ and --, and out or inout arguments. The tests look at Root, the variable
// at the bottom of the access path, so writing one component or one struct member of a uniform or
// const variable is refused just like writing the whole.
void CTranslator::CheckWritable(const Value& value, SourcePos pos)
{
    if (!value.LValue || !value.Root)
        Fail(pos, "l-value required: the target cannot be assigned");
    const Symbol& root = *value.Root;
    if (root.What == Symbol::Kind::Uniform)
        Fail(pos, "'" + root.Name + "' is a uniform constant and cannot be changed");
    if (root.Const)
        Fail(pos, "'" + root.Name + "' is const and cannot be changed");
    // The passes of a loop are worked out at translation time, so a body that changed the counter
    // would make that simulation wrong.
    if (root.LoopVariable)
        Fail(pos, "the loop variable '" + root.Name + "' cannot be changed in the loop body");
    if (value.RepeatedComponents)
        Fail(pos, "a swizzle with repeated components cannot be assigned");
}

Value CTranslator::TranslateExpr(const Expr& expr)
{
    switch (expr.Kind)
    {
    case ExprKind::IntLiteral:
        if (expr.IntValue > 0x7FFFFFFFu)
            Fail(expr.Pos, "integer literal out of range");
        return Make(ScalarType(BaseType::Int), std::to_string(expr.IntValue), expr.Pos);
    case ExprKind::FloatLiteral:
        return Make(ScalarType(BaseType::Float), FloatLiteral(expr.FloatValue), expr.Pos);
    case ExprKind::BoolLiteral:
        return Make(ScalarType(BaseType::Bool), expr.BoolValue ? "true" : "false", expr.Pos);
    case ExprKind::Name:
        return TranslateName(expr);
    case ExprKind::Call:
        return TranslateCall(expr);
    case ExprKind::Construct:
        return TranslateConstruct(expr);
    case ExprKind::Cast: {
        const Value value = TranslateExpr(*expr.Args[0]);
        return Make(expr.CastType, Convert(value, expr.CastType, expr.Pos, true), expr.Pos);
    }
    case ExprKind::Member:
        return TranslateMember(expr);
    case ExprKind::Index:
        return TranslateIndex(expr);
    case ExprKind::Unary:
        return TranslateUnary(expr);
    case ExprKind::PreIncrement:
    case ExprKind::PostIncrement: {
        // Name holds the operator, ++ or --, and its place around the target decides between pre
        // and post. bool is refused because GLSL has no ++ for it. The parentheses let a member
        // access follow, and as the result is not an l-value, ++(i++) fails.
        const Value target = TranslateExpr(*expr.Args[0]);
        CheckWritable(target, expr.Pos);
        if (!target.VType.IsNumeric() || target.VType.Base == BaseType::Bool)
            Fail(expr.Pos, "'" + expr.Name + "' needs an int or float operand, not '" + HlslName(target.VType) + "'");
        return Make(target.VType,
                    expr.Kind == ExprKind::PreIncrement ? "(" + expr.Name + target.Text + ")"
                                                        : "(" + target.Text + expr.Name + ")",
                    expr.Pos);
    }
    case ExprKind::Binary:
        return TranslateBinary(expr);
    case ExprKind::Assign:
        return TranslateAssign(expr);
    case ExprKind::Conditional:
        return TranslateConditional(expr);
    case ExprKind::Comma: {
        const Value first = TranslateExpr(*expr.Args[0]);
        const Value second = TranslateExpr(*expr.Args[1]);
        return Make(second.VType, "(" + first.Text + ", " + second.Text + ")", expr.Pos);
    }
    case ExprKind::InitList:
        break;
    }
    Fail(expr.Pos, "initialiser lists are only allowed in declarations");
}

Value CTranslator::TranslateName(const Expr& expr)
{
    Symbol* symbol = Lookup(expr.Name);
    if (!symbol)
    {
        if (m_Functions.count(expr.Name) || IsIntrinsic(expr.Name))
            Fail(expr.Pos, "'" + expr.Name + "' is a function");
        Fail(expr.Pos, "undeclared identifier '" + expr.Name + "'");
    }
    if (symbol->What == Symbol::Kind::Texture)
        Fail(expr.Pos, "'" + expr.Name + "' is a texture: read it through a sampler");
    Value value = Make(symbol->VType, symbol->Glsl, expr.Pos);
    // Uniform and const names are marked as l-values too; CheckWritable turns writes to them away
    // through Root, with a message that says why.
    value.LValue = symbol->What != Symbol::Kind::Sampler;
    value.Root = symbol;
    return value;
}

// A struct member or swizzle passes on LValue and Root from its base, so CheckWritable still sees
// the variable at the start of a path such as s.inner.color.x.
Value CTranslator::TranslateMember(const Expr& expr)
{
    const Value base = TranslateExpr(*expr.Args[0]);
    const Type& type = base.VType;
    if (type.IsStruct())
    {
        for (const StructInfo::Member& member : m_Structs[static_cast<size_t>(type.Struct)].Members)
            if (member.Name == expr.Name)
            {
                Value value = Make(member.MType, base.Text + "." + member.Glsl, expr.Pos);
                value.LValue = base.LValue;
                value.Root = base.Root;
                return value;
            }
        Fail(expr.Pos, "'" + HlslName(type) + "' has no member '" + expr.Name + "'");
    }
    if (type.IsMatrix())
        Fail(expr.Pos, "matrix swizzles are not supported: index the rows instead");
    if (!type.IsScalar() && !type.IsVector())
        Fail(expr.Pos, "'" + HlslName(type) + "' has no member '" + expr.Name + "'");

    const std::string& name = expr.Name;
    // The first letter picks the set and the others must come from it, so 'xg' fails. Indices are
    // kept instead of letters, so .bgr is emitted as .zyx.
    const char* set = std::string_view("xyzw").find(name[0]) != std::string_view::npos ? "xyzw" : "rgba";
    if (name.size() > 4)
        Fail(expr.Pos, "invalid swizzle '" + name + "'");
    std::vector<int> indices;
    for (char c : name)
    {
        const size_t index = std::string_view(set).find(c);
        if (index == std::string_view::npos)
            Fail(expr.Pos, "invalid swizzle '" + name + "'");
        if (static_cast<int>(index) >= type.Cols)
            Fail(expr.Pos, "swizzle '" + name + "' reads past the end of '" + HlslName(type) + "'");
        indices.push_back(static_cast<int>(index));
    }
    const int length = static_cast<int>(indices.size());
    const Type result = VectorType(type.Base, length);
    if (type.IsScalar())
    {
        // GLSL 3.30 cannot swizzle a scalar: x.x is x, x.xxx is a constructor.
        Value value = Make(result, length == 1 ? base.Text : GlslType(result) + "(" + base.Text + ")", expr.Pos);
        value.LValue = length == 1 && base.LValue;
        value.Root = base.Root;
        return value;
    }
    std::string letters;
    // A swizzle of a swizzle is folded into one on the original value: for v.zyx.xy the base
    // letters are 'zyx' and the indices 0 and 1, giving v.zy.
    const bool composes = !base.SwizzleBase.empty();
    for (int index : indices)
        letters += composes ? base.Swizzle[static_cast<size_t>(index)] : "xyzw"[index];
    const std::string& of = composes ? base.SwizzleBase : base.Text;
    Value value = Make(result, of + "." + letters, expr.Pos);
    value.LValue = base.LValue;
    value.Root = base.Root;
    value.SwizzleBase = of;
    value.Swizzle = letters;
    // Repeats are looked for in the composed letters, not inherited from the base: v.xxy.xz folds
    // to v.xy and can be assigned, while v.xxy.xy folds to v.xx and cannot.
    for (size_t i = 0; i < letters.size(); ++i)
        if (letters.find(letters[i], i + 1) != std::string::npos)
            value.RepeatedComponents = true;
    return value;
}

// The text returned stays within 0..size - 1. A constant index is checked now and reported as an
// error when outside; another one is clamped while drawing, so 9 into four elements reads element
// 3.
std::string CTranslator::IndexText(const Expr& index, int size, SourcePos pos)
{
    if (auto constant = EvalConstant(index))
    {
        if (!constant->VType.IsScalar())
            Fail(pos, "an index must be a scalar");
        // A float index is cut toward zero: 2.7 reads element 2, and -0.5 becomes zero and is
        // accepted.
        const double i = constant->VType.Base == BaseType::Float ? std::trunc(constant->Values[0]) : constant->Values[0];
        if (!(i >= 0 && i < size))
            Fail(pos, "index " + std::to_string(static_cast<long long>(std::clamp(i, -1e9, 1e9))) +
                          " is out of bounds (size " + std::to_string(size) + ")");
        return std::to_string(static_cast<int>(i));
    }
    const Value value = TranslateExpr(index);
    if (!value.VType.IsScalar())
        Fail(pos, "an index must be a scalar, not '" + HlslName(value.VType) + "'");
    // Indices known only while drawing stay inside the array.
    return "clamp(" + Convert(value, ScalarType(BaseType::Int), pos) + ", 0, " + std::to_string(size - 1) + ")";
}

Value CTranslator::TranslateIndex(const Expr& expr)
{
    const Value base = TranslateExpr(*expr.Args[0]);
    const Type& type = base.VType;
    Type element;
    int size = 0;
    if (type.IsArray())
    {
        element = type.Element();
        size = type.ArraySize;
    }
    else if (type.IsVector())
    {
        element = ScalarType(type.Base);
        size = type.Cols;
    }
    else if (type.IsMatrix())
    {
        // A row.
        element = VectorType(BaseType::Float, type.Cols);
        // Since the GLSL matrix keeps the HLSL rows as its columns, a plain [i] gives row i; for a
        // float3x4 that is a float4, with i below 3.
        size = type.Rows;
    }
    else
        Fail(expr.Pos, "'" + HlslName(type) + "' cannot be indexed");
    Value value = Make(element, base.Text + "[" + IndexText(*expr.Args[1], size, expr.Pos) + "]", expr.Pos);
    value.LValue = base.LValue;
    value.Root = base.Root;
    // The swizzle fields are left empty, so a swizzle that follows starts from the indexed text,
    // as in m[1].zyx. The repeat flag is kept, which makes v.xx[0] unassignable.
    value.RepeatedComponents = base.RepeatedComponents;
    return value;
}

Value CTranslator::TranslateUnary(const Expr& expr)
{
    if (expr.Name == "~")
        Fail(expr.Pos, "bitwise operators are not supported");
    const Value operand = TranslateExpr(*expr.Args[0]);
    Type type = operand.VType;
    if (!type.IsNumeric())
        Fail(expr.Pos, "'" + expr.Name + "' cannot take '" + HlslName(type) + "'");
    if (expr.Name == "!")
    {
        if (type.IsMatrix())
            Fail(expr.Pos, "'!' cannot take a matrix");
        // The operand becomes bool before it is negated, so !2.0 is false. GLSL's ! takes a single
        // bool; vectors need not().
        type.Base = BaseType::Bool;
        const std::string text = Convert(operand, type, expr.Pos);
        return Make(type, type.IsScalar() ? "(!" + text + ")" : "not(" + text + ")", expr.Pos);
    }
    if (type.Base == BaseType::Bool)
        type.Base = BaseType::Int;
    const std::string text = Convert(operand, type, expr.Pos);
    return Make(type, expr.Name == "-" ? "(-" + text + ")" : text, expr.Pos);
}

// Shared by the binary operators and compound assignment. It first settles the result type, then
// converts the operands to suit the GLSL operator or function. A scalar spreads to the other
// operand's size, and two vectors or two matrices take the smaller size: float4 + float2 is
// float2.
Value CTranslator::Arithmetic(const Value& a, const Value& b, const std::string& op, SourcePos pos)
{
    const Type& ta = a.VType;
    const Type& tb = b.VType;
    if (!ta.IsNumeric() || !tb.IsNumeric())
        Fail(pos, "'" + op + "' cannot take '" + HlslName(ta) + "' and '" + HlslName(tb) + "'");
    // Taking the maximum relies on BaseType being ordered bool, int, float. Int is the floor, so
    // true + true is the int 2.
    const BaseType base = std::max({ta.Base, tb.Base, BaseType::Int});
    Type result;
    if (ta.Matrix || tb.Matrix)
    {
        if (ta.IsVector() || tb.IsVector())
            Fail(pos, "'" + op + "' cannot combine a matrix and a vector: use mul");
        if (op == "%")
            Fail(pos, "'%' cannot take matrices");
        if (ta.Matrix && tb.Matrix)
            result = MatrixType(BaseType::Float, std::min(ta.Rows, tb.Rows), std::min(ta.Cols, tb.Cols));
        else
            result = ta.Matrix ? ta : tb;
    }
    else if (ta.IsVector() && tb.IsVector())
        result = VectorType(base, std::min(ta.Cols, tb.Cols));
    else
        result = VectorType(base, std::max(ta.Cols, tb.Cols));

    // Integer division and remainder are done in floating point, as ps_2_0
    // does, so that a zero divisor cannot trap.
    const bool viaFloat = result.Base == BaseType::Int && (op == "/" || op == "%");
    // For the ints 7 / 2 the operands become 7.0 and 2.0, and the quotient 3.5 goes through int()
    // at the end, giving 3; -7 / 2 gives -3, as that conversion drops the fraction.
    Type operandType = result;
    if (viaFloat)
        operandType.Base = BaseType::Float;
    // Scalars normally stay scalar because GLSL combines them with vectors and matrices directly.
    // mw_fmod gets two operands of one type, so in v % 2.0 the scalar is widened to the size of v.
    const bool sameType = op == "%" || (ta.Matrix && tb.Matrix);
    auto operand = [&](const Value& value) {
        Type target = operandType;
        if (value.VType.IsScalar() && !sameType)
            target = ScalarType(operandType.Base);
        return Convert(value, target, pos);
    };
    const std::string x = operand(a);
    const std::string y = operand(b);
    std::string text;
    // GLSL's * on two matrices is the linear algebra product, whereas HLSL's works component by
    // component; matrixCompMult does the latter.
    if (op == "*" && ta.Matrix && tb.Matrix)
        text = "matrixCompMult(" + x + ", " + y + ")";
    else if (op == "%")
    {
        m_UsesFmod = true;
        text = "mw_fmod(" + x + ", " + y + ")";
    }
    else
        text = "(" + x + " " + op + " " + y + ")";
    if (viaFloat)
        text = GlslType(result) + "(" + text + ")";
    return Make(result, text, pos);
}

Value CTranslator::TranslateBinary(const Expr& expr)
{
    const std::string& op = expr.Name;
    if (IsBitwise(op))
        Fail(expr.Pos, "bitwise operators are not supported");
    const Value a = TranslateExpr(*expr.Args[0]);
    const Value b = TranslateExpr(*expr.Args[1]);
    if (op == "&&" || op == "||")
    {
        if (!a.VType.IsScalar() || !b.VType.IsScalar())
            Fail(expr.Pos, "'" + op + "' takes scalars");
        const Type boolean = ScalarType(BaseType::Bool);
        return Make(boolean, "(" + Convert(a, boolean, expr.Pos) + " " + op + " " + Convert(b, boolean, expr.Pos) + ")",
                    expr.Pos);
    }
    if (op == "+" || op == "-" || op == "*" || op == "/" || op == "%")
        return Arithmetic(a, b, op, expr.Pos);

    // Comparisons, component by component.
    const Type& ta = a.VType;
    const Type& tb = b.VType;
    if (!ta.IsNumeric() || !tb.IsNumeric() || ta.Matrix || tb.Matrix)
        Fail(expr.Pos, "'" + op + "' cannot compare '" + HlslName(ta) + "' and '" + HlslName(tb) + "'");
    // Two bools can be compared for equality as they are, but GLSL has no ordering of bools, so <
    // and its kin work on int at least.
    BaseType base = std::max(ta.Base, tb.Base);
    if (op != "==" && op != "!=")
        base = std::max(base, BaseType::Int);
    const int cols = ta.IsVector() && tb.IsVector() ? std::min(ta.Cols, tb.Cols) : std::max(ta.Cols, tb.Cols);
    const Type common = VectorType(base, cols);
    const std::string x = Convert(a, common, expr.Pos);
    const std::string y = Convert(b, common, expr.Pos);
    // GLSL's relational functions take vectors only, so scalars use the operator. Vectors need the
    // functions because == on them yields one bool, not one per component. A float3 < float widens
    // the scalar and becomes lessThan with a bvec3 result.
    if (cols == 1)
        return Make(ScalarType(BaseType::Bool), "(" + x + " " + op + " " + y + ")", expr.Pos);
    const char* function = op == "<"    ? "lessThan"
                           : op == "<=" ? "lessThanEqual"
                           : op == ">"  ? "greaterThan"
                           : op == ">=" ? "greaterThanEqual"
                           : op == "==" ? "equal"
                                        : "notEqual";
    return Make(VectorType(BaseType::Bool, cols), std::string(function) + "(" + x + ", " + y + ")", expr.Pos);
}

// The result is parenthesised and not an l-value: a = b = c works because the inner assignment is
// only read, while (a = b) = c fails in CheckWritable.
Value CTranslator::TranslateAssign(const Expr& expr)
{
    const Value target = TranslateExpr(*expr.Args[0]);
    CheckWritable(target, expr.Pos);
    const Value source = TranslateExpr(*expr.Args[1]);
    const std::string& op = expr.Name;
    std::string value;
    if (op == "=")
        value = Convert(source, target.VType, expr.Args[1]->Pos);
    else
    {
        // '+=' becomes '+'. The arithmetic runs in the common type and is converted back
        // afterwards: for an int i of 3, i *= 1.5 computes 4.5 and stores 4.
        const std::string arithmetic = op.substr(0, op.size() - 1);
        if (IsBitwise(arithmetic))
            Fail(expr.Pos, "bitwise operators are not supported");
        value = Convert(Arithmetic(target, source, arithmetic, expr.Pos), target.VType, expr.Pos);
    }
    return Make(target.VType, "(" + target.Text + " = " + value + ")", expr.Pos);
}

Value CTranslator::TranslateConditional(const Expr& expr)
{
    const Value condition = TranslateExpr(*expr.Args[0]);
    const Value a = TranslateExpr(*expr.Args[1]);
    const Value b = TranslateExpr(*expr.Args[2]);
    const Type& ta = a.VType;
    const Type& tb = b.VType;
    if (condition.VType.IsVector())
    {
        // Component by component, as mix() with a boolean vector selects.
        const int cols = condition.VType.Cols;
        if (!ta.IsNumeric() || !tb.IsNumeric() || ta.Matrix || tb.Matrix || (ta.IsVector() && ta.Cols < cols) ||
            (tb.IsVector() && tb.Cols < cols))
            Fail(expr.Pos, "a vector condition selects between vectors of its size");
        // The type is float because GLSL 3.30 has the boolean form of mix for floating-point
        // values only. Where the condition is true, mix picks its second argument, so a is passed
        // after b: a condition of (true, false) gives (a.x, b.y).
        const Type type = VectorType(BaseType::Float, cols);
        return Make(type,
                    "mix(" + Convert(b, type, expr.Pos) + ", " + Convert(a, type, expr.Pos) + ", " +
                        Convert(condition, VectorType(BaseType::Bool, cols), expr.Pos) + ")",
                    expr.Pos);
    }
    const std::string test = Condition(condition, expr.Args[0]->Pos);
    Type type = ta;
    // Equal types, structs included, pass unchanged. Otherwise numeric types meet as in
    // Arithmetic: int and float give float, a scalar and a float3 give float3, float4 and float2
    // give float2.
    if (!(ta == tb))
    {
        if (!ta.IsNumeric() || !tb.IsNumeric())
            Fail(expr.Pos, "the two results of '?:' have different types");
        if (ta.Matrix || tb.Matrix)
        {
            if (!(ta.Matrix && tb.Matrix))
                Fail(expr.Pos, "the two results of '?:' have different types");
            type = MatrixType(BaseType::Float, std::min(ta.Rows, tb.Rows), std::min(ta.Cols, tb.Cols));
        }
        else
            type = VectorType(std::max(ta.Base, tb.Base), ta.IsVector() && tb.IsVector() ? std::min(ta.Cols, tb.Cols)
                                                                                        : std::max(ta.Cols, tb.Cols));
    }
    if (type.IsArray())
        Fail(expr.Pos, "'?:' cannot select arrays");
    return Make(type, "(" + test + " ? " + Convert(a, type, expr.Pos) + " : " + Convert(b, type, expr.Pos) + ")",
                expr.Pos);
}

Value CTranslator::TranslateConstruct(const Expr& expr)
{
    const Type& type = expr.CastType;
    std::vector<Value> args;
    int total = 0;
    for (const ExprPtr& arg : expr.Args)
    {
        args.push_back(TranslateExpr(*arg));
        if (!args.back().VType.IsNumeric())
            Fail(arg->Pos, "constructor arguments must be numeric, not '" + HlslName(args.back().VType) + "'");
        total += args.back().VType.Components();
    }
    const std::string name = GlslType(type);
    // One scalar fills all components, as a GLSL vector constructor does. Matrices are kept out
    // because GLSL would set only the diagonal; float2x2(1) therefore fails the count below, with
    // 1 value where 4 are needed.
    if (args.size() == 1 && args[0].VType.IsScalar() && !type.Matrix)
        return Make(type, name + "(" + args[0].Text + ")", expr.Pos);
    if (total != type.Components())
        Fail(expr.Pos, "'" + HlslName(type) + "' needs " + std::to_string(type.Components()) + " values, not " +
                           std::to_string(total));
    // Matrix arguments can keep their order: HLSL lists them row by row, GLSL fills column by
    // column, and the GLSL columns hold the rows. In float2x3(1, 2, 3, 4, 5, 6) row 0 is 1, 2, 3
    // on both sides.
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (type.Matrix && args[i].VType.Matrix)
        {
            if (args.size() == 1 && args[0].VType == type)
                return args[0];
            Fail(expr.Pos, "matrix constructors take scalars and vectors");
        }
        text += (i ? ", " : "") + args[i].Text;
    }
    return Make(type, text + ")", expr.Pos);
}

Value CTranslator::TranslateCall(const Expr& expr)
{
    // User functions are looked up first, so one that has the name of an intrinsic replaces it.
    const auto function = m_Functions.find(expr.Name);
    if (function == m_Functions.end())
    {
        // This test stands in the not-found branch, so it depends on a function entering
        // m_Functions only after its body has been translated. It also comes before the
        // intrinsics, so a function named lerp that calls lerp is reported as recursive.
        if (m_CurrentFunction && m_CurrentFunction->Name == expr.Name)
            Fail(expr.Pos, "recursive calls are not allowed");
        if (IsIntrinsic(expr.Name))
        {
            std::vector<Value> args;
            for (const ExprPtr& arg : expr.Args)
                args.push_back(TranslateExpr(*arg));
            return TranslateIntrinsic(expr, args);
        }
        if (Lookup(expr.Name))
            Fail(expr.Pos, "'" + expr.Name + "' is not a function");
        Fail(expr.Pos, "undeclared function '" + expr.Name + "'");
    }
    const FunctionInfo& info = function->second;
    if (expr.Args.size() != info.Params.size())
        Fail(expr.Pos, "'" + expr.Name + "' takes " + std::to_string(info.Params.size()) + " arguments, not " +
                           std::to_string(expr.Args.size()));
    std::string text = info.Glsl + "(";
    for (size_t i = 0; i < expr.Args.size(); ++i)
    {
        const Value arg = TranslateExpr(*expr.Args[i]);
        const Type& param = info.Params[i];
        const ParamQualifier qualifier = info.Def->Params[i].Qualifier;
        std::string argText;
        if (param.Base == BaseType::Sampler)
        {
            if (!arg.VType.IsSampler())
                Fail(expr.Args[i]->Pos, "argument " + std::to_string(i + 1) + " of '" + expr.Name + "' must be a sampler");
            argText = arg.Text;
        }
        else if (qualifier == ParamQualifier::In)
            argText = Convert(arg, param, expr.Args[i]->Pos);
        else
        {
            // GLSL writes back into the argument, so it must be an l-value. A conversion around it
            // could not be stored to, hence the exact type match instead of Convert: a float
            // variable for an int out parameter is refused.
            CheckWritable(arg, expr.Args[i]->Pos);
            if (!(arg.VType == param))
                Fail(expr.Args[i]->Pos, "output argument " + std::to_string(i + 1) + " of '" + expr.Name +
                                            "' must be '" + HlslName(param) + "', not '" + HlslName(arg.VType) + "'");
            argText = arg.Text;
        }
        text += (i ? ", " : "") + argText;
    }
    return Make(info.Return, text + ")", expr.Pos);
}

} // namespace mw::platform::d3d9::hlsl
