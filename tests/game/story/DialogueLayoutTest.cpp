// The height of a dialogue's bubble: lines counted word by word against the
// bubble's text width, at the font's line step, plus the inset; a word wider
// than the bubble takes a line of its own and never hangs the count.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/story/Dialogue.h"
#include "graphics/Font.h"
#include "core/DeclarationRegistry.h"
#include "graphics/FontManager.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{
namespace
{

class DialogueLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Before = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(MW_SOURCE_DIR) / "data");
        static mw::test::CRendererWindow* screen = new mw::test::CRendererWindow(640, 360, 640, 360);
        ASSERT_TRUE(screen->Ready());
        static const bool resources = mw::test::LoadDemoResources();
        ASSERT_TRUE(resources);
        mw::core::CDeclarationRegistry fonts;
        fonts.Load("properties/fonts.xml", nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(fonts, nullptr);
        m_Font = mw::core::CFontManager::GetInstance().FindFont("font20_replica");
        ASSERT_NE(m_Font, nullptr);
    }
    void TearDown() override { std::filesystem::current_path(m_Before); }

    float Step() const
    {
        return float(m_Font->GetPixHeight() - m_Font->GetPaddingTop() - m_Font->GetPaddingBottom() -
                     m_Font->GetBaseline() + m_Font->GetLineGap());
    }
    unsigned Width(std::u16string_view text) const { return m_Font->GetTextWidth(text); }

    std::filesystem::path m_Before;
    mw::graphics::CFont* m_Font = nullptr;
};

TEST_F(DialogueLayoutTest, CountsWrappedLinesAndGivesAnOverlongWordALineOfItsOwn)
{
    ASSERT_GT(Step(), 0.0f);
    const std::u16string word = u"lantern";
    const std::u16string two = u"lantern lantern";
    // A text width that holds exactly one word, or both.
    const int32_t one = int32_t(Width(word)) + 60;
    const int32_t both = int32_t(Width(two)) + 60;
    const struct
    {
        const char* what;
        std::u16string text;
        int32_t bubble;
        int32_t lines;
    } cases[] = {
        {"an empty text is one line", u"", 400, 1},
        {"a text that fits", two, both, 1},
        {"the second word wraps and, being the last, counts two", two, one, 3},
        {"three words, one a line", u"lantern lantern lantern", one, 4},
        // Speakers closer than two arrows and the inset: no word fits.
        {"a bubble of no width", u"oil and a match", 0, 4},
        {"a negative bubble", u"oil", -500, 1},
        {"an overlong word amid short ones", u"a " + std::u16string(200, u'w') + u" b", 200, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(CDialogue::MeasureText(m_Font, c.text, c.bubble), float(c.lines) * Step() + 60.0f);
    }
    // Without a font the bubble keeps only its inset.
    EXPECT_FLOAT_EQ(CDialogue::MeasureText(nullptr, two, 400), 60.0f);
}

} // namespace
} // namespace game::test
