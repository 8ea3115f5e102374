#pragma once

// Splits HLSL source into tokens: identifiers (keywords included: the parser
// tells them apart), integer and floating-point literals and punctuators,
// each with its line and column (both from 1). Comments and white space are
// dropped. The subset has no preprocessor and no strings: a '#' or a '"' is
// an error, as is any byte outside printable ASCII.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw::platform::d3d9::hlsl
{

struct SourcePos
{
    int Line = 1;
    int Column = 1;
};

enum class TokenKind : uint8_t
{
    End,
    Identifier,
    Integer,
    Float,
    Punctuator,
};

struct Token
{
    TokenKind Kind = TokenKind::End;
    // Points into the source.
    std::string_view Text;
    SourcePos Pos;
    // Integer literals; at most 2^32 - 1 (larger ones are refused).
    uint64_t IntValue = 0;
    double FloatValue = 0.0;
};

// A compile error at a place in the source.
struct Diagnostic
{
    SourcePos Pos;
    std::string Message;
};

// Appends the tokens of the source and a final End token; false (with the
// first error) when the source has something the subset does not read.
bool Tokenize(std::string_view source, std::vector<Token>& tokens, Diagnostic& error);

} // namespace mw::platform::d3d9::hlsl
