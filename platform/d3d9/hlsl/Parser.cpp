/*
 * Turns a token list into a Program by recursive descent, one pass from left to right. Run loops
 * over the top-level items; expressions, types and the token cursor come from the base class
 * CExpressionParser. A finished struct, function or group of variables goes into its own vector of
 * the Program, and Items records the order in which they appeared, which the translator follows.
 * Syntax errors are thrown as SyntaxError from any depth and end in Run, which turns them into
 * false. Meaning is mostly left to the translator: array sizes, for instance, are kept as
 * expressions.
 */
#include "platform/d3d9/hlsl/Parser.h"
#include "platform/d3d9/hlsl/ExpressionParser.h"

#include <algorithm>
#include <cstring>

namespace mw::platform::d3d9::hlsl
{

namespace
{

// Compared whole and with case, so "If" is not reserved. Type names are not in this list. The
// translator checks function names against it too.
constexpr const char* kReservedWords[] = {
    "if",       "else",          "for",    "while",    "do",       "return",       "break",  "continue",
    "discard",  "struct",        "static", "const",    "uniform",  "extern",       "in",     "out",
    "inout",    "register",      "switch", "case",     "default",  "typedef",      "true",   "false",
    "row_major", "column_major", "inline", "sampler_state", "packoffset", "cbuffer", "technique", "pass",
    "goto",     "volatile",      "shared", "groupshared", "precise", "nointerpolation", "linear", "centroid"};

// Adds declarations and statements to the expression grammar. The methods read from the shared
// cursor and leave it just after what they parsed, so the order of calls is the grammar.
class CParser : public CExpressionParser
{
public:
    CParser(const std::vector<Token>& tokens, Program& program, Diagnostic& error)
        : CExpressionParser(tokens, program, error)
    {
    }

    // On failure the Program keeps the items completed before the error, so a caller must not use
    // it after false.
    bool Run()
    {
        try
        {
            while (Cur().Kind != TokenKind::End)
                ParseTopLevel();
            return true;
        }
        catch (const SyntaxError&)
        {
            return false;
        }
    }

private:
    // Storage and layout words before a type; false for a word that is none.
    bool ParseModifier(VarDecl& decl, bool* isInline)
    {
        // Callers repeat this until it returns false, which lets the words come in any order. On
        // false nothing is consumed, and the word is left for ParseType. "extern" is accepted and
        // changes nothing; "inline" counts only for callers that pass isInline.
        const Token& token = Cur();
        if (token.Kind != TokenKind::Identifier)
            return false;
        if (token.Text == "static")
            decl.Static = true;
        else if (token.Text == "const")
            decl.Const = true;
        else if (token.Text == "uniform")
            decl.Uniform = true;
        else if (token.Text == "extern")
            ;
        else if (token.Text == "row_major")
            decl.RowMajor = true;
        else if (token.Text == "column_major")
            decl.RowMajor = false;
        else if (token.Text == "inline" && isInline)
            *isInline = true;
        else if (token.Text == "in")
            decl.Qualifier = ParamQualifier::In;
        else if (token.Text == "out")
            decl.Qualifier = ParamQualifier::Out;
        else if (token.Text == "inout")
            decl.Qualifier = ParamQualifier::InOut;
        else if (token.Text == "volatile" || token.Text == "shared" || token.Text == "groupshared" ||
                 token.Text == "precise" || token.Text == "nointerpolation" || token.Text == "linear" ||
                 token.Text == "centroid" || token.Text == "noperspective" || token.Text == "sample")
            Fail(token.Pos, "'" + std::string(token.Text) + "' is not supported");
        else
            return false;
        Next();
        return true;
    }

    // [size] after a name.
    void ParseArraySuffix(VarDecl& decl)
    {
        // No bracket means no array, and ArraySize stays unset; the translator tests for that.
        if (!IsPunct(Cur(), "["))
            return;
        const SourcePos pos = Next().Pos;
        if (IsPunct(Cur(), "]"))
            Fail(pos, "arrays need a size");
        // The size is stored unevaluated, so it may be a constant expression such as N * 2. The
        // translator works it out in ResolveDeclType.
        decl.ArraySize = ParseAssignment();
        Expect("]");
        if (IsPunct(Cur(), "["))
            Fail(Cur().Pos, "arrays of arrays are not supported");
    }

