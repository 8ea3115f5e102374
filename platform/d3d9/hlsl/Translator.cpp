/*
 * Translates HLSL source to GLSL text and a list of the constants and samplers it uses.
 * TranslateHlsl runs the lexer, the parser and then CTranslator::Run, which walks the items in
 * source order and collects text in separate buffers: declarations, static initialisers and
 * function code. Helpers, sampler macros and the entry wrapper depend on what that walk found, so
 * Run joins the pieces only at the end. Names live in a stack of scopes whose bottom entry is the
 * global one. An error throws CompileError, which TranslateHlsl turns into one line of text and a
 * false result.
 */
#include "platform/d3d9/hlsl/Translator.h"

#include <cmath>
#include <cstdio>

#include "platform/d3d9/hlsl/Parser.h"

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Longest GLSL text accepted (the device's limit for a shader).
constexpr size_t kMaxGlsl = 1u << 20;

std::string FormatDiagnostic(const Diagnostic& error)
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "memory(%d,%d): error: ", error.Pos.Line, error.Pos.Column);
    return prefix + error.Message;
}

} // namespace

// On failure errors holds a single diagnostic and result is left as it was, because Run writes it
// last. The source must stay alive during the call, since the tokens point into it.
bool TranslateHlsl(std::string_view source, std::string_view entryPoint, TranslationResult& result,
                   std::string& errors)
{
    Diagnostic error;
    std::vector<Token> tokens;
    Program program;
    if (!Tokenize(source, tokens, error) || !ParseProgram(tokens, program, error))
    {
        errors = FormatDiagnostic(error);
        return false;
    }
    try
    {
        // The translator keeps references into program, such as FunctionInfo::Def, so program has
        // to outlive it. Only CompileError is caught; other exceptions, such as running out of
        // memory, reach the caller.
        CTranslator(program, entryPoint).Run(result);
        return true;
    }
    catch (const CTranslator::CompileError& failure)
    {
        errors = FormatDiagnostic(failure.Error);
        return false;
    }
}

// Never returns. Callers count on that and go on without an else, as Run does when it uses entry
// after the check for the end of the map.
void CTranslator::Fail(SourcePos pos, std::string message)
{
    throw CompileError{{pos, std::move(message)}};
}

void CTranslator::Run(TranslationResult& result)
{
    // The global scope, which stays for the whole run. Declare and TranslateFunction recognise it
    // by its place at the bottom of the stack.
    m_Scopes.emplace_back();
    for (const GlobalItem& item : m_Program.Items)
    {
        switch (item.What)
        {
        case GlobalItem::Kind::Struct:
            DeclareStruct(m_Program.Structs[item.Index]);
            break;
        case GlobalItem::Kind::Variables:
            DeclareGlobals(m_Program.VariableGroups[item.Index]);
            break;
        case GlobalItem::Kind::Function:
            TranslateFunction(m_Program.Functions[item.Index]);
            break;
        }
    }
    const auto entry = m_Functions.find(m_EntryPoint);
    if (entry == m_Functions.end())
        Fail({1, 1}, "entry point '" + m_EntryPoint + "' not found");
    // Has to wait until all globals are known, since a later one may claim a register explicitly,
    // and has to come before the macros below, which print the numbers.
    AllocateRegisters();

    std::string glsl;
    // Helpers come first because GLSL needs a function declared before its use, and only those the
    // code asked for are written. HLSL's fmod rounds the quotient towards zero, unlike GLSL's mod,
    // which rounds down: for -5.5 and 2 the quotient is -2.75, so this gives -5.5 + 4 = -1.5 where
    // mod gives 0.5.
    if (m_UsesFmod)
        for (const char* type : {"float", "vec2", "vec3", "vec4"})
            glsl += std::string(type) + " mw_fmod(" + type + " x, " + type + " y) { return x - y * trunc(x / y); }\n";
    // One negative component is enough to discard the pixel; zero is kept.
    if (m_UsesClip)
    {
        glsl += "void mw_clip(float x) { if (x < 0.0) discard; }\n";
        for (const char* type : {"vec2", "vec3", "vec4"})
            glsl += std::string("void mw_clip(") + type + " x) { if (any(lessThan(x, " + type +
                    "(0.0)))) discard; }\n";
    }
    // The bias travels in the w component of the coordinate, and only x and y address the texture.
    if (m_UsesTexBias)
        glsl += "vec4 mw_tex2Dbias(sampler2D s, vec4 t) { return texture(s, t.xy, t.w); }\n";
    // The function code was written before registers were assigned, so it names samplers by
    // placeholder. The macro ties the placeholder to its slot: the sampler at index 2 with
    // register 5 gives "#define mw_Samp2 mw_Sampler[5]". This relies on m_Constants and
    // m_ConstantSymbols having the same order.
    for (size_t i = 0; i < m_Constants.size(); ++i)
        if (m_Constants[i].Sampler)
            glsl += "#define " + m_ConstantSymbols[i]->Glsl + " mw_Sampler[" + std::to_string(m_Constants[i].Register) +
                    "]\n";
    glsl += m_Declarations;
    glsl += m_FunctionCode;
    glsl += EntryWrapper(entry->second);
    // Line limits one function body at a time; this covers the sum of all the parts.
    if (glsl.size() > kMaxGlsl)
        Fail({1, 1}, "the translated shader is too large");
    result.Glsl = std::move(glsl);
    result.Constants = m_Constants;
}

