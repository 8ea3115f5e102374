#pragma once

// Translates an HLSL pixel shader of the ps_2_0 subset into the body of a
// GLSL 3.30 fragment shader for the device's pixel-shader contract
// (platform/d3d9/PixelShaderCode.h): inputs TEXCOORD0..3 read mw_TexCoord,
// TEXCOORD4..7 read (0, 0, 0, 1), COLOR0/COLOR1 read mw_Color0/mw_Color1,
// samplers read mw_Sampler[sN], constants read mw_Const[cN], and the
// COLOR0 output is mw_FragColor.
//
// Uniform constants and statics are GLSL globals that main() fills first,
// from the constant registers and from their initialisers; then main()
// calls the entry function. Loops must have constant bounds (they are
// simulated at translation time, at most kMaxLoopIterations passes), array
// indices that are not constant are clamped into the array, and integer
// division is done in floating point as ps_2_0 does, so a translated shader
// cannot loop forever, read outside an array or trap.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/hlsl/Ast.h"
#include "platform/d3d9/hlsl/Types.h"

namespace mw::platform::d3d9::hlsl
{

constexpr int kConstantRegisters = 32;
constexpr int kSamplerRegisters = 16;
constexpr int kMaxLoopIterations = 1024;
constexpr int kMaxArraySize = 256;

// A global constant or sampler as the constant table reports it.
struct ConstantInfo
{
    std::string Name;
    bool Sampler = false;
    // First register (cN or sN) and the number of registers.
    int Register = 0;
    int RegisterCount = 1;
    // With the array size, when an array.
    Type ConstType;
    bool RowMajor = false;
    // The initial value in HLSL component order (matrices row by row, then
    // array elements); empty without an initialiser.
    std::vector<float> Default;
    SourcePos Pos;
    bool ExplicitRegister = false;
};

struct TranslationResult
{
    std::string Glsl;
    std::vector<ConstantInfo> Constants;
};

// False with the first error in errors, formatted as a compiler's
// "memory(line,col): error: message".
bool TranslateHlsl(std::string_view source, std::string_view entryPoint, TranslationResult& result,
                   std::string& errors);

// ------------------------------------------------------------------ internals

// A translated expression: its type and GLSL text. Texts are always safe to
// follow with a member access or an index (names, calls or parenthesised).
struct Value
{
    Type VType;
    std::string Text;
    bool LValue = false;
    // The variable an l-value belongs to.
    struct Symbol* Root = nullptr;
    // A swizzle keeps what it swizzles, so that swizzles of swizzles compose.
    std::string SwizzleBase;
    std::string Swizzle;
    bool RepeatedComponents = false;
};

struct Symbol
{
    enum class Kind : uint8_t
    {
        Variable,
        Uniform,
        Sampler,
        Texture,
    };
    Kind What = Kind::Variable;
    std::string Name;
    Type VType;
    std::string Glsl;
    bool Const = false;
    // Set while the body of the for loop this variable controls is translated.
    bool LoopVariable = false;
    // The value of a constant with a constant initialiser (numeric, no arrays).
    bool HasConstValue = false;
    Type ConstValueType;
    std::vector<double> ConstValue;
};

// A numeric value known at translation time, in HLSL component order.
struct ConstValue
{
    Type VType;
    std::vector<double> Values;
};

class CTranslator
{
public:
    CTranslator(const Program& program, std::string_view entryPoint) : m_Program(program), m_EntryPoint(entryPoint) {}
    // Throws CompileError (caught by TranslateHlsl).
    void Run(TranslationResult& result);

    struct CompileError
    {
        Diagnostic Error;
    };
    [[noreturn]] static void Fail(SourcePos pos, std::string message);

private:
    struct StructInfo
    {
        struct Member
        {
            std::string Name;
            std::string Glsl;
            Type MType;
            std::string Semantic;
            SourcePos Pos;
        };
        std::string Name;
        std::string Glsl;
        std::vector<Member> Members;
    };
    struct FunctionInfo
    {
        const FunctionDef* Def = nullptr;
        Type Return;
        std::vector<Type> Params;
        std::string Glsl;
    };

