#pragma once

#include <cstdint>
#include <string_view>

#include "core/FixedString.h"

namespace game
{

// Characters of a profile id, without its terminating zero.
constexpr int kProfileIdLength = 8;

// A profile id: 8 characters from "0"-"9" and "a"-"z", then a zero byte.
struct ProfileId
{
    char text[kProfileIdLength + 1] = {};
};

// Whether the text is a profile id as the game makes them. Only such ids
// become parts of file names: any other text (separators, "..") could point
// outside the saves folder.
bool IsValidProfileId(std::string_view text);

// A fresh id: each character a draw modulo 36, 0-9 giving "0"-"9" and 10-35
// "a"-"z". The draws come from a generator of this module seeded from the
// system's random source, so ids differ between runs whatever the process
// passed to srand.
ProfileId MakeProfileId();

// One slot of the profile table: a player's name, the ids that name the
// saved games, the player's settings and the two flags of the end of the
// main game.
class CProfile
{
public:
    // What the player sets in the options; volumes 0..100.
    struct Settings
    {
        uint16_t soundVolume = 70;
        uint16_t musicVolume = 70;
        uint16_t voiceVolume = 90;
        bool customCursors = true;
        // 0 easy, 1 hard, 2 not chosen yet.
        uint16_t difficulty = 2;
    };

    // Back to a fresh free slot: empty name and ids, default settings, flags clear.
    void Reset();

    // Reads a profile file (the format SaveProfile writes) into this slot: the
    // document's first element whatever its name; the name cut to 15
    // characters; numbers and flags that are absent keep the slot's values.
    // False when the file cannot be read or an id is not a valid profile id;
    // then only the name has changed. A `d` that does not match the ids
    // clears both end-of-game flags.
    bool LoadXml(const char16_t* path);
    // Copies a name of the same capacity (2-byte characters).
    void CopyFrom(const mw::core::CFixedString& name);

    Settings& GetSettings() { return m_Settings; }
    const Settings& GetSettings() const { return m_Settings; }

    // The integrity value written as `d`: the two flags, bound to the ids.
    int16_t EncodeIntegrity() const;
    // Sets both flags from an integrity value, or clears both when the value
    // does not belong to this slot's ids.
    void DecodeIntegrity(int16_t value);

    // At most 15 characters.
    mw::core::CFixedStringW<16> m_Name;
    // Names the saved game of the main game.
    ProfileId m_Uid;
    // Names the saved game of the bonus chapter.
    ProfileId m_CeUid;
    Settings m_Settings;
    // The main game has been played to its end.
    bool m_GameCompleted = false;
    // Set with m_GameCompleted; the main menu clears it after showing the
    // bonus chapter's unlocking.
    bool m_UnlockPending = false;
    // The slot holds no profile.
    bool m_Free = true;
};

} // namespace game