// ------------------------------------------------------------------ names and scopes

std::string CTranslator::Mangle(const std::string& prefix, const std::string& name)
{
    // GLSL reserves names with two underscores in a row: those get a number.
    if ((prefix + name).find("__") == std::string::npos)
        return prefix + name;
    // Both "a__b" and "a___b" shrink to "ab", and the number keeps them apart: with prefix "h_"
    // they become hx0_h_ab and hx1_h_ab if they are the first two. Dropping all underscores of the
    // name means no new pair can form. A single leading underscore also lands here, because the
    // prefix ends in one. The map gives a repeated name the same result.
    const std::string key = prefix + name;
    auto found = m_Mangled.find(key);
    if (found != m_Mangled.end())
        return found->second;
    std::string mangled = "hx" + std::to_string(m_Mangled.size()) + "_" + prefix;
    for (char c : name)
        if (c != '_')
            mangled += c;
    m_Mangled.emplace(key, mangled);
    return mangled;
}

// Adds the name to the innermost scope, where it may hide an outer one but not repeat one of the
// same scope. Scopes and m_ConstantSymbols keep pointers to the stored symbols, so m_Symbols must
// be a container whose elements do not move when it grows.
Symbol& CTranslator::Declare(const std::string& name, SourcePos pos, Symbol symbol)
{
    auto& scope = m_Scopes.back();
    if (scope.count(name))
        Fail(pos, "redefinition of '" + name + "'");
    // Functions are kept in m_Functions and not in a scope, so a global needs this extra check.
    // TranslateFunction makes the opposite one. Locals may share a function's name.
    if (m_Scopes.size() == 1 && m_Functions.count(name))
        Fail(pos, "'" + name + "' is already a function");
    symbol.Name = name;
    m_Symbols.push_back(std::move(symbol));
    Symbol& stored = m_Symbols.back();
    scope.emplace(name, &stored);
    return stored;
}

// Searches from the innermost scope outwards, so a local hides a global. Returns null for an
// unknown name.
Symbol* CTranslator::Lookup(const std::string& name)
{
    for (auto scope = m_Scopes.rbegin(); scope != m_Scopes.rend(); ++scope)
    {
        auto found = scope->find(name);
        if (found != scope->end())
            return found->second;
    }
    return nullptr;
}