    // ": SEMANTIC" and ": register(xN)" items after a name or a parameter list.
    void ParseSemantics(VarDecl* decl, std::string* semantic, SourcePos* semanticPos)
    {
        // A loop, because a semantic and a register may both follow one name, as in "x : COLOR0 :
        // register(c3)". If several semantics are given, the last one stays.
        while (IsPunct(Cur(), ":"))
        {
            Next();
            const Token& token = Cur();
            if (token.Kind != TokenKind::Identifier)
                Unexpected("a semantic");
            if (token.Text == "packoffset")
                Fail(token.Pos, "packoffset is not supported");
            if (token.Text != "register")
            {
                *semantic = std::string(token.Text);
                *semanticPos = token.Pos;
                Next();
                continue;
            }
            // Only ParseDeclarators passes a decl; struct members, parameters and functions pass
            // null and so cannot be bound to a register.
            if (!decl)
                Fail(token.Pos, "a function cannot have a register");
            decl->RegisterPos = Next().Pos;
            Expect("(");
            const Token& reg = Cur();
            if (reg.Kind != TokenKind::Identifier || reg.Text.size() < 2)
                Unexpected("a register such as c0 or s0");
            // Upper and lower case are the same here: "C0" is c0. The cast to unsigned char is
            // needed because tolower is undefined for negative values.
            const char set = static_cast<char>(std::tolower(static_cast<unsigned char>(reg.Text[0])));
            int index = 0;
            for (size_t i = 1; i < reg.Text.size(); ++i)
            {
                // The index test comes before the next digit is added, so the number stays at five
                // digits or fewer and the int cannot overflow. For "c12345" the index is 1234
                // before the last digit and passes; a sixth digit would meet 12345 and fail.
                if (reg.Text[i] < '0' || reg.Text[i] > '9' || index > 9999)
                    Fail(reg.Pos, "invalid register '" + std::string(reg.Text) + "'");
                index = index * 10 + (reg.Text[i] - '0');
            }
            if (set != 'c' && set != 's')
                Fail(reg.Pos, "register '" + std::string(reg.Text) + "' is not supported: only c and s registers are");
            Next();
            Expect(")");
            // Stored only once the whole item has been read. A nonzero RegisterSet is how later
            // code knows that the source bound a register.
            decl->RegisterSet = set;
            decl->RegisterIndex = index;
        }
        if (IsPunct(Cur(), "<"))
            Fail(Cur().Pos, "annotations are not supported");
    }

    // The array size and semantics after the name of a member or a
    // parameter, which take no initial value.
    void ParseDeclaratorTail(VarDecl& decl, const char* initialValueError)
    {
        // The array size has to come before the semantics, as in "float2 uv[2] : TEXCOORD0".
        ParseArraySuffix(decl);
        ParseSemantics(nullptr, &decl.Semantic, &decl.SemanticPos);
        if (IsPunct(Cur(), "="))
            Fail(Cur().Pos, initialValueError);
    }

    // ---------------------------------------------------------------- top level

    void ParseTopLevel()
    {
        // Takes stray semicolons, such as one after a function body.
        if (AcceptPunct(";"))
            return;
        // Three tokens are needed to tell a definition, "struct S {", from a use of the type,
        // "struct S s;", which goes on to the declaration path below.
        if (IsWord(Cur(), "struct") && Peek(1).Kind == TokenKind::Identifier && IsPunct(Peek(2), "{"))
        {
            ParseStruct();
            return;
        }
        // Caught before ParseType, so that the message names the construct instead of complaining
        // about a type.
        for (const char* word : {"typedef", "cbuffer", "tbuffer", "technique", "technique10", "pass", "namespace",
                                 "class", "interface"})
            if (IsWord(Cur(), word))
                Fail(Cur().Pos, "'" + std::string(word) + "' is not supported");

        // A function and a variable begin alike: modifiers, type, name. They are read once here,
        // and the token after the name decides; the "(" is left for ParseFunction.
        VarDecl first;
        first.Pos = Cur().Pos;
        bool isInline = false;
        while (ParseModifier(first, &isInline))
        {
        }
        first.VarType = ParseType();
        const SourcePos namePos = Cur().Pos;
        std::string name = ExpectName("a name");
        if (IsPunct(Cur(), "("))
        {
            ParseFunction(first, std::move(name), namePos);
            return;
        }
        if (isInline)
            Fail(first.Pos, "'inline' applies to functions only");
        std::vector<VarDecl> group;
        ParseDeclarators(first, std::move(name), namePos, true, group);
        // All names of one declaration form one group, so "float a, b;" adds a single item. The
        // item holds an index, which stays valid when the vector grows.
        m_Program.VariableGroups.push_back(std::move(group));
        m_Program.Items.push_back({GlobalItem::Kind::Variables, m_Program.VariableGroups.size() - 1});
    }