    // ---- declarations and statements (Translator.cpp)
    void DeclareStruct(const StructDef& def);
    void DeclareGlobals(const std::vector<VarDecl>& group);
    void TranslateFunction(const FunctionDef& def);
    Type ResolveDeclType(const VarDecl& decl);
    void TranslateStatement(const Stmt& stmt);
    void TranslateScopedStatement(const Stmt& stmt);
    void TranslateDeclaration(const VarDecl& decl, std::string* forInit);
    void TranslateFor(const Stmt& stmt);
    std::string Condition(const Value& value, SourcePos pos);
    static bool AlwaysReturns(const Stmt& stmt);
    void Line(const std::string& text);
    Symbol& Declare(const std::string& name, SourcePos pos, Symbol symbol);
    Symbol* Lookup(const std::string& name);
    std::string Mangle(const std::string& prefix, const std::string& name);

    // ---- entry point and registers (TranslatorEntry.cpp)
    void AllocateRegisters();
    std::string UniformCopies() const;
    std::string EntryWrapper(const FunctionInfo& entry);
    void EntryInputs(const std::string& target, const Type& type, const std::string& semantic, SourcePos pos,
                     std::string& code);
    void EntryOutputs(const std::string& source, const Type& type, const std::string& semantic, SourcePos pos,
                      std::vector<std::string>& outputs);

    // ---- expressions (TranslatorExpressions.cpp)
    Value TranslateExpr(const Expr& expr);
    Value TranslateName(const Expr& expr);
    Value TranslateMember(const Expr& expr);
    Value TranslateIndex(const Expr& expr);
    Value TranslateUnary(const Expr& expr);
    Value TranslateBinary(const Expr& expr);
    Value Arithmetic(const Value& a, const Value& b, const std::string& op, SourcePos pos);
    Value TranslateAssign(const Expr& expr);
    Value TranslateConditional(const Expr& expr);
    Value TranslateConstruct(const Expr& expr);
    Value TranslateCall(const Expr& expr);
    std::string IndexText(const Expr& index, int size, SourcePos pos);
    void CheckWritable(const Value& value, SourcePos pos);
    Value Make(Type type, std::string text, SourcePos pos) const;

    // ---- intrinsics (TranslatorIntrinsics.cpp)
    bool IsIntrinsic(const std::string& name) const;
    Value TranslateIntrinsic(const Expr& expr, std::vector<Value>& args);

    // ---- types, conversions and constants (TranslatorTypes.cpp)
    std::string GlslType(const Type& type) const;
    std::string GlslArrayType(const Type& type) const;
    std::string HlslName(const Type& type) const;
    std::string Convert(const Value& value, const Type& to, SourcePos pos, bool explicitCast = false);
    std::string Replicate(const std::string& scalar, const Type& scalarType, const Type& to, SourcePos pos);
    std::string Zero(const Type& type) const;
    // The constructor of an array or struct with leaf() for each numeric
    // part; leaf(type) itself for a numeric type.
    std::string Aggregate(const Type& type, const std::function<std::string(const Type&)>& leaf) const;
    std::string Initializer(const Expr& init, const Type& type);
    int NumericComponents(const Type& type, SourcePos pos) const;
    std::optional<ConstValue> EvalConstant(const Expr& expr);
    static std::optional<ConstValue> ConvertConstant(const ConstValue& value, const Type& to);
    std::vector<float> DefaultValue(const Expr& init, const Type& type, SourcePos pos);
    int ConstantInt(const Expr& expr, int minimum, int maximum, const char* what);
    static std::string FloatLiteral(double value);

    const Program& m_Program;
    std::string m_EntryPoint;

    std::vector<StructInfo> m_Structs;
    std::unordered_map<std::string, FunctionInfo> m_Functions;
    // Stable addresses: values point at their symbols.
    std::deque<Symbol> m_Symbols;
    std::vector<std::unordered_map<std::string, Symbol*>> m_Scopes;
    std::unordered_map<std::string, std::string> m_Mangled;
    std::vector<ConstantInfo> m_Constants;
    // Per constant: the symbol whose GLSL global main() fills.
    std::vector<const Symbol*> m_ConstantSymbols;

    // Output sections.
    std::string m_Declarations;
    std::string m_FunctionCode;
    std::string m_StaticInits;
    std::string* m_Code = nullptr;
    int m_Indent = 0;

    // The function being translated.
    const FunctionDef* m_CurrentFunction = nullptr;
    Type m_ReturnType;
    int m_LoopDepth = 0;

    // Helpers the output needs.
    bool m_UsesFmod = false;
    bool m_UsesClip = false;
    bool m_UsesTexBias = false;
};

} // namespace mw::platform::d3d9::hlsl