// Writes to the buffer of the current function, so m_Code must be set. The size is checked on each
// line, which stops runaway output early and not only when the parts are joined.
void CTranslator::Line(const std::string& text)
{
    m_Code->append(static_cast<size_t>(m_Indent) * 4, ' ');
    *m_Code += text;
    *m_Code += '\n';
    if (m_Code->size() > kMaxGlsl)
        Fail({1, 1}, "the translated shader is too large");
}

// ------------------------------------------------------------------ declarations

void CTranslator::DeclareStruct(const StructDef& def)
{
    // The HLSL name and the GLSL name are both kept for the struct and its members: source
    // expressions use the first and the output needs the second.
    StructInfo info;
    info.Name = def.Name;
    info.Glsl = Mangle("hs_", def.Name);
    std::string glsl = "struct " + info.Glsl + "\n{\n";
    for (const VarDecl& member : def.Members)
    {
        for (const StructInfo::Member& other : info.Members)
            if (other.Name == member.Name)
                Fail(member.Pos, "redefinition of member '" + member.Name + "'");
        const Type type = ResolveDeclType(member);
        if (!type.IsNumericBase() && type.Base != BaseType::Struct)
            Fail(member.Pos, "'" + member.Name + "': struct members must be numeric or structs");
        StructInfo::Member stored{member.Name, Mangle("h_", member.Name), type, member.Semantic, member.Pos};
        glsl += "    " + GlslType(type.Element()) + " " + stored.Glsl +
                (type.IsArray() ? "[" + std::to_string(type.ArraySize) + "]" : "") + ";\n";
        info.Members.push_back(std::move(stored));
    }
    glsl += "};\n";
    m_Declarations += glsl;
    // Added only after its members have been resolved, so m_Structs does not hold a struct while
    // its own members are being read.
    m_Structs.push_back(std::move(info));
}

// Turns the size expression into a number from 1 to kMaxArraySize; a zero or negative size is an
// error. Without a size the type is returned unchanged.
Type CTranslator::ResolveDeclType(const VarDecl& decl)
{
    Type type = decl.VarType;
    if (decl.ArraySize)
        type.ArraySize = ConstantInt(*decl.ArraySize, 1, kMaxArraySize, "array size");
    return type;
}

