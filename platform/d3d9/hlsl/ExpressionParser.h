/*
 * Keeps one index into a token list and lets a derived parser test, consume and look ahead,
 * resolving type names against the structs already in m_Program. The list must not be empty and
 * should finish with an End token, as Tokenize leaves it: Cur reads without a check, and Next
 * stays on the last token. Fail stores the message in m_Error before it throws, so the text
 * survives the unwinding.
 */
#pragma once

// The token cursor the parser is built on, with the type names it needs,
// and the parser of expressions (C precedence, casts, constructors, calls,
// members, indexing and initialiser lists).

#include <string>
#include <vector>

#include "platform/d3d9/hlsl/Ast.h"
#include "platform/d3d9/hlsl/Lexer.h"
#include "platform/d3d9/hlsl/Parser.h"

namespace mw::platform::d3d9::hlsl
{

// Thrown inside the parser only; ParseProgram turns it into its result.
struct SyntaxError
{
};

// Meant as a base class: apart from the constructor its members are protected or private. Nothing
// here moves the cursor backwards; choices are made by looking ahead with Peek. The tokens,
// program and error are held by reference and must outlive the parser.
class CExpressionParser
{
public:
    CExpressionParser(const std::vector<Token>& tokens, Program& program, Diagnostic& error)
        : m_Tokens(tokens), m_Program(program), m_Error(error)
    {
    }

protected:
    // Counts recursion so that no input can exhaust the stack.
    class CNesting
    {
    public:
        CNesting(CExpressionParser& parser, SourcePos pos) : m_Parser(parser)
        {
            // If Fail throws here the destructor does not run and the count stays one too high, so
            // a parser must not be used again after a SyntaxError.
            if (++m_Parser.m_Nesting > kMaxNesting)
                m_Parser.Fail(pos, "nesting too deep");
        }
        ~CNesting() { --m_Parser.m_Nesting; }

    private:
        CExpressionParser& m_Parser;
    };

    [[noreturn]] void Fail(SourcePos pos, std::string message)
    {
        m_Error.Pos = pos;
        m_Error.Message = std::move(message);
        throw SyntaxError();
    }

    const Token& Cur() const { return m_Tokens[m_Index]; }
    // Clamped to the last token, so looking past the end yields End rather than reading out of
    // range.
    const Token& Peek(size_t ahead) const { return m_Tokens[std::min(m_Index + ahead, m_Tokens.size() - 1)]; }
    const Token& Next()
    {
        // Returns the token stepped over. The reference points into m_Tokens, so callers may go on
        // using it after the cursor has moved.
        const Token& token = m_Tokens[m_Index];
        if (m_Index + 1 < m_Tokens.size())
            ++m_Index;
        return token;
    }

    static bool IsPunct(const Token& token, const char* text)
    {
        // Compares the whole text, so "<" does not match a "<=" token.
        return token.Kind == TokenKind::Punctuator && token.Text == text;
    }
    static bool IsWord(const Token& token, const char* word)
    {
        // Keywords have no token kind of their own: the lexer delivers them as identifiers, told
        // apart by their text.
        return token.Kind == TokenKind::Identifier && token.Text == word;
    }
    bool AcceptPunct(const char* text)
    {
        if (!IsPunct(Cur(), text))
            return false;
        Next();
        return true;
    }
    bool AcceptWord(const char* word)
    {
        if (!IsWord(Cur(), word))
            return false;
        Next();
        return true;
    }

    static std::string Describe(const Token& token)
    {
        if (token.Kind == TokenKind::End)
            return "end of file";
        return "'" + std::string(token.Text) + "'";
    }

    [[noreturn]] void Unexpected(const char* wanted)
    {
        Fail(Cur().Pos, std::string("syntax error: unexpected ") + Describe(Cur()) + ", expected " + wanted);
    }

    void Expect(const char* text)
    {
        // The temporary string lives until the call ends, and Unexpected copies it into the
        // message before throwing.
        if (!AcceptPunct(text))
            Unexpected((std::string("'") + text + "'").c_str());
    }

    std::string ExpectName(const char* what)
    {
        if (Cur().Kind != TokenKind::Identifier)
            Unexpected(what);
        const Token& token = Cur();
        Type unused;
        // Refusing type names here keeps a variable from hiding a type, which IsTypeAt and
        // ParsePrimary recognise by spelling alone.
        if (IsReservedWord(token.Text) || ClassifyTypeName(token.Text, &unused) != TypeName::NotAType ||
            FindStruct(token.Text) >= 0)
            Fail(token.Pos, "'" + std::string(token.Text) + "' is a reserved word or a type name");
        Next();
        return std::string(token.Text);
    }

    int FindStruct(std::string_view name) const
    {
        // The position found is stored in Type::Struct, so entries of Structs must not be
        // reordered once a type refers to them.
        for (size_t i = 0; i < m_Program.Structs.size(); ++i)
            if (m_Program.Structs[i].Name == name)
                return static_cast<int>(i);
        return -1;
    }

    // ---------------------------------------------------------------- types

    bool IsTypeAt(size_t ahead) const
    {
        const Token& token = Peek(ahead);
        if (token.Kind != TokenKind::Identifier)
            return false;
        // The word alone is enough; ParseType reports a missing or unknown name after it.
        if (token.Text == "struct")
            return true;
        Type unused;
        return ClassifyTypeName(token.Text, &unused) != TypeName::NotAType || FindStruct(token.Text) >= 0;
    }

    Type ParseType()
    {
        AcceptWord("struct");
        const Token& token = Cur();
        if (token.Kind != TokenKind::Identifier)
            Unexpected("a type");
        Type type;
        switch (ClassifyTypeName(token.Text, &type))
        {
        case TypeName::Builtin:
            Next();
            return type;
        case TypeName::Unsupported:
            Fail(token.Pos, "type '" + std::string(token.Text) + "' is not supported");
        case TypeName::NotAType:
            break;
        }
        const int index = FindStruct(token.Text);
        if (index < 0)
            Fail(token.Pos, "unknown type '" + std::string(token.Text) + "'");
        Next();
        // Starts from a fresh Type because ClassifyTypeName was given this one to write to.
        type = Type();
        type.Base = BaseType::Struct;
        type.Struct = index;
        return type;
    }


    // ---------------------------------------------------------------- expressions

    ExprPtr ParseExpression();
    ExprPtr ParseAssignment();
    // An expression or a braced list of initialisers.
    ExprPtr ParseInitializer();
    // Sets the node's depth; refuses trees too deep to walk.
    ExprPtr Finish(ExprPtr expr);

    const std::vector<Token>& m_Tokens;
    Program& m_Program;
    Diagnostic& m_Error;
    // Stays below m_Tokens.size(), because Next does not step past the last token.
    size_t m_Index = 0;
    // Shared by the live CNesting guards, whichever method made them.
    int m_Nesting = 0;

private:
    ExprPtr Make(ExprKind kind, SourcePos pos, std::string name = {});
    ExprPtr ParseConditional();
    // Takes operators of at least minPrecedence; 1 admits all of them.
    ExprPtr ParseBinary(int minPrecedence);
    ExprPtr ParseUnary();
    ExprPtr ParsePostfix(ExprPtr expr);
    void ParseArguments(Expr& call);
    ExprPtr ParsePrimary();
};

} // namespace mw::platform::d3d9::hlsl
