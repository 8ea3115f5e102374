#pragma once

#include <cstdint>

#include "core/FixedString.h"
#include "game/shell/GameEvent.h"

namespace game::test
{

// An event with the fields given; 0 and "" leave a field unset.
inline CGameEvent MakeEvent(int32_t id, int32_t arg1 = 0, int32_t arg2 = 0, const char* name = "",
                            const char* target = "", const char* extra = "")
{
    CGameEvent event(id);
    event.SetArgument1(arg1);
    event.SetName(arg2, mw::core::CFixedString88(name));
    event.SetTargetName(mw::core::CFixedString88(target));
    event.SetExtraName(mw::core::CFixedString88(extra));
    return event;
}

} // namespace game::test