// Sorts globals into four cases: textures leave only a name, samplers and uniform constants get an
// entry in m_Constants, and statics become ordinary GLSL variables with a separate assignment.
void CTranslator::DeclareGlobals(const std::vector<VarDecl>& group)
{
    for (const VarDecl& decl : group)
    {
        const Type type = ResolveDeclType(decl);
        Symbol symbol;
        symbol.VType = type;
        symbol.Const = decl.Const;
        if (type.Base == BaseType::Void)
            Fail(decl.Pos, "'" + decl.Name + "': variables cannot be void");
        if (type.Base == BaseType::Texture)
        {
            if (type.IsArray() || decl.RegisterSet)
                Fail(decl.Pos, "'" + decl.Name + "': texture arrays and texture registers are not supported");
            // No GLSL is written for a texture. Declaring the name still catches a second
            // definition of it.
            symbol.What = Symbol::Kind::Texture;
            Declare(decl.Name, decl.Pos, std::move(symbol));
            continue;
        }
        if (type.Base == BaseType::Sampler)
        {
            if (type.IsArray())
                Fail(decl.Pos, "'" + decl.Name + "': sampler arrays are not supported");
            if (decl.Static)
                Fail(decl.Pos, "'" + decl.Name + "': samplers cannot be static");
            if (decl.RegisterSet == 'c')
                Fail(decl.RegisterPos, "'" + decl.Name + "': a sampler needs an s register");
            if (decl.Init)
                Fail(decl.Pos, "'" + decl.Name + "': samplers take only sampler_state initialisers");
            symbol.What = Symbol::Kind::Sampler;
            // The number is the index in m_Constants, which uniform constants share. A sampler
            // declared after two constants is mw_Samp2, even if it is the first sampler.
            symbol.Glsl = "mw_Samp" + std::to_string(m_Constants.size());
            ConstantInfo constant;
            constant.Name = decl.Name;
            constant.Sampler = true;
            constant.ConstType = type;
            constant.Pos = decl.Pos;
            // The flag says whether the source chose the register; the index alone does not tell.
            constant.ExplicitRegister = decl.RegisterSet == 's';
            constant.Register = decl.RegisterIndex;
            // These two vectors are always extended together, so that one index fits both.
            m_ConstantSymbols.push_back(&Declare(decl.Name, decl.Pos, std::move(symbol)));
            m_Constants.push_back(std::move(constant));
            continue;
        }
        symbol.Glsl = Mangle("h_", decl.Name);
        const std::string declaration = GlslType(type.Element()) + " " + symbol.Glsl +
                                        (type.IsArray() ? "[" + std::to_string(type.ArraySize) + "]" : "") + ";\n";
        if (decl.Static)
        {
            if (decl.RegisterSet)
                Fail(decl.RegisterPos, "'" + decl.Name + "': static variables have no register");
            std::string init;
            if (decl.Init)
            {
                // The pointer is put back afterwards, so nothing Initializer does to m_Code
                // outlasts the call.
                std::string* saved = m_Code;
                init = Initializer(*decl.Init, type);
                m_Code = saved;
                // Remembers the value of a const when it can be computed now, converted to the
                // declared type. Failing to compute it is no error: the variable just has no known
                // value. Brace lists are not tried.
                if (decl.Const && decl.Init->Kind != ExprKind::InitList && type.IsNumeric())
                    if (auto value = EvalConstant(*decl.Init))
                        if (auto converted = ConvertConstant(*value, type))
                        {
                            symbol.HasConstValue = true;
                            symbol.ConstValueType = converted->VType;
                            symbol.ConstValue = converted->Values;
                        }
            }
            else
            {
                if (decl.Const)
                    Fail(decl.Pos, "'" + decl.Name + "': a const variable needs an initial value");
                init = Zero(type);
            }
            Symbol& stored = Declare(decl.Name, decl.Pos, std::move(symbol));
            m_Declarations += declaration;
            // The declaration carries no value; the assignment is kept as a statement of its own.
            // Source order is preserved, so a static may use one declared before it.
            m_StaticInits += "    " + stored.Glsl + " = " + init + ";\n";
            continue;
        }
        // Any other global is a uniform constant, read-only in the shader.
        if (!type.IsNumericBase())
            Fail(decl.Pos, "'" + decl.Name + "': uniform structs are not supported");
        if (decl.RegisterSet == 's')
            Fail(decl.RegisterPos, "'" + decl.Name + "': a constant needs a c register");
        symbol.What = Symbol::Kind::Uniform;
        symbol.Const = true;
        ConstantInfo constant;
        constant.Name = decl.Name;
        constant.ConstType = type;
        constant.RowMajor = decl.RowMajor;
        constant.Pos = decl.Pos;
        constant.ExplicitRegister = decl.RegisterSet == 'c';
        constant.Register = decl.RegisterIndex;
        const Type element = type.Element();
        // A matrix takes one register per row if row_major, otherwise one per column; scalars and
        // vectors take one. With 3 rows, 4 columns and an array size of 2, that is 4 * 2 = 8
        // registers by columns and 3 * 2 = 6 by rows. An array of 8 floats takes 8.
        const int perElement = element.Matrix ? (decl.RowMajor ? element.Rows : element.Cols) : 1;
        constant.RegisterCount = perElement * (type.IsArray() ? type.ArraySize : 1);
        if (decl.Init)
            constant.Default = DefaultValue(*decl.Init, type, decl.Pos);
        m_ConstantSymbols.push_back(&Declare(decl.Name, decl.Pos, std::move(symbol)));
        m_Constants.push_back(std::move(constant));
        // Written as a plain global, without the GLSL uniform keyword. Its link to registers is
        // the entry in m_Constants.
        m_Declarations += declaration;
    }
}

