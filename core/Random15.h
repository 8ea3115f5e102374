#pragma once

#include <cstdint>

namespace mw::core
{

// The generator the game's random delays and the particle systems share:
// one unsigned 32-bit state, 7 at start; a draw multiplies it by 16807
// (modulo 2^32), keeps the product and yields its bits 16 to 30 (0..32767).
int32_t Random15();
void SeedRandom15(uint32_t state);
uint32_t GetRandom15State();

} // namespace mw::core
