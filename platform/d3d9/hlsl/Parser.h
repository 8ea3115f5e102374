#pragma once

// Builds the syntax tree of an HLSL pixel-shader source from its tokens.
// The grammar is the C-like subset pixel shaders of ps_2_0 are written in:
// structs, global constants and samplers (with register bindings,
// semantics, initialisers and sampler_state blocks, whose contents are
// read and dropped), functions with in/out parameters and semantics, local
// declarations, if/for/return/break/continue/discard and C expressions.
// Loop attributes such as [unroll] are read and dropped.

#include <vector>

#include "platform/d3d9/hlsl/Ast.h"
#include "platform/d3d9/hlsl/Lexer.h"

namespace mw::platform::d3d9::hlsl
{

// Deepest nesting of statements, parentheses and expressions accepted: the
// translator walks the tree recursively.
constexpr int kMaxNesting = 200;

// False with the first syntax error.
bool ParseProgram(const std::vector<Token>& tokens, Program& program, Diagnostic& error);

// Words that cannot name a variable, function or struct.
bool IsReservedWord(std::string_view word);

} // namespace mw::platform::d3d9::hlsl