void CTranslator::TranslateFunction(const FunctionDef& def)
{
    if (IsReservedWord(def.Name) || IsIntrinsic(def.Name))
        Fail(def.Pos, "'" + def.Name + "' is an intrinsic function and cannot be redefined");
    if (m_Functions.count(def.Name))
        Fail(def.Pos, "redefinition of function '" + def.Name + "' (overloads are not supported)");
    // The front scope is the global one, so this finds variables of the same name declared
    // earlier.
    if (m_Scopes.front().count(def.Name))
        Fail(def.Pos, "'" + def.Name + "' is already a variable");
    if (def.ReturnType.Base == BaseType::Sampler || def.ReturnType.Base == BaseType::Texture)
        Fail(def.Pos, "'" + def.Name + "': functions cannot return samplers");

    FunctionInfo info;
    info.Def = &def;
    info.Return = def.ReturnType;
    info.Glsl = Mangle("hf_", def.Name);
    // The parameters' scope. A failure may leave it on the stack, which does no harm because the
    // translator is dropped with the exception.
    m_Scopes.emplace_back();
    std::string signature = (def.ReturnType.IsVoid() ? std::string("void") : GlslType(def.ReturnType)) + " " +
                            info.Glsl + "(";
    for (size_t i = 0; i < def.Params.size(); ++i)
    {
        const VarDecl& param = def.Params[i];
        const Type type = ResolveDeclType(param);
        if (type.IsVoid() || type.Base == BaseType::Texture)
            Fail(param.Pos, "'" + param.Name + "': parameters cannot be void or textures");
        if (type.Base == BaseType::Sampler && (type.IsArray() || param.Qualifier != ParamQualifier::In))
            Fail(param.Pos, "'" + param.Name + "': sampler parameters are input only and not arrays");
        if (param.Uniform)
            Fail(param.Pos, "'" + param.Name + "': uniform parameters are not supported");
        Symbol symbol;
        symbol.VType = type;
        symbol.Const = param.Const;
        symbol.What = type.Base == BaseType::Sampler ? Symbol::Kind::Sampler : Symbol::Kind::Variable;
        symbol.Glsl = Mangle("h_", param.Name);
        const Symbol& stored = Declare(param.Name, param.Pos, std::move(symbol));
        if (i > 0)
            signature += ", ";
        // An input parameter gets no word, since that is the default in GLSL.
        signature += param.Qualifier == ParamQualifier::Out     ? "out "
                     : param.Qualifier == ParamQualifier::InOut ? "inout "
                                                                : "";
        signature += GlslType(type.Element()) + " " + stored.Glsl +
                     (type.IsArray() ? "[" + std::to_string(type.ArraySize) + "]" : "");
        info.Params.push_back(type);
    }
    signature += ")";

    std::string body;
    // Line writes here until the function ends. The body is collected apart from the signature,
    // and both are joined below.
    m_Code = &body;
    m_Indent = 1;
    m_CurrentFunction = &def;
    m_ReturnType = def.ReturnType;
    m_LoopDepth = 0;
    // The body's own declarations share the parameters' scope.
    for (const StmtPtr& stmt : def.Body->Statements)
        TranslateStatement(*stmt);
    if (!def.ReturnType.IsVoid() && !AlwaysReturns(*def.Body))
        Fail(def.Pos, "'" + def.Name + "': not all control paths return a value");
    m_CurrentFunction = nullptr;
    m_Code = nullptr;
    m_Scopes.pop_back();
    m_FunctionCode += signature + "\n{\n" + body + "}\n";
    // Entered only after the body has been translated, so the function's own name is not in
    // m_Functions while its body is read. Functions must therefore come before their callers.
    m_Functions.emplace(def.Name, std::move(info));
}

