#pragma once

// Small helpers shared by the HUD's tests.

#include "core/FixedString.h"

namespace mw::test
{

// A name as the lookups take it: hashed.
inline core::CFixedString88 HashedName(const char* text)
{
    core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

} // namespace mw::test
