/*
 * Steps one unlocked global state; from 7 the first draw is 117649 >> 16 = 1.
 */
#include "core/Random15.h"

namespace mw::core
{
namespace
{

uint32_t g_State = 7u;

} // namespace

int32_t Random15()
{
    g_State *= 16807u;
    return int32_t((g_State >> 16) & 0x7FFFu);
}

void SeedRandom15(uint32_t state)
{
    g_State = state;
}

uint32_t GetRandom15State()
{
    return g_State;
}

} // namespace mw::core