    void ParseStruct()
    {
        StructDef def;
        def.Pos = Next().Pos;
        def.Name = ExpectName("a struct name");
        Expect("{");
        while (!AcceptPunct("}"))
        {
            if (Cur().Kind == TokenKind::End)
                Unexpected("'}'");
            VarDecl member;
            member.Pos = Cur().Pos;
            while (ParseModifier(member, nullptr))
            {
            }
            // In is the starting qualifier, so anything else means that out or inout was written.
            // Only the matrix layout words may stay.
            if (member.Static || member.Const || member.Uniform || member.Qualifier != ParamQualifier::In)
                Fail(member.Pos, "struct members take no storage qualifiers");
            member.VarType = ParseType();
            const Type base = member.VarType;
            while (true)
            {
                // One declaration can name several members. Each starts again from the base type,
                // because an array size belongs to its name only: in "float a[2], b;" b is a plain
                // float.
                VarDecl one;
                one.Pos = Cur().Pos;
                one.VarType = base;
                one.RowMajor = member.RowMajor;
                one.Name = ExpectName("a member name");
                ParseDeclaratorTail(one, "struct members cannot have initial values");
                def.Members.push_back(std::move(one));
                if (!AcceptPunct(","))
                    break;
            }
            Expect(";");
        }
        if (def.Members.empty())
            Fail(def.Pos, "struct '" + def.Name + "' has no members");
        // The semicolon after the closing brace is optional.
        AcceptPunct(";");
        m_Program.Structs.push_back(std::move(def));
        m_Program.Items.push_back({GlobalItem::Kind::Struct, m_Program.Structs.size() - 1});
    }

    void ParseFunction(const VarDecl& head, std::string name, SourcePos namePos)
    {
        // The head was read before it was known to be a function, so the modifiers that suit only
        // variables are turned down here.
        if (head.Static || head.Const || head.Uniform || head.Qualifier != ParamQualifier::In)
            Fail(head.Pos, "function '" + name + "' has a storage qualifier");
        FunctionDef function;
        function.Name = std::move(name);
        function.Pos = namePos;
        function.ReturnType = head.VarType;
        Expect("(");
        // "(void)" is an empty list. The lookahead keeps a real parameter of type void out of this
        // case; the translator reports that one.
        if (IsWord(Cur(), "void") && IsPunct(Peek(1), ")"))
            Next();
        if (!IsPunct(Cur(), ")"))
        {
            while (true)
            {
                VarDecl param;
                param.Pos = Cur().Pos;
                while (ParseModifier(param, nullptr))
                {
                }
                if (param.Static)
                    Fail(param.Pos, "parameters cannot be static");
                param.VarType = ParseType();
                param.Name = ExpectName("a parameter name");
                ParseDeclaratorTail(param, "default parameter values are not supported");
                function.Params.push_back(std::move(param));
                if (!AcceptPunct(","))
                    break;
            }
        }
        Expect(")");
        ParseSemantics(nullptr, &function.Semantic, &function.SemanticPos);
        if (IsPunct(Cur(), ";"))
            Fail(Cur().Pos, "function declarations without a body are not supported");
        // Only looked at, not consumed: ParseStatement needs the brace to build a Block. Without
        // this test a single statement would pass as a body, while the translator reads the body's
        // Statements list.
        if (!IsPunct(Cur(), "{"))
            Unexpected("'{'");
        function.Body = ParseStatement();
        m_Program.Functions.push_back(std::move(function));
        m_Program.Items.push_back({GlobalItem::Kind::Function, m_Program.Functions.size() - 1});
    }

