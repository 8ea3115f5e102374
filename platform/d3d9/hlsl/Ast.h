#pragma once

// The syntax tree the parser builds and the translator walks. Nodes own
// their children; every node keeps the place it starts at for messages.

#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/hlsl/Lexer.h"
#include "platform/d3d9/hlsl/Types.h"

namespace mw::platform::d3d9::hlsl
{

enum class ExprKind : uint8_t
{
    IntLiteral,
    FloatLiteral,
    BoolLiteral,
    Name,
    // Name(args): a user function or an intrinsic.
    Call,
    // CastType(args): a constructor of a built-in type.
    Construct,
    // (CastType) Args[0].
    Cast,
    // Args[0].Name: a struct member or a swizzle.
    Member,
    // Args[0][Args[1]].
    Index,
    // Op Args[0]: "-", "+", "!", "~".
    Unary,
    // "++" or "--" before (PreIncrement) or after (PostIncrement) Args[0].
    PreIncrement,
    PostIncrement,
    // Args[0] Op Args[1].
    Binary,
    // Args[0] Op Args[1] with Op "=", "+=", ...
    Assign,
    // Args[0] ? Args[1] : Args[2].
    Conditional,
    // Args[0], Args[1].
    Comma,
    // { Args... }: only as an initialiser.
    InitList,
};

struct Expr
{
    ExprKind Kind = ExprKind::IntLiteral;
    SourcePos Pos;
    // Height of the subtree: the parser refuses trees too deep to walk.
    int Depth = 1;
    // The name, member, callee or operator.
    std::string Name;
    uint32_t IntValue = 0;
    double FloatValue = 0.0;
    bool BoolValue = false;
    Type CastType;
    std::vector<std::unique_ptr<Expr>> Args;
};
using ExprPtr = std::unique_ptr<Expr>;

enum class ParamQualifier : uint8_t
{
    In,
    Out,
    InOut,
};

// A variable, constant, parameter or struct member.
struct VarDecl
{
    std::string Name;
    SourcePos Pos;
    // Without the array size, which ArraySize gives.
    Type VarType;
    ExprPtr ArraySize;
    bool Static = false;
    bool Const = false;
    bool Uniform = false;
    bool RowMajor = false;
    ParamQualifier Qualifier = ParamQualifier::In;
    // Empty when none; register(...) is kept apart.
    std::string Semantic;
    SourcePos SemanticPos;
    // 'c' or 's' with the index from register(cN) / register(sN); 0 when not given.
    char RegisterSet = 0;
    int RegisterIndex = -1;
    SourcePos RegisterPos;
    // May be an initialiser list; null when none (or for sampler_state).
    ExprPtr Init;
};

enum class StmtKind : uint8_t
{
    Block,
    Expression,
    Declaration,
    If,
    For,
    Return,
    Break,
    Continue,
    Discard,
    Empty,
};

struct Stmt
{
    StmtKind Kind = StmtKind::Empty;
    SourcePos Pos;
    // Block.
    std::vector<std::unique_ptr<Stmt>> Statements;
    // Declaration.
    std::vector<VarDecl> Decls;
    // Expression, If and For condition, Return value (may be null).
    ExprPtr Value;
    // For: the step expression (may be null) and the initialiser statement.
    ExprPtr Step;
    std::unique_ptr<Stmt> Init;
    // If: Then and Else (may be null). For: Then is the body.
    std::unique_ptr<Stmt> Then;
    std::unique_ptr<Stmt> Else;
};
using StmtPtr = std::unique_ptr<Stmt>;

struct StructDef
{
    std::string Name;
    SourcePos Pos;
    std::vector<VarDecl> Members;
};

struct FunctionDef
{
    std::string Name;
    SourcePos Pos;
    Type ReturnType;
    std::vector<VarDecl> Params;
    std::string Semantic;
    SourcePos SemanticPos;
    StmtPtr Body;
};

// Top-level items in source order.
struct GlobalItem
{
    enum class Kind : uint8_t
    {
        Struct,
        Variables,
        Function,
    };
    Kind What = Kind::Variables;
    // Index into Structs, VariableGroups or Functions.
    size_t Index = 0;
};

struct Program
{
    std::vector<StructDef> Structs;
    std::vector<std::vector<VarDecl>> VariableGroups;
    std::vector<FunctionDef> Functions;
    std::vector<GlobalItem> Items;
};

} // namespace mw::platform::d3d9::hlsl