// ------------------------------------------------------------------ statements

bool CTranslator::AlwaysReturns(const Stmt& stmt)
{
    // Looks at structure only and does not evaluate conditions. A discard counts as leaving the
    // function, an if counts only when both branches leave, and a for loop never counts, even if
    // its body returns.
    switch (stmt.Kind)
    {
    case StmtKind::Return:
    case StmtKind::Discard:
        return true;
    case StmtKind::Block:
        for (const StmtPtr& inner : stmt.Statements)
            if (AlwaysReturns(*inner))
                return true;
        return false;
    case StmtKind::If:
        return stmt.Else && AlwaysReturns(*stmt.Then) && AlwaysReturns(*stmt.Else);
    default:
        return false;
    }
}

// Always writes braces and opens a scope, also for a single statement, so "if (a) float x = 1;"
// keeps x inside. A Block is unpacked here and so does not get a second pair of braces.
void CTranslator::TranslateScopedStatement(const Stmt& stmt)
{
    Line("{");
    ++m_Indent;
    m_Scopes.emplace_back();
    if (stmt.Kind == StmtKind::Block)
        for (const StmtPtr& inner : stmt.Statements)
            TranslateStatement(*inner);
    else
        TranslateStatement(stmt);
    m_Scopes.pop_back();
    --m_Indent;
    Line("}");
}

// GLSL conditions must be bool, while HLSL also takes numbers, so the scalar is converted. Vectors
// are an error.
std::string CTranslator::Condition(const Value& value, SourcePos pos)
{
    if (!value.VType.IsScalar())
        Fail(pos, "the condition must be a scalar, not '" + HlslName(value.VType) + "'");
    return Convert(value, ScalarType(BaseType::Bool), pos);
}

void CTranslator::TranslateStatement(const Stmt& stmt)
{
    switch (stmt.Kind)
    {
    case StmtKind::Empty:
        return;
    case StmtKind::Block:
        TranslateScopedStatement(stmt);
        return;
    case StmtKind::Expression:
        Line(TranslateExpr(*stmt.Value).Text + ";");
        return;
    case StmtKind::Declaration:
        for (const VarDecl& decl : stmt.Decls)
            TranslateDeclaration(decl, nullptr);
        return;
    case StmtKind::If: {
        const Value condition = TranslateExpr(*stmt.Value);
        Line("if (" + Condition(condition, stmt.Value->Pos) + ")");
        TranslateScopedStatement(*stmt.Then);
        if (stmt.Else)
        {
            Line("else");
            TranslateScopedStatement(*stmt.Else);
        }
        return;
    }
    case StmtKind::For:
        TranslateFor(stmt);
        return;
    case StmtKind::Return: {
        if (m_ReturnType.IsVoid())
        {
            if (stmt.Value)
                Fail(stmt.Pos, "a void function cannot return a value");
            Line("return;");
            return;
        }
        if (!stmt.Value)
            Fail(stmt.Pos, "the function must return a value");
        const Value value = TranslateExpr(*stmt.Value);
        // The conversion is written out, because GLSL does not make all the implicit conversions
        // that HLSL allows.
        Line("return " + Convert(value, m_ReturnType, stmt.Value->Pos) + ";");
        return;
    }
    case StmtKind::Break:
    case StmtKind::Continue:
        // The depth is raised only around a loop body and set to zero at the start of each
        // function.
        if (m_LoopDepth == 0)
            Fail(stmt.Pos, std::string(stmt.Kind == StmtKind::Break ? "'break'" : "'continue'") + " outside a loop");
        Line(stmt.Kind == StmtKind::Break ? "break;" : "continue;");
        return;
    case StmtKind::Discard:
        Line("discard;");
        return;
    }
}