    // The declarators of one declaration, the first name already read;
    // consumes the closing ';'.
    void ParseDeclarators(const VarDecl& head, std::string name, SourcePos namePos, bool global,
                          std::vector<VarDecl>& out)
    {
        if (head.Qualifier != ParamQualifier::In)
            Fail(head.Pos, "'in', 'out' and 'inout' apply to parameters only");
        while (true)
        {
            // The type and the modifiers are copied from the head for every name, while array
            // size, semantic, register and initial value are the name's own. The name was moved
            // out, so it is read again after a comma.
            VarDecl decl;
            decl.Pos = namePos;
            decl.Name = std::move(name);
            decl.VarType = head.VarType;
            decl.Static = head.Static;
            decl.Const = head.Const;
            decl.Uniform = head.Uniform;
            decl.RowMajor = head.RowMajor;
            ParseArraySuffix(decl);
            ParseSemantics(&decl, &decl.Semantic, &decl.SemanticPos);
            if (!global && (decl.RegisterSet || !decl.Semantic.empty()))
                Fail(decl.Pos, "local variables take no semantics or registers");
            if (AcceptPunct("="))
            {
                // A sampler_state block leaves Init null. DeclareGlobals depends on this: it
                // refuses a sampler that has an Init.
                if (IsWord(Cur(), "sampler_state"))
                    SkipSamplerState();
                else
                    decl.Init = ParseInitializer();
            }
            out.push_back(std::move(decl));
            if (!AcceptPunct(","))
                break;
            namePos = Cur().Pos;
            name = ExpectName("a name");
        }
        Expect(";");
    }

    // Sampler states configure the effect framework, not the shader: they
    // are read and dropped.
    void SkipSamplerState()
    {
        Next();
        Expect("{");
        while (!AcceptPunct("}"))
        {
            if (Cur().Kind != TokenKind::Identifier)
                Unexpected("a sampler state");
            Next();
            Expect("=");
            // The texture may be written as <name> or (name); other values are a single word or
            // number.
            if (AcceptPunct("<") || AcceptPunct("("))
            {
                if (Cur().Kind != TokenKind::Identifier)
                    Unexpected("a texture name");
                Next();
                if (!AcceptPunct(">"))
                    Expect(")");
            }
            else if (Cur().Kind == TokenKind::Identifier || Cur().Kind == TokenKind::Integer ||
                     Cur().Kind == TokenKind::Float)
                Next();
            else
                Unexpected("a value");
            Expect(";");
        }
    }

    // ---------------------------------------------------------------- statements

    bool IsDeclarationStart() const
    {
        const Token& token = Cur();
        if (token.Kind != TokenKind::Identifier)
            return false;
        // These words can only open a declaration, so no further lookahead is needed.
        for (const char* word : {"static", "const", "row_major", "column_major", "uniform", "struct"})
            if (token.Text == word)
                return true;
        // A type alone is not enough, since "float4(1, 0, 0, 1);" is an expression. A type
        // followed by another identifier, as in "float4 c", is a declaration.
        return IsTypeAt(0) && Peek(1).Kind == TokenKind::Identifier;
    }

    // Consumes the closing ";" through ParseDeclarators, which the for header relies on.
    StmtPtr ParseDeclarationStatement()
    {
        auto stmt = std::make_unique<Stmt>();
        stmt->Kind = StmtKind::Declaration;
        stmt->Pos = Cur().Pos;
        VarDecl head;
        head.Pos = Cur().Pos;
        while (ParseModifier(head, nullptr))
        {
        }
        if (head.Uniform)
            Fail(head.Pos, "local variables cannot be uniform");
        head.VarType = ParseType();
        const SourcePos namePos = Cur().Pos;
        std::string name = ExpectName("a variable name");
        ParseDeclarators(head, std::move(name), namePos, false, stmt->Decls);
        return stmt;
    }

