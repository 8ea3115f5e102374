#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"

namespace game
{

// What just happened in the running game, as the event listeners and the
// tutorial read it. A plain record copied by value; names are empty when
// their length is 0.
class CGameEvent
{
public:
    CGameEvent() = default;
    explicit CGameEvent(int32_t id) : m_Id(id), m_Valid(true) {}

    // Sets the id and marks the record valid.
    void SetId(int32_t id)
    {
        m_Id = id;
        m_Valid = true;
    }
    // The second argument and the first name go together.
    void SetName(int32_t value, const mw::core::CFixedString& name)
    {
        m_Argument2 = value;
        Copy(m_Name, name);
    }
    void SetTargetName(const mw::core::CFixedString& name) { Copy(m_TargetName, name); }
    void SetExtraName(const mw::core::CFixedString& name) { Copy(m_ExtraName, name); }
    void SetArgument1(int32_t value) { m_Argument1 = value; }
    // Back to the empty record: id 0, arguments 0, names empty, not valid.
    void Reset() { *this = CGameEvent(); }

    // This record as a filter against the event that happened: the ids are
    // equal, and every argument and name that both sides set (non-zero,
    // non-empty) is equal. What either side leaves unset matches anything;
    // the valid flags are not compared.
    bool Matches(const CGameEvent& other) const;

    int32_t GetId() const { return m_Id; }
    int32_t GetArgument1() const { return m_Argument1; }
    int32_t GetArgument2() const { return m_Argument2; }
    const mw::core::CFixedString88& GetName() const { return m_Name; }
    const mw::core::CFixedString88& GetTargetName() const { return m_TargetName; }
    const mw::core::CFixedString88& GetExtraName() const { return m_ExtraName; }
    bool IsValid() const { return m_Valid; }

private:
    // Narrow names of any capacity.
    static void Copy(mw::core::CFixedString88& to, const mw::core::CFixedString& from)
    {
        to.AssignN(static_cast<const char*>(from.RawChars()), from.Length());
    }

    // 0 none.
    int32_t m_Id = 0;
    // 1 marks an event that describes a click.
    int32_t m_Argument1 = 0;
    // A detail the setter chooses, written together with the first name.
    int32_t m_Argument2 = 0;
    // The subject, for instance a scene id.
    mw::core::CFixedString88 m_Name;
    // The object the event happens to.
    mw::core::CFixedString88 m_TargetName;
    mw::core::CFixedString88 m_ExtraName;
    // Set whenever an id is given.
    bool m_Valid = false;
};

// Ids of the events that scripts and the game name.
enum EGameEventId : int32_t
{
    GameEventNone = 0,
    GameEventNotebookClose = 2,
    GameEventTutorialStep1Skipped = 18,
    GameEventWait15Sec = 20,
    GameEventPotionBrewed = 21,
    GameEventTakeHintMana = 33,
    GameEventTutorialCompletedCorrectly = 34,
    GameEventTutorialEnded = 35,
    GameEventMinigameStarted = 36,
    // A reply chosen in a dialogue: subject the dialogue's unique id, target the reply id.
    GameEventDialogueReply = 37,
    // What every name outside the table gives.
    GameEventUnknownName = 38,
};

// The id of an event name (exact, case-sensitive); 38 for a name the game
// does not know.
int32_t EventIdFromName(std::string_view name);

} // namespace game