// With forInit the text goes there without a semicolon, for the header of a for loop; otherwise it
// becomes a line of its own.
void CTranslator::TranslateDeclaration(const VarDecl& decl, std::string* forInit)
{
    const Type type = ResolveDeclType(decl);
    if (!type.IsNumericBase() && type.Base != BaseType::Struct)
        Fail(decl.Pos, "'" + decl.Name + "': local variables must be numeric or structs");
    std::string init;
    // Translated before the name is declared, so in "float x = x;" the right-hand side means an
    // outer x. GLSL scopes an initial value in the same way.
    if (decl.Init)
        init = Initializer(*decl.Init, type);
    else if (decl.Const)
        Fail(decl.Pos, "'" + decl.Name + "': a const variable needs an initial value");
    else
        // Uninitialised locals start at zero, so that results never depend on the driver.
        init = Zero(type);
    Symbol symbol;
    symbol.VType = type;
    symbol.Const = decl.Const;
    symbol.Glsl = Mangle("h_", decl.Name);
    if (decl.Const && decl.Init && decl.Init->Kind != ExprKind::InitList && type.IsNumeric())
        if (auto value = EvalConstant(*decl.Init))
            if (auto converted = ConvertConstant(*value, type))
            {
                symbol.HasConstValue = true;
                symbol.ConstValueType = converted->VType;
                symbol.ConstValue = converted->Values;
            }
    const Symbol& stored = Declare(decl.Name, decl.Pos, std::move(symbol));
    const std::string text = GlslType(type.Element()) + " " + stored.Glsl +
                             (type.IsArray() ? "[" + std::to_string(type.ArraySize) + "]" : "") + " = " + init;
    if (forInit)
        *forInit = text;
    else
        Line(text + ";");
}

