// The description line and the speech bubbles: the panel's layout for
// short and tall texts, its eased slide in and away, the cross-fade of a new
// text, long texts cut to the capacity; the bubble's duration, layout on both
// sides and scales, and its click rules; the text line's routing of clicks
// between the two; and the panel drawn where it stands, read back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DeclarationRegistry.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "game/hud/TextLine.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/FontManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "sound/AudioManager.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/FontFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CPointF;
using game::CSlidingTextPanel;

// A panel background of 600 x 120 (green), the bubble's body (300 x 80) and
// arrow (30 x 40), the font "font20_replica" (every character and the space
// 10 wide, lines 20 high and 25 apart) and the strings 398 ("ABCDEFGHIJ")
// and 447 (20 characters).
struct CLineData
{
    CLineData()
    {
        mw::core::SetMessageBoxesSuppressed(true);
        ready = DeclareSurfaces(dir.Path(), {{"windows_window_replica", 600, 120, 0xFF00FF00},
                                             {"windows_bubblehelp", 300, 80, 0xFF0000FF},
                                             {"windows_bubblehelp_arrow", 30, 40, 0xFFFF0000},
                                             {"face", 256, 256}});
        dir.Write("fonts/replica.xml", WriteFontXml(MeasuringFont()));
        const std::string fonts = "<?xml version=\"1.0\"?>\n<fonts><font id=\"font20_replica\" image=\"face\" "
                                  "file=\"fonts/replica.xml\"/></fonts>\n";
        registry.LoadXml(fonts.data(), fonts.size(), nullptr);
        mw::core::CFontManager::GetInstance().LoadGroup(registry, nullptr);
        const std::string strings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings><s id='398'>ABCDEFGHIJ</s>"
                                    "<s id='447'>ABCDEFGHIJKLMNOPQRST</s></strings>\n";
        ready = ready && mw::core::CStringTable::GetInstance().BuildFromXml(strings.data(), strings.size()) &&
                mw::core::CFontManager::GetInstance().FindFont("font20_replica") != nullptr;
    }

    CTempDir dir;
    CWorkingDir here{dir.Path()};
    mw::core::CDeclarationRegistry registry;
    bool ready = false;
};

CLineData& Data()
{
    static CLineData s_Data;
    return s_Data;
}

// Twelve words of 90 units and a space each: four to a line of the panel's
// 485-unit text box, three lines.
std::u16string TallText()
{
    std::u16string text;
    for (int i = 0; i < 12; ++i)
        text += i ? u" ABCDEFGHI" : u"ABCDEFGHI";
    return text;
}

class DescriptionLine : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Data().ready); }

    // Frames of ms until the panel stops; the steps it moved.
    static std::vector<float> SlideSteps(CSlidingTextPanel& panel, uint32_t ms)
    {
        std::vector<float> steps;
        for (int guard = 0; guard < 1000 && panel.IsSliding(); ++guard)
        {
            const float before = panel.GetCurrentY();
            panel.Update(ms);
            steps.push_back(std::fabs(panel.GetCurrentY() - before));
        }
        return steps;
    }

    // The description line's panel on the side, at 1920x1080, holding the text.
    static void SetUpPanel(CSlidingTextPanel& panel, int32_t side, std::u16string_view text)
    {
        panel.SetBackground("windows_window_replica");
        panel.SetFont("font20_replica", 60, 60, 17, 52);
        panel.SetSide(side);
        panel.Resize(1920, 1080, 1.0f);
        panel.SetText(text);
    }
    static std::u16string Repeat(char16_t c, size_t count) { return std::u16string(count, c); }
};

