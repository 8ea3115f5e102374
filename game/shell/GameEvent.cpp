/*
 * Compares event records as filters and turns event names into ids. Both overloads of
 * SameWhereBothSet treat an unset side, 0 or an empty name, as a wildcard, and Matches combines
 * them with a strict comparison of the ids.
 */
#include "game/shell/GameEvent.h"

#include <array>
#include <utility>

namespace game
{

namespace
{

bool SameWhereBothSet(int32_t a, int32_t b)
{
    return a == 0 || b == 0 || a == b;
}

bool SameWhereBothSet(const mw::core::CFixedString88& a, const mw::core::CFixedString88& b)
{
    return a.IsEmpty() || b.IsEmpty() || a.Equals(b);
}

// The size must follow the number of rows: a size too large would leave rows with an empty name
// and id 0, which an empty name would then find.
constexpr std::array<std::pair<std::string_view, int32_t>, 18> kEventNames = {{
    {"None", GameEventNone},
    {"NotebookClose", GameEventNotebookClose},
    {"TutorialStep1Skipped", GameEventTutorialStep1Skipped},
    {"Wait15Sec", GameEventWait15Sec},
    {"potion_brewed", GameEventPotionBrewed},
    {"progress_fire_lit", 22},
    {"healing_potion_brewed", 23},
    {"healing_potion_became_cookable", 24},
    {"progress_cauldron_became_active", 25},
    {"progress_used_ingredient_Vivra_plant", 26},
    {"progress_used_ingredient_Flower", 27},
    {"progress_used_ingredient_Scales", 28},
    {"progress_cork_bacame_active", 30},
    {"TakeHintMana", GameEventTakeHintMana},
    {"tutorial_completed_correctly", GameEventTutorialCompletedCorrectly},
    {"tutorial_ended_event", GameEventTutorialEnded},
    {"minigame_started", GameEventMinigameStarted},
    {"dialogue_reply", GameEventDialogueReply},
}};

} // namespace

// A filter with id 36 and nothing else set matches every event 36, whatever its names; with a name
// set it still matches an event whose name is empty.
bool CGameEvent::Matches(const CGameEvent& other) const
{
    return m_Id == other.m_Id && SameWhereBothSet(m_Argument1, other.m_Argument1) &&
           SameWhereBothSet(m_Argument2, other.m_Argument2) && SameWhereBothSet(m_Name, other.m_Name) &&
           SameWhereBothSet(m_TargetName, other.m_TargetName) && SameWhereBothSet(m_ExtraName, other.m_ExtraName);
}

int32_t EventIdFromName(std::string_view name)
{
    for (const auto& [text, id] : kEventNames)
        if (text == name)
            return id;
    return GameEventUnknownName;
}

} // namespace game