void CTranslator::TranslateFor(const Stmt& stmt)
{
    // Holds the variable declared in the header, so it ends with the loop. The body gets a further
    // scope of its own.
    m_Scopes.emplace_back();
    // The loop must run a number of times known now: one variable, set from
    // a constant, compared with a constant and stepped by a constant.
    Symbol* variable = nullptr;
    double start = 0.0;
    std::string initText;
    if (stmt.Init && stmt.Init->Kind == StmtKind::Declaration && stmt.Init->Decls.size() == 1)
    {
        const VarDecl& decl = stmt.Init->Decls[0];
        // Translating the init also declares the variable, so the lookup on the next line finds
        // it.
        TranslateDeclaration(decl, &initText);
        variable = Lookup(decl.Name);
        if (decl.Init)
            if (auto value = EvalConstant(*decl.Init); value && value->VType.IsScalar())
                start = value->Values[0];
            else
                variable = nullptr;
        else
            variable = nullptr;
    }
    else if (stmt.Init && stmt.Init->Kind == StmtKind::Expression && stmt.Init->Value->Kind == ExprKind::Assign &&
             stmt.Init->Value->Name == "=" && stmt.Init->Value->Args[0]->Kind == ExprKind::Name)
    {
        initText = TranslateExpr(*stmt.Init->Value).Text;
        variable = Lookup(stmt.Init->Value->Args[0]->Name);
        auto value = EvalConstant(*stmt.Init->Value->Args[1]);
        if (value && value->VType.IsScalar())
            start = value->Values[0];
        else
            variable = nullptr;
    }
    // Collects the failures from above, where variable was set to null for a start that is not
    // constant. Uniforms are turned down too, since only a Variable can be stepped.
    if (!variable || !variable->VType.IsScalar() || variable->VType.Base == BaseType::Bool ||
        variable->What != Symbol::Kind::Variable)
        Fail(stmt.Pos, "the loop must start by setting one int or float variable to a constant");
    const bool isInt = variable->VType.Base == BaseType::Int;
    // Steps as the shader takes them: whole numbers, or single precision.
    auto exact = [isInt](double value) {
        // Values beyond the largest float, and NaN, which fails the comparison, are passed
        // through, because casting a double that is out of range to float is undefined.
        if (!(std::fabs(value) <= 3.4028234663852886e38))
            return value;
        // The rounding can change the number of passes. Stepping a float from 0 by 0.1 while it is
        // below 1 reaches 1.0000001 after ten steps, so there are 10 passes; in double precision
        // the sum is 0.9999999999999999 and an eleventh would follow.
        return isInt ? std::trunc(value) : static_cast<double>(static_cast<float>(value));
    };
    start = exact(start);

    const Expr* condition = stmt.Value.get();
    if (!condition || condition->Kind != ExprKind::Binary)
        Fail(stmt.Pos, "the loop needs a condition comparing its variable with a constant");
    std::string op = condition->Name;
    const Expr* bound = condition->Args[1].get();
    if (condition->Args[1]->Kind == ExprKind::Name && condition->Args[1]->Name == variable->Name)
    {
        // "8 > i" reads as "i < 8".
        bound = condition->Args[0].get();
        // Only the copy used for counting is turned round. The GLSL condition is translated from
        // the original expression.
        op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
    }
    else if (condition->Args[0]->Kind != ExprKind::Name || condition->Args[0]->Name != variable->Name)
        bound = nullptr;
    std::optional<ConstValue> limit = bound ? EvalConstant(*bound) : std::nullopt;
    if (!limit || !limit->VType.IsScalar() ||
        (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "!=" && op != "=="))
        Fail(condition->Pos, "the loop condition must compare the loop variable with a constant");

    const Expr* step = stmt.Step.get();
    double increment = 0.0;
    if (step && (step->Kind == ExprKind::PreIncrement || step->Kind == ExprKind::PostIncrement) &&
        step->Args[0]->Kind == ExprKind::Name && step->Args[0]->Name == variable->Name)
        increment = step->Name == "++" ? 1.0 : -1.0;
    else if (step && step->Kind == ExprKind::Assign && (step->Name == "+=" || step->Name == "-=") &&
             step->Args[0]->Kind == ExprKind::Name && step->Args[0]->Name == variable->Name)
    {
        auto amount = EvalConstant(*step->Args[1]);
        if (!amount || !amount->VType.IsScalar())
            Fail(step->Pos, "the loop step must be a constant");
        // The "-=" form becomes a negative step, so the count below only ever adds.
        increment = exact(step->Name == "+=" ? amount->Values[0] : -amount->Values[0]);
    }
    else
        Fail(step ? step->Pos : stmt.Pos, "the loop must step its variable by a constant (++, --, += or -=)");

    const double end = limit->Values[0];
    auto holds = [&](double v) {
        return op == "<" ? v < end : op == "<=" ? v <= end : op == ">" ? v > end : op == ">=" ? v >= end
               : op == "!=" ? v != end : v == end;
    };
    double v = start;
    // Runs the loop on paper to prove that it ends. Exactly kMaxLoopIterations passes are allowed;
    // one more fails. A step of zero, or one leading away from the limit, is caught by the same
    // count. A loop whose condition is false at the start is accepted with no passes.
    for (int passes = 0; holds(v); ++passes)
    {
        if (passes >= kMaxLoopIterations)
            Fail(stmt.Pos, "the loop does not end within " + std::to_string(kMaxLoopIterations) + " passes");
        v = exact(v + increment);
    }

    const std::string conditionText = Condition(TranslateExpr(*condition), condition->Pos);
    const std::string stepText = TranslateExpr(*step).Text;
    Line("for (" + initText + "; " + conditionText + "; " + stepText + ")");
    // Marked only while the body is translated. The step, which does assign the variable, has
    // already been turned into text above.
    variable->LoopVariable = true;
    ++m_LoopDepth;
    TranslateScopedStatement(*stmt.Then);
    --m_LoopDepth;
    variable->LoopVariable = false;
    m_Scopes.pop_back();
}

} // namespace mw::platform::d3d9::hlsl