TEST_F(DescriptionLine, PanelHangsAShortTextFromTheTopAndGrowsForATallOne)
{
    struct Case
    {
        const char* what;
        int32_t side;
        bool tall;
        int32_t width, height;
        // x, target y, height, text height.
        int32_t x, y, panelHeight, textHeight;
    };
    // One line: 25 + 17 + 52 = 94 of the background's 120. Three lines: 75 + 69 = 144.
    const Case cases[] = {
        {"short, top", 0, false, 1920, 1080, 660, 94 - 120, 120, 51},
        {"short, bottom", 1, false, 1920, 1080, 660, 1080 - 94, 120, 51},
        {"tall, top", 0, true, 1920, 1080, 660, 0, 144, 75},
        {"tall, bottom", 1, true, 1920, 1080, 660, 1080 - 144, 144, 75},
        {"short, 1440p", 0, false, 2560, 1440, 660, -26, 120, 51},
        // 3440 / (4 / 3) = 2580 design units wide.
        {"short, wide", 0, false, 3440, 1440, 990, -26, 120, 51},
        {"short, 5:4", 0, false, 1280, 1024, int32_t(unsigned(1280 / (1024 / 1080.0f)) - 600) / 2, -26, 120, 51},
    };
    for (const Case& c : cases)
    {
        CSlidingTextPanel panel;
        panel.SetBackground("windows_window_replica");
        panel.SetFont("font20_replica", 60, 60, 17, 52);
        panel.SetSide(c.side);
        panel.Resize(c.width, c.height, float(c.height) / 1080.0f);
        panel.SetText(c.tall ? TallText() : u"ABCDEFGHIJ");
        EXPECT_EQ(panel.GetRect().X, float(c.x)) << c.what;
        EXPECT_EQ(panel.GetTargetY(), c.y) << c.what;
        EXPECT_EQ(panel.GetRect().Height, float(c.panelHeight)) << c.what;
        const mw::graphics::RectF text = panel.GetTextRect();
        EXPECT_EQ(text.X, float(c.x + 60)) << c.what;
        EXPECT_EQ(text.Y, float(c.y + 17)) << c.what;
        EXPECT_EQ(text.Width, 485.0f) << c.what;
        EXPECT_EQ(text.Height, float(c.textHeight)) << c.what;
        EXPECT_TRUE(panel.IsShown());
        // It starts from its hidden place.
        EXPECT_EQ(panel.GetCurrentY(), c.side == 0 ? -float(c.panelHeight) : 1080.0f) << c.what;
    }
}

TEST_F(DescriptionLine, PanelSlidesInAndAwayWithinTheSpeedLimitsAndIsClearedWhenGone)
{
    CSlidingTextPanel panel;
    SetUpPanel(panel, 0, u"ABCDEFGHIJ");
    // From -120 to -26: sin(1) x 94 / 200 per ms is above the top speed at first, below the least at the end.
    for (uint32_t ms : {16u, 50u})
    {
        if (!panel.IsShown())
            panel.SetText(u"ABCDEFGHIJ");
        const std::vector<float> steps = SlideSteps(panel, ms);
        ASSERT_GE(steps.size(), 2u);
        for (size_t i = 0; i + 1 < steps.size(); ++i)
        {
            EXPECT_GE(steps[i], 0.1f * float(ms) - 1e-3f) << ms << " step " << i;
            EXPECT_LE(steps[i], 0.3f * float(ms) + 1e-3f) << ms << " step " << i;
        }
        EXPECT_NEAR(steps.front(), 0.3f * float(ms), 1e-3f);
        EXPECT_NEAR(steps[steps.size() - 2], 0.1f * float(ms), 1e-3f);
        EXPECT_EQ(panel.GetCurrentY(), -26.0f);
        EXPECT_EQ(panel.GetCurrentTextY(), -9.0f);
        // Away: up to -120, then hidden with the text cleared.
        panel.SlideAway();
        EXPECT_EQ(panel.GetTargetY(), -120);
        SlideSteps(panel, ms);
        EXPECT_FALSE(panel.IsShown());
        EXPECT_EQ(panel.GetText().Length(), 0);
    }

    // A bottom panel kept 60 above the edge leaves to 1020 and is hidden there.
    CSlidingTextPanel bottom;
    bottom.SetBackground("windows_window_replica");
    bottom.SetFont("font20_replica", 60, 60, 17, 52);
    bottom.SetBottomOffset(60.0f);
    bottom.SetSide(1);
    bottom.Resize(1920, 1080, 1.0f);
    bottom.SetText(u"ABCDEFGHIJ");
    EXPECT_EQ(bottom.GetCurrentY(), 1020.0f);
    EXPECT_EQ(bottom.GetTargetY(), 986);
    SlideSteps(bottom, 16);
    EXPECT_EQ(bottom.GetCurrentY(), 986.0f);
    bottom.SlideAway();
    EXPECT_EQ(bottom.GetTargetY(), 1020);
    SlideSteps(bottom, 16);
    EXPECT_FALSE(bottom.IsShown());
}

