#pragma once

namespace qe
{

// The quest engine's banner for the program's version report (62 characters).
const char16_t* GetVersionString();

} // namespace qe
