#pragma once

#include "core/FixedString.h"

namespace mw::core
{

// The pool's permanent copy of a name equal to the given narrow string,
// added on first request. Interned copies are never changed or freed, carry
// their true hash, and have capacity length + 1 (2 for the empty name); two
// names are the same name exactly when their interned pointers are equal.
// Main thread only.
const CFixedString* InternName(const CFixedString& name);

// Number of distinct names interned so far.
size_t InternedNameCount();

} // namespace mw::core
