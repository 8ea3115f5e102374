/*
 * Splits HLSL source into tokens in one forward pass. Run alternates between skipping space and
 * comments and reading one token, until the offset reaches the end or a step fails. The helpers
 * move through the source with Advance, which keeps line and column in step with the offset for
 * messages. A failure fills the Diagnostic and is passed up as false, leaving the tokens read so
 * far in the vector.
 */
#include "platform/d3d9/hlsl/Lexer.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace mw::platform::d3d9::hlsl
{

namespace
{

bool IsIdentStart(char c)
{
    // Plain ranges do not depend on the locale, and bytes above 0x7F, which may be negative as
    // char, simply fail them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || IsDigit(c);
}

// Punctuators of two characters, then of one.
constexpr const char* kLongPunctuators[] = {"++", "--", "+=", "-=", "*=", "/=", "%=", "==", "!=",
                                            "<=", ">=", "&&", "||", "<<", ">>", "&=", "|=", "^="};
constexpr const char* kShortPunctuators = "+-*/%=<>!~&|^?:;,.()[]{}";

// Made for a single Run, since the position is not reset. Lines and columns start at 1, and
// columns count bytes: a tab is one column, a two-byte UTF-8 character two.
class CTokenizer
{
public:
    CTokenizer(std::string_view source, std::vector<Token>& tokens, Diagnostic& error)
        : m_Source(source), m_Tokens(tokens), m_Error(error)
    {
    }

    bool Run()
    {
        // Callers often count the terminating zero in the length.
        while (!m_Source.empty() && m_Source.back() == '\0')
            m_Source.remove_suffix(1);
        while (true)
        {
            // Skipping first means that ReadToken has at least one character to read, and that
            // trailing space or comments produce no token.
            if (!SkipSpaceAndComments())
                return false;
            if (m_Offset >= m_Source.size())
                break;
            if (!ReadToken())
                return false;
        }
        // The parser's cursor rests on this token. Its position, just past the last character, is
        // where an unexpected end of file is reported.
        Token end;
        end.Kind = TokenKind::End;
        end.Pos = {m_Line, m_Column};
        m_Tokens.push_back(end);
        return true;
    }

private:
    char Peek(size_t ahead = 0) const
    {
        // The zero returned past the end is no letter, digit or punctuator, so scanning loops stop
        // without a bounds check. A zero byte inside the source looks the same, which is why the
        // end is decided by m_Offset.
        return m_Offset + ahead < m_Source.size() ? m_Source[m_Offset + ahead] : '\0';
    }

    void Advance(size_t count = 1)
    {
        for (size_t i = 0; i < count && m_Offset < m_Source.size(); ++i)
        {
            if (m_Source[m_Offset] == '\n')
            {
                ++m_Line;
                m_Column = 1;
            }
            else
                ++m_Column;
            ++m_Offset;
        }
    }

    bool Fail(SourcePos pos, std::string message)
    {
        // Returns false every time, so that callers can write "return Fail(...)".
        m_Error.Pos = pos;
        m_Error.Message = std::move(message);
        return false;
    }

    bool SkipSpaceAndComments()
    {
        while (m_Offset < m_Source.size())
        {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
                Advance();
            else if (c == '/' && Peek(1) == '/')
            {
                while (m_Offset < m_Source.size() && Peek() != '\n')
                    Advance();
            }
            else if (c == '/' && Peek(1) == '*')
            {
                // Remembered so that an unterminated comment is reported where it opens, not at
                // the end of the source.
                const SourcePos start{m_Line, m_Column};
                Advance(2);
                while (m_Offset < m_Source.size() && !(Peek() == '*' && Peek(1) == '/'))
                    Advance();
                if (m_Offset >= m_Source.size())
                    return Fail(start, "unterminated comment");
                Advance(2);
            }
            else
                break;
        }
        return true;
    }

    bool ReadToken()
    {
        Token token;
        token.Pos = {m_Line, m_Column};
        const size_t start = m_Offset;
        const char c = Peek();
        if (IsIdentStart(c))
        {
            while (IsIdentChar(Peek()))
                Advance();
            token.Kind = TokenKind::Identifier;
        }
        else if (IsDigit(c) || (c == '.' && IsDigit(Peek(1))))
        {
            // A dot counts as a number only with a digit after it: .5 comes here, while the dot in
            // a.x is a punctuator.
            if (!ReadNumber(token))
                return false;
        }
        else if (c == '#')
            return Fail(token.Pos, "preprocessor directives are not supported");
        else if (c == '"')
            return Fail(token.Pos, "string literals are not supported");
        else
        {
            token.Kind = TokenKind::Punctuator;
            bool found = false;
            // Two-character punctuators are tried first, so "<=" is not split; a+++b gives a, ++,
            // + and b.
            for (const char* p : kLongPunctuators)
                if (Peek() == p[0] && Peek(1) == p[1])
                {
                    Advance(2);
                    found = true;
                    break;
                }
            if (!found)
            {
                // The zero needs its own test because strchr would find the terminator of the list
                // and accept it.
                if (c == '\0' || !std::strchr(kShortPunctuators, c))
                {
                    const unsigned byte = static_cast<unsigned char>(c);
                    char text[64];
                    // Bytes outside printable ASCII are shown in hex, such as 0xC3, which keeps
                    // the message readable.
                    if (byte >= 0x21 && byte < 0x7F)
                        std::snprintf(text, sizeof text, "unexpected character '%c'", c);
                    else
                        std::snprintf(text, sizeof text, "unexpected character 0x%02X", byte);
                    return Fail(token.Pos, text);
                }
                Advance();
            }
        }
        token.Text = m_Source.substr(start, m_Offset - start);
        m_Tokens.push_back(token);
        return true;
    }

    bool ReadNumber(Token& token)
    {
        // Finds the extent of the number first, then converts it. 10 and 0x1f are integers; 1.,
        // .5, 1e3 and 2f are floats.
        const size_t start = m_Offset;
        bool isFloat = false;
        bool hex = false;
        if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X'))
        {
            hex = true;
            Advance(2);
            // The cast matters: isxdigit is undefined for negative values other than EOF.
            while (std::isxdigit(static_cast<unsigned char>(Peek())))
                Advance();
        }
        else
        {
            while (IsDigit(Peek()))
                Advance();
            if (Peek() == '.')
            {
                isFloat = true;
                Advance();
                while (IsDigit(Peek()))
                    Advance();
            }
            if (Peek() == 'e' || Peek() == 'E')
            {
                const char sign = Peek(1);
                const size_t digitsAt = (sign == '+' || sign == '-') ? 2 : 1;
                // An "e" without digits after it is left unread, and the check for a following
                // identifier character then refuses the number, as in "1e+".
                if (IsDigit(Peek(digitsAt)))
                {
                    isFloat = true;
                    Advance(digitsAt);
                    while (IsDigit(Peek()))
                        Advance();
                }
            }
        }
        // Taken before the suffix is skipped, because from_chars would not consume the f or h. In
        // hex an f is a digit, so 0x1f is 31 and no suffix is looked for.
        const std::string_view digits = m_Source.substr(start, m_Offset - start);
        // A float may end in f or h (single or half precision: both are float here).
        if (!hex && (Peek() == 'f' || Peek() == 'F' || Peek() == 'h' || Peek() == 'H'))
        {
            isFloat = true;
            Advance();
        }
        // Refuses letters or digits stuck to a number, such as 12ab, and a bare 0x with no digits.
        if (IsIdentChar(Peek()) || (hex && digits.size() == 2))
            return Fail(token.Pos, "invalid number");

        if (isFloat)
        {
            token.Kind = TokenKind::Float;
            double value = 0.0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The value is parsed as a double but must fit a float: 1e39 is refused although a
            // double can hold it.
            if (result.ec != std::errc() || !(value <= 3.4028234663852886e38))
                return Fail(token.Pos, "floating-point literal out of range");
            token.FloatValue = value;
            return true;
        }
        token.Kind = TokenKind::Integer;
        int base = 10;
        std::string_view body = digits;
        if (hex)
        {
            base = 16;
            body.remove_prefix(2);
        }
        else if (body.size() > 1 && body[0] == '0')
        {
            // A leading zero means octal, so 017 is 15. A lone 0 stays decimal, since stripping it
            // would leave nothing to convert.
            base = 8;
            body.remove_prefix(1);
        }
        // 64 bits leave room to recognise values just too large: 4294967296 parses and is then
        // reported as out of range.
        uint64_t value = 0;
        const auto result = std::from_chars(body.data(), body.data() + body.size(), value, base);
        // from_chars stops at the first digit the base lacks, so 018 converts only the 1;
        // comparing the end pointer catches this.
        if (result.ec != std::errc() || result.ptr != body.data() + body.size())
            return Fail(token.Pos, "invalid number");
        if (value > 0xFFFFFFFFull)
            return Fail(token.Pos, "integer literal out of range");
        token.IntValue = value;
        return true;
    }

    std::string_view m_Source;
    std::vector<Token>& m_Tokens;
    Diagnostic& m_Error;
    size_t m_Offset = 0;
    int m_Line = 1;
    int m_Column = 1;
};

} // namespace

bool Tokenize(std::string_view source, std::vector<Token>& tokens, Diagnostic& error)
{
    // Tokens are appended without clearing the vector, and error is written only on failure.
    return CTokenizer(source, tokens, error).Run();
}

} // namespace mw::platform::d3d9::hlsl