TEST_F(DescriptionLine, ANewTextWhileShownCrossFadesInPlace)
{
    CSlidingTextPanel panel;
    SetUpPanel(panel, 0, u"ABCDEFGHIJ");
    EXPECT_EQ(panel.GetFader().GetState(), game::CFader::Shown);
    SlideSteps(panel, 16);

    panel.SetText(u"KLMNOPQRST");
    EXPECT_FALSE(panel.IsSliding());
    EXPECT_EQ(panel.GetFader().GetState(), game::CFader::FadingOut);
    EXPECT_EQ(panel.GetText().view(), u"KLMNOPQRST");
    panel.Update(100);
    EXPECT_EQ(panel.GetFader().GetState(), game::CFader::FadingOut);
    panel.Update(50);
    EXPECT_EQ(panel.GetFader().GetState(), game::CFader::FadingIn);
    EXPECT_EQ(panel.GetFader().GetFadeTime(), 400);
    panel.Update(400);
    EXPECT_EQ(panel.GetFader().GetState(), game::CFader::Shown);
    EXPECT_FALSE(panel.IsSliding());
}

TEST_F(DescriptionLine, LongTextsAreCutToTheCapacity)
{
    mw::test::CLogCapture log;
    game::CTextLine line;
    line.Resize(1920, 1080, 1.0f);
    const std::u16string longText = Repeat(u'A', 2000);
    line.SetWideText(longText);
    EXPECT_EQ(line.GetPanel().GetText().Length(), 511);
    EXPECT_EQ(line.GetText(), Repeat(u'A', 511));
    line.ShowVoiceoverText(longText, 0, 0, 0, 0);
    EXPECT_EQ(line.GetBubble().GetText().Length(), 511);
    EXPECT_EQ(line.GetBubble().GetDuration(), 50 * 511);
    EXPECT_EQ(line.GetText().size(), 511u);
}

class SpeechBubbles : public DescriptionLine
{
protected:
    SpeechBubbles() : m_Views(m_Time.Manager(), mw::sound::CAudioManager::GetInstance()) {}

    CManualClipTime m_Time;
    // Its main view shows no scene: scene points are screen points.
    game::CSceneViewManager m_Views;
};

TEST_F(SpeechBubbles, LastFiftyMillisecondsACharacterOrTheMinimum)
{
    const struct
    {
        int32_t minimumMs, durationMs;
    } cases[] = {{500, 1000}, {3000, 3000}, {0, 1000}};
    for (const auto& c : cases)
    {
        game::CSpeechBubble bubble;
        bubble.Show(Repeat(u'B', 20), 0, 0, 0, c.minimumMs);
        EXPECT_EQ(bubble.GetDuration(), c.durationMs);
        for (int32_t t = 0; t < c.durationMs; t += 100)
            bubble.Update(100);
        EXPECT_TRUE(bubble.IsShown()) << c.minimumMs;
        EXPECT_EQ(bubble.GetAge(), c.durationMs);
        bubble.Update(100);
        EXPECT_FALSE(bubble.IsShown()) << c.minimumMs;
        EXPECT_EQ(bubble.GetAge(), -1);
        EXPECT_EQ(bubble.GetDuration(), 0);
        EXPECT_EQ(bubble.GetText().Length(), 0);
    }
}

