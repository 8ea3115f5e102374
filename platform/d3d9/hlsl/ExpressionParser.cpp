/*
 * Parses expressions by recursive descent, from the comma operator down to literals and names.
 * Each level reads its left operand through the next tighter level, then looks at the current
 * token to decide whether to wrap that operand in a new node. Nodes with operands pass through
 * Finish once their Args are complete, so depths are computed from the leaves up. Errors leave by
 * exception from Fail, and half-built trees are freed by the ExprPtr that owns them.
 */
#include "platform/d3d9/hlsl/ExpressionParser.h"

#include <algorithm>

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Binary operators by precedence, loosest first.
int BinaryPrecedence(const Token& token)
{
    // 0 means "not a binary operator" and ends the loop in ParseBinary. Assignment, ?: and the
    // comma are absent because looser levels handle them.
    if (token.Kind != TokenKind::Punctuator)
        return 0;
    static constexpr struct
    {
        const char* Op;
        int Precedence;
    } kOps[] = {{"||", 1}, {"&&", 2}, {"|", 3},  {"^", 4},  {"&", 5},  {"==", 6}, {"!=", 6},
                {"<", 7},  {">", 7},  {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9},
                {"-", 9},  {"*", 10}, {"/", 10}, {"%", 10}};
    for (const auto& op : kOps)
        if (token.Text == op.Op)
            return op.Precedence;
    return 0;
}