    StmtPtr ParseStatement()
    {
        // Lives until this call returns, so nested statements add up against the limit. An "else
        // if" chain counts as well: each link is parsed inside the one before it.
        CNesting nesting(*this, Cur().Pos);
        auto stmt = std::make_unique<Stmt>();
        stmt->Pos = Cur().Pos;
        const Token& token = Cur();
        if (AcceptPunct("{"))
        {
            stmt->Kind = StmtKind::Block;
            while (!AcceptPunct("}"))
            {
                if (Cur().Kind == TokenKind::End)
                    Unexpected("'}'");
                stmt->Statements.push_back(ParseStatement());
            }
            return stmt;
        }
        if (AcceptPunct(";"))
            return stmt;
        // The attribute is dropped and the statement after it takes its place, so the translator
        // sees no trace of it. Several attributes in a row work through the recursion.
        if (IsPunct(token, "["))
        {
            // [unroll], [unroll(n)], [loop], [branch], [flatten]...: hints only.
            Next();
            if (Cur().Kind != TokenKind::Identifier)
                Unexpected("an attribute");
            Next();
            if (AcceptPunct("("))
            {
                if (Cur().Kind != TokenKind::Integer)
                    Unexpected("a number");
                Next();
                Expect(")");
            }
            Expect("]");
            return ParseStatement();
        }
        if (AcceptWord("if"))
        {
            stmt->Kind = StmtKind::If;
            Expect("(");
            stmt->Value = ParseExpression();
            Expect(")");
            stmt->Then = ParseStatement();
            // An else goes to the nearest if, because the inner call sees it first.
            if (AcceptWord("else"))
                stmt->Else = ParseStatement();
            return stmt;
        }
        if (AcceptWord("for"))
        {
            stmt->Kind = StmtKind::For;
            Expect("(");
            // Each of the three forms uses up the first ";": a declaration does so itself, an
            // empty one through AcceptPunct, an expression through Expect.
            if (IsDeclarationStart())
                stmt->Init = ParseDeclarationStatement();
            else if (!AcceptPunct(";"))
            {
                stmt->Init = std::make_unique<Stmt>();
                stmt->Init->Kind = StmtKind::Expression;
                stmt->Init->Pos = Cur().Pos;
                stmt->Init->Value = ParseExpression();
                Expect(";");
            }
            // A missing condition or step stays null. That is legal grammar; TranslateFor is what
            // insists on having both.
            if (!IsPunct(Cur(), ";"))
                stmt->Value = ParseExpression();
            Expect(";");
            if (!IsPunct(Cur(), ")"))
                stmt->Step = ParseExpression();
            Expect(")");
            stmt->Then = ParseStatement();
            return stmt;
        }
        for (const char* word : {"while", "do"})
            if (IsWord(token, word))
                Fail(token.Pos, std::string("'") + word + "' loops are not supported: use a for loop with constant bounds");
        for (const char* word : {"switch", "goto", "case", "default"})
            if (IsWord(token, word))
                Fail(token.Pos, std::string("'") + word + "' is not supported");
        if (AcceptWord("return"))
        {
            stmt->Kind = StmtKind::Return;
            if (!IsPunct(Cur(), ";"))
                stmt->Value = ParseExpression();
            Expect(";");
            return stmt;
        }
        if (AcceptWord("break") || AcceptWord("continue") || AcceptWord("discard"))
        {
            // The token reference was taken before the word was accepted, so it still names the
            // keyword here.
            stmt->Kind = token.Text == "break"      ? StmtKind::Break
                         : token.Text == "continue" ? StmtKind::Continue
                                                    : StmtKind::Discard;
            Expect(";");
            return stmt;
        }
        if (IsDeclarationStart())
            return ParseDeclarationStatement();
        stmt->Kind = StmtKind::Expression;
        stmt->Value = ParseExpression();
        Expect(";");
        return stmt;
    }

};

} // namespace

bool IsReservedWord(std::string_view word)
{
    for (const char* reserved : kReservedWords)
        if (word == reserved)
            return true;
    return false;
}

// The list must end with an End token, which is what stops Run. An empty list has none, so it is
// answered here, as a program without items.
bool ParseProgram(const std::vector<Token>& tokens, Program& program, Diagnostic& error)
{
    if (tokens.empty())
        return true;
    return CParser(tokens, program, error).Run();
}

} // namespace mw::platform::d3d9::hlsl