TEST_F(SpeechBubbles, LieBesideTheAnchorOnTheSideAskedOnEveryScale)
{
    struct Case
    {
        const char* what;
        int32_t direction;
        float scale;
        game::CIntRect arrow, text, bubble;
    };
    // The anchor (500, 600); the text box 220 wide, 66 high (the body's 80 less 14); the arrow 30 x 40.
    const Case cases[] = {
        {"left", 0, 1.0f, {470, 600, 30, 40}, {257, 445, 220, 66}, {217, 438, 300, 80}},
        {"right", 1, 1.0f, {500, 600, 30, 40}, {523, 445, 220, 66}, {483, 438, 300, 80}},
        {"left at 2160p", 0, 2.0f, {440, 600, 60, 80}, {7, 105, 220, 66}, {-33, 98, 300, 80}},
        {"right at 2160p", 1, 2.0f, {500, 600, 60, 80}, {273, 105, 220, 66}, {233, 98, 300, 80}},
    };
    for (const Case& c : cases)
    {
        game::CSpeechBubble bubble;
        bubble.Init(&m_Views);
        bubble.SetSurfaces("windows_bubblehelp", "windows_bubblehelp_arrow");
        bubble.SetFont("font20_replica", 40, 40, 7, 7);
        bubble.Resize(int32_t(1920 * c.scale), int32_t(1080 * c.scale), c.scale);
        bubble.Show(u"ABCDEFGHIJKLMNOPQRST", 500, 600, c.direction, 0);
        const auto same = [](const game::CIntRect& a, const game::CIntRect& b) {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        };
        const auto show = [](const game::CIntRect& r) {
            return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                   std::to_string(r.height);
        };
        EXPECT_TRUE(same(bubble.GetArrowRect(), c.arrow)) << c.what << " arrow " << show(bubble.GetArrowRect());
        EXPECT_TRUE(same(bubble.GetTextRect(), c.text)) << c.what << " text " << show(bubble.GetTextRect());
        EXPECT_TRUE(same(bubble.GetBubbleRect(), c.bubble)) << c.what << " bubble " << show(bubble.GetBubbleRect());
        // The screen point is taken into design units for the test.
        const CPointF inside{float(c.bubble.x + 1) * c.scale, float(c.bubble.y + 1) * c.scale};
        const CPointF past{float(c.bubble.x + c.bubble.width) * c.scale, inside.y};
        EXPECT_TRUE(bubble.HitTest(inside)) << c.what;
        EXPECT_FALSE(bubble.HitTest(past)) << c.what;
    }
    // The anchor goes through the top view: a 960 x 540 scene stretched over the
    // screen puts scene point (250, 300) where the cases above had (500, 600).
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SizedScene("small", 960, 540, {0, 0, 960, 540})});
    ASSERT_TRUE(quest);
    qe::CSceneView& view = m_Views.GetMainView();
    view.SetFitMode(qe::CSceneView::FitStretch);
    view.SetViewSize(1920, 1080);
    view.SetScene(quest->GetScene(0));
    game::CSpeechBubble mapped;
    mapped.Init(&m_Views);
    mapped.SetSurfaces("windows_bubblehelp", "windows_bubblehelp_arrow");
    mapped.SetFont("font20_replica", 40, 40, 7, 7);
    mapped.Show(u"ABCDEFGHIJKLMNOPQRST", 250, 300, 0, 0);
    EXPECT_EQ(mapped.GetArrowRect().x, 470);
    EXPECT_EQ(mapped.GetArrowRect().y, 600);
    EXPECT_EQ(mapped.GetBubbleRect().x, 217);
    view.SetScene(nullptr);

    // An anchor far off the scene is held in range.
    mapped.Show(u"ABC", 2147483647, -2147483647 - 1, 1, 0);
    EXPECT_EQ(mapped.GetArrowRect().x, 1000000000);
    EXPECT_EQ(mapped.GetArrowRect().y, -1000000000);

    // A text taller than the body grows the bubble: 14 words, two to a line of 220 units.
    game::CSpeechBubble tall;
    tall.Init(&m_Views);
    tall.SetSurfaces("windows_bubblehelp", "windows_bubblehelp_arrow");
    tall.SetFont("font20_replica", 40, 40, 7, 7);
    tall.Show(TallText() + u" ABCDEFGHI ABCDEFGHI", 500, 600, 0, 0);
    EXPECT_EQ(tall.GetTextRect().height, 6 * 25 + 20);
    EXPECT_EQ(tall.GetBubbleRect().height, 6 * 25 + 20 + 14);
}