bool IsAssignmentOp(const Token& token)
{
    if (token.Kind != TokenKind::Punctuator)
        return false;
    for (const char* op : {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="})
        if (token.Text == op)
            return true;
    return false;
}

} // namespace

// Looks only at direct children, whose depths are already final: a + b has depth 2, a + b + c
// depth 3. Long chains like this grow in the loop of ParseBinary without deeper recursion, so
// CNesting does not see them and this check has to.
ExprPtr CExpressionParser::Finish(ExprPtr expr)
{
    int depth = 0;
    for (const ExprPtr& arg : expr->Args)
        depth = std::max(depth, arg->Depth);
    expr->Depth = depth + 1;
    if (expr->Depth > kMaxNesting)
        Fail(expr->Pos, "expression too deeply nested");
    return expr;
}

ExprPtr CExpressionParser::Make(ExprKind kind, SourcePos pos, std::string name)
{
    auto expr = std::make_unique<Expr>();
    expr->Kind = kind;
    expr->Pos = pos;
    expr->Name = std::move(name);
    return expr;
}

ExprPtr CExpressionParser::ParseExpression()
{
    ExprPtr left = ParseAssignment();
    // Joins to the left: a, b, c becomes (a, b), c. Arguments and initialisers call
    // ParseAssignment instead, so that a comma separates them.
    while (IsPunct(Cur(), ","))
    {
        ExprPtr comma = Make(ExprKind::Comma, Next().Pos);
        comma->Args.push_back(std::move(left));
        comma->Args.push_back(ParseAssignment());
        left = Finish(std::move(comma));
    }
    return left;
}

ExprPtr CExpressionParser::ParseAssignment()
{
    // Held until the return, so it counts parentheses, subscripts, arguments and chains such as a
    // = b = c, which all recurse through here.
    CNesting nesting(*this, Cur().Pos);
    ExprPtr left = ParseConditional();
    if (!IsAssignmentOp(Cur()))
        return left;
    const Token& op = Next();
    ExprPtr assign = Make(ExprKind::Assign, op.Pos, std::string(op.Text));
    assign->Args.push_back(std::move(left));
    // Recursing into the same level makes assignment group to the right: a = b = c is a = (b = c).
    assign->Args.push_back(ParseAssignment());
    return Finish(std::move(assign));
}

ExprPtr CExpressionParser::ParseConditional()
{
    ExprPtr condition = ParseBinary(1);
    if (!IsPunct(Cur(), "?"))
        return condition;
    ExprPtr select = Make(ExprKind::Conditional, Next().Pos);
    select->Args.push_back(std::move(condition));
    // Both branches take a full assignment expression, so a ? b : c ? d : e nests in the last
    // operand, and a ? b : c = d assigns inside it.
    select->Args.push_back(ParseAssignment());
    Expect(":");
    select->Args.push_back(ParseAssignment());
    return Finish(std::move(select));
}

ExprPtr CExpressionParser::ParseBinary(int minPrecedence)
{
    // Precedence climbing. For a - b * c - d the first minus (9) asks for a right operand of at
    // least 10, which takes b * c and stops at the second minus; the loop then makes that minus
    // the new root. The + 1 is what makes equal operators group to the left.
    ExprPtr left = ParseUnary();
    while (true)
    {
        const int precedence = BinaryPrecedence(Cur());
        if (precedence == 0 || precedence < minPrecedence)
            return left;
        const Token& op = Next();
        ExprPtr binary = Make(ExprKind::Binary, op.Pos, std::string(op.Text));
        binary->Args.push_back(std::move(left));
        binary->Args.push_back(ParseBinary(precedence + 1));
        left = Finish(std::move(binary));
    }
}

ExprPtr CExpressionParser::ParseUnary()
{
    // A second guard is needed because prefix operators and casts recurse here without passing
    // ParseAssignment. A parenthesis level passes both guards and so counts twice.
    CNesting nesting(*this, Cur().Pos);
    const Token& token = Cur();
    if (token.Kind == TokenKind::Punctuator)
    {
        if (token.Text == "-" || token.Text == "+" || token.Text == "!" || token.Text == "~")
        {
            Next();
            ExprPtr unary = Make(ExprKind::Unary, token.Pos, std::string(token.Text));
            // The operand is again a unary expression, so -a.x negates a.x while -a * b multiplies
            // (-a) by b.
            unary->Args.push_back(ParseUnary());
            return Finish(std::move(unary));
        }
        if (token.Text == "++" || token.Text == "--")
        {
            Next();
            ExprPtr step = Make(ExprKind::PreIncrement, token.Pos, std::string(token.Text));
            step->Args.push_back(ParseUnary());
            return Finish(std::move(step));
        }
        // A type name alone does not make a cast: (float3(1, 2, 3)) is a constructor in
        // parentheses, so the type must be followed by ")". After the word "struct" the second
        // token is the name, hence the separate test.
        if (token.Text == "(" && IsTypeAt(1) && (IsPunct(Peek(2), ")") || IsWord(Peek(1), "struct")))
        {
            Next();
            ExprPtr cast = Make(ExprKind::Cast, token.Pos);
            cast->CastType = ParseType();
            Expect(")");
            cast->Args.push_back(ParseUnary());
            return Finish(std::move(cast));
        }
    }
    return ParsePostfix(ParsePrimary());
}

ExprPtr CExpressionParser::ParsePostfix(ExprPtr expr)
{
    // Each suffix wraps what was read so far: m[0].x becomes a Member node over an Index node.
    while (true)
    {
        const Token& token = Cur();
        if (IsPunct(token, "."))
        {
            Next();
            if (Cur().Kind != TokenKind::Identifier)
                Unexpected("a member name");
            ExprPtr member = Make(ExprKind::Member, token.Pos, std::string(Next().Text));
            if (IsPunct(Cur(), "("))
                Fail(Cur().Pos, "methods are not supported");
            member->Args.push_back(std::move(expr));
            expr = Finish(std::move(member));
        }
        else if (IsPunct(token, "["))
        {
            Next();
            ExprPtr index = Make(ExprKind::Index, token.Pos);
            index->Args.push_back(std::move(expr));
            index->Args.push_back(ParseExpression());
            Expect("]");
            expr = Finish(std::move(index));
        }
        else if (IsPunct(token, "++") || IsPunct(token, "--"))
        {
            Next();
            ExprPtr step = Make(ExprKind::PostIncrement, token.Pos, std::string(token.Text));
            step->Args.push_back(std::move(expr));
            expr = Finish(std::move(step));
        }
        else
            return expr;
    }
}

void CExpressionParser::ParseArguments(Expr& call)
{
    Expect("(");
    if (AcceptPunct(")"))
        return;
    while (true)
    {
        // A comma must be followed by another argument, so f(a,) is an error, unlike a trailing
        // comma in an initialiser list.
        call.Args.push_back(ParseAssignment());
        if (!AcceptPunct(","))
            break;
    }
    Expect(")");
}

ExprPtr CExpressionParser::ParsePrimary()
{
    const Token& token = Cur();
    switch (token.Kind)
    {
    case TokenKind::Integer: {
        Next();
        ExprPtr literal = Make(ExprKind::IntLiteral, token.Pos);
        // Loses nothing, since the lexer refuses integers above 0xFFFFFFFF.
        literal->IntValue = static_cast<uint32_t>(token.IntValue);
        return literal;
    }
    case TokenKind::Float: {
        Next();
        ExprPtr literal = Make(ExprKind::FloatLiteral, token.Pos);
        literal->FloatValue = token.FloatValue;
        return literal;
    }
    case TokenKind::Identifier:
        break;
    case TokenKind::Punctuator:
        if (IsPunct(token, "("))
        {
            Next();
            // Parentheses leave no node; the shape of the tree carries the grouping.
            ExprPtr inner = ParseExpression();
            Expect(")");
            return inner;
        }
        [[fallthrough]];
    case TokenKind::End:
        // Does not return, so only identifiers get past the switch.
        Unexpected("an expression");
    }
    if (token.Text == "true" || token.Text == "false")
    {
        Next();
        ExprPtr literal = Make(ExprKind::BoolLiteral, token.Pos);
        literal->BoolValue = token.Text == "true";
        return literal;
    }
    Type type;
    const TypeName kind = ClassifyTypeName(token.Text, &type);
    if (kind == TypeName::Unsupported)
        Fail(token.Pos, "type '" + std::string(token.Text) + "' is not supported");
    if (kind == TypeName::Builtin)
    {
        Next();
        if (!type.IsNumeric())
            Fail(token.Pos, "'" + std::string(token.Text) + "' has no constructor");
        ExprPtr construct = Make(ExprKind::Construct, token.Pos);
        construct->CastType = type;
        ParseArguments(*construct);
        return Finish(std::move(construct));
    }
    if (FindStruct(token.Text) >= 0)
        Fail(token.Pos, "struct constructors are not supported: use an initialiser list or a cast");
    if (IsReservedWord(token.Text))
        Fail(token.Pos, "syntax error: unexpected '" + std::string(token.Text) + "'");
    // What is left is an ordinary name. Whether it is declared is not checked here; only a
    // following "(" tells a call from a variable.
    Next();
    if (IsPunct(Cur(), "("))
    {
        ExprPtr call = Make(ExprKind::Call, token.Pos, std::string(token.Text));
        ParseArguments(*call);
        return Finish(std::move(call));
    }
    return Make(ExprKind::Name, token.Pos, std::string(token.Text));
}

ExprPtr CExpressionParser::ParseInitializer()
{
    if (!IsPunct(Cur(), "{"))
        return ParseAssignment();
    // Nested braces recurse without passing ParseAssignment, so they are counted here.
    CNesting nesting(*this, Cur().Pos);
    auto list = std::make_unique<Expr>();
    list->Kind = ExprKind::InitList;
    list->Pos = Next().Pos;
    // Testing for "}" before each element allows a trailing comma, as in {1, 2,}. An empty {} also
    // leaves the loop at once and is refused below.
    while (!IsPunct(Cur(), "}"))
    {
        list->Args.push_back(ParseInitializer());
        if (!AcceptPunct(","))
            break;
    }
    Expect("}");
    if (list->Args.empty())
        Fail(list->Pos, "empty initialiser list");
    return Finish(std::move(list));
}

} // namespace mw::platform::d3d9::hlsl
