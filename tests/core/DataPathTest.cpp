/*
 * Runs IsBareFileName over a table of names and checks which ones may stand as a single file name
 * inside a folder.
 */
#include "core/DataPath.h"

#include <string>

#include <gtest/gtest.h>

namespace
{

using mw::core::IsBareFileName;

TEST(DataPath, BareFileNamesRefuseWhatCouldLeaveTheFolder)
{
    struct Case
    {
        std::u16string name;
        bool bare;
    };
    // The name with an embedded zero is given its length of 8, since a plain literal would end at
    // "nul". Device names are refused in either case and with an extension, while "COM0" and
    // "CONSOLE" pass. The last two rows sit on both sides of the length limit.
    const Case cases[] = {
        {u"Mill at dusk", true},
        {u"concept.v2", true},
        {u"Zauber für Bräu", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"..hidden", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"/etc/passwd", false},
        {u"C:evil", false},
        {u"line\nbreak", false},
        {std::u16string(u"nul\0byte", 8), false},
        {u"tab\there", false},
        {u"del\x7f", false},
        {u"CON", false},
        {u"nul.png", false},
        {u"Com3", false},
        {u"LPT9.txt", false},
        {u"COM0", true},
        {u"CONSOLE", true},
        {std::u16string(mw::core::kMaxBareFileNameLength, u'a'), true},
        {std::u16string(mw::core::kMaxBareFileNameLength + 1, u'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBareFileName(c.name), c.bare) << std::string(c.name.begin(), c.name.end());
}

} // namespace
