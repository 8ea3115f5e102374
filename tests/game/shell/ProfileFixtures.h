#pragma once

// Small helpers of the profile and settings tests: wide paths and the text
// of profile files as a player's folder holds them.

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/TextHelpers.h"
#include "game/shell/Profile.h"
#include "tests/support/LogFile.h"

namespace game::test
{

inline std::u16string Wide(const std::filesystem::path& path)
{
    return mw::test::WidePath(path);
}

inline std::string Narrow(std::u16string_view text)
{
    return mw::core::WideToUtf8(text);
}

using mw::test::CLogFile;

// A profile file with the attributes given as they stand in the start tag.
inline std::string ProfileXml(const std::string& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profile " + attributes + " />\n";
}

// The attributes of a valid profile of the two ids, without `d`.
inline std::string ProfileAttributes(const std::string& uid, const std::string& ceUid, const std::string& name = "Ann")
{
    return "name=\"" + name + "\" uid=\"" + uid + "\" ce_uid=\"" + ceUid +
           "\" sound_vol=\"10\" music_vol=\"20\" voice_vol=\"30\" custom_cursors=\"false\" difficulty=\"1\"";
}

// Every field of a loaded profile against the one expected.
inline void ExpectSameProfile(const CProfile& read, const CProfile& expected)
{
    EXPECT_EQ(Narrow(read.m_Name.view()), Narrow(expected.m_Name.view()));
    EXPECT_STREQ(read.m_Uid.text, expected.m_Uid.text);
    EXPECT_STREQ(read.m_CeUid.text, expected.m_CeUid.text);
    const CProfile::Settings& a = read.GetSettings();
    const CProfile::Settings& b = expected.GetSettings();
    EXPECT_EQ(a.soundVolume, b.soundVolume);
    EXPECT_EQ(a.musicVolume, b.musicVolume);
    EXPECT_EQ(a.voiceVolume, b.voiceVolume);
    EXPECT_EQ(a.customCursors, b.customCursors);
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(read.m_GameCompleted, expected.m_GameCompleted);
    EXPECT_EQ(read.m_UnlockPending, expected.m_UnlockPending);
}

} // namespace game::test