TEST_F(SpeechBubbles, TheLineRoutesClicksToTheBubbleOrThePanel)
{
    game::CTextLine line;
    line.Init(&m_Views);
    line.Resize(1920, 1080, 1.0f);
    int hidden = 0;
    line.SetHighlightHider([&] { ++hidden; });

    // No bubble yet: a bubble-mode click is not taken.
    line.ShowBubble(447, 500, 600, 0, 2000);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(line.IsBubbleMode());
    EXPECT_EQ(line.GetText(), u"ABCDEFGHIJKLMNOPQRST");
    const CPointF onBubble{300, 450};
    EXPECT_TRUE(line.OnMouseMove(onBubble));
    EXPECT_FALSE(line.OnMouseMove({10, 10}));
    EXPECT_FALSE(line.OnMouseUp(onBubble));
    for (int i = 0; i < 8; ++i)
        line.Update(100);
    // 800 ms: swallowed, the bubble stays; 1200 ms: taken and ended.
    EXPECT_TRUE(line.OnClick({10, 10}));
    EXPECT_TRUE(line.GetBubble().IsShown());
    for (int i = 0; i < 4; ++i)
        line.Update(100);
    EXPECT_TRUE(line.OnClick({10, 10}));
    EXPECT_FALSE(line.GetBubble().IsShown());
    EXPECT_FALSE(line.OnClick({10, 10}));
    EXPECT_FALSE(line.OnMouseMove(onBubble));

    // The panel: a click over it is taken; one elsewhere sends it away and goes on.
    line.SetText(398);
    EXPECT_FALSE(line.IsBubbleMode());
    EXPECT_EQ(line.GetText(), u"ABCDEFGHIJ");
    for (int i = 0; i < 100 && line.GetPanel().IsSliding(); ++i)
        line.Update(16);
    const CPointF onPanel{960, 40};
    EXPECT_TRUE(line.OnMouseMove(onPanel));
    EXPECT_TRUE(line.OnMouseUp(onPanel));
    EXPECT_TRUE(line.OnClick(onPanel));
    EXPECT_FALSE(line.GetPanel().IsSliding());
    EXPECT_FALSE(line.OnMouseUp({960, 500}));
    EXPECT_FALSE(line.OnClick({960, 500}));
    EXPECT_TRUE(line.GetPanel().IsSliding());
    EXPECT_EQ(line.GetPanel().GetTargetY(), -120);

    // Hide ends a bubble at once.
    line.ShowVoiceoverText(u"ABC", 500, 600, 1, 5000);
    line.Hide();
    EXPECT_FALSE(line.GetBubble().IsShown());
    EXPECT_EQ(hidden, 2);
}

TEST_F(SpeechBubbles, AreDrawnWhereTheyLieAndThePanelWhereItHangs)
{
    // The design screen drawn into a window a tenth of its size.
    CRendererWindow window(192, 108, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    mw::graphics::CRenderer& renderer = window.Renderer();
    game::CTextLine line;
    line.Init(&m_Views);
    line.Resize(1920, 1080, 1.0f);
    auto draw = [&] {
        EXPECT_TRUE(renderer.BeginFrame());
        line.Render(renderer);
        std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    auto near = [&](const std::vector<uint32_t>& pixels, unsigned x, unsigned y, uint32_t rgb) {
        return RgbNear(window.At(pixels, x, y), rgb, 12);
    };

    // The panel from x 660 to 1260 and y -26 to 94.
    line.SetText(398);
    for (int i = 0; i < 100 && line.GetPanel().IsSliding(); ++i)
        line.Update(16);
    std::vector<uint32_t> pixels = draw();
    EXPECT_TRUE(near(pixels, 68, 1, 0x00FF00));
    EXPECT_TRUE(near(pixels, 125, 8, 0x00FF00));
    EXPECT_FALSE(near(pixels, 68, 10, 0x00FF00));
    EXPECT_FALSE(near(pixels, 64, 1, 0x00FF00));

    // The bubble on the left of (500, 600): body 217 to 517 by 438 to 518, the
    // arrow rising from the anchor to 560 on its left.
    line.ShowBubble(447, 500, 600, 0, 0);
    pixels = draw();
    EXPECT_TRUE(near(pixels, 30, 48, 0x0000FF));
    EXPECT_TRUE(near(pixels, 48, 57, 0xFF0000));
    EXPECT_FALSE(near(pixels, 48, 61, 0xFF0000));
    EXPECT_FALSE(near(pixels, 68, 1, 0x00FF00));
}

} // namespace
