// The blur through the real shader on an offscreen GL device, read back as
// pixels: a sharp edge becomes a ramp at full strength with the live view
// left undrawn, the strengths in between mix the two, a strength of 0 lets
// the next blur capture anew, another view of another size gets targets of
// its size, the darkened picture without a shader, the miniscene margins,
// and the demo's yard blurring fully in 500 ms behind the lantern niche.

#include "game/story/BlurEffect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/Renderer.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "sound/AudioManager.h"
#include "tests/game/shell/SceneViewFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/DemoResources.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using mw::core::CFixedString88;
using mw::test::CRendererWindow;
using mw::test::CWorkingDir;

std::filesystem::path DataDir()
{
    return std::filesystem::path(MW_SOURCE_DIR) / "data";
}

// A view that draws its left half in one grey and its right half in another,
// counting its draws.
class CEdgeView : public qe::CSceneView
{
public:
    CEdgeView(int width, int height, int16_t left, int16_t right) : m_Left(left), m_Right(right)
    {
        SetViewSize(width, height);
    }
    void Draw(mw::graphics::CRenderer& renderer) override
    {
        ++draws;
        const float w = float(GetViewWidth()), h = float(GetViewHeight()), m = w / 2;
        const mw::core::CPointF left[4] = {{0, 0}, {m, 0}, {m, h}, {0, h}};
        const mw::core::CPointF right[4] = {{m, 0}, {w, 0}, {w, h}, {m, h}};
        renderer.FillQuad(left, {m_Left, m_Left, m_Left, 255});
        renderer.FillQuad(right, {m_Right, m_Right, m_Right, 255});
    }
    void SetShades(int16_t left, int16_t right)
    {
        m_Left = left;
        m_Right = right;
    }

    int draws = 0;

private:
    int16_t m_Left;
    int16_t m_Right;
};

class BlurEffectTest : public ::testing::Test
{
protected:
    // A 960x540 virtual screen in a window of the same size.
    BlurEffectTest() : m_Cwd(DataDir()), m_Window(960, 540, 960, 540) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_Window.Ready());
        mw::test::WireShaders(m_Window.Renderer());
    }

    // One frame of the blur at the strength; the middle row's red channel.
    std::vector<int> Frame(game::CBlurEffect& blur, qe::CSceneView& view, int strength, bool miniscene = false)
    {
        mw::graphics::CRenderer& renderer = m_Window.Renderer();
        EXPECT_TRUE(renderer.BeginFrame());
        if (miniscene)
            blur.RenderMiniscene(renderer, view, strength);
        else
            blur.Render(renderer, view, strength);
        const std::vector<uint32_t> pixels = m_Window.ReadPixels();
        renderer.EndFrame();
        std::vector<int> row;
        for (unsigned x = 0; x < 960 && !pixels.empty(); ++x)
            row.push_back(int((m_Window.At(pixels, x, 270) >> 16) & 0xFF));
        return row;
    }
    // Pixels of the row strictly between the two shades.
    static int Between(const std::vector<int>& row, int low, int high)
    {
        int count = 0;
        for (int v : row)
            count += v > low + 2 && v < high - 2;
        return count;
    }

    CWorkingDir m_Cwd;
    CRendererWindow m_Window;
};

TEST_F(BlurEffectTest, FullStrengthDrawsOnlyTheSoftenedPictureAndTheStrengthsBetweenMixIt)
{
    game::CBlurEffect blur;
    ASSERT_TRUE(blur.IsShaderUsable());
    CEdgeView view(960, 540, 0, 255);

    const std::vector<int> sharp = Frame(blur, view, 0);
    ASSERT_EQ(sharp.size(), 960u);
    EXPECT_EQ(Between(sharp, 0, 255), 0) << "strength 0 draws the view as it is";
    EXPECT_FALSE(blur.IsCaptured());
    EXPECT_EQ(blur.GetFullTarget().GetWidth(), 960);
    EXPECT_EQ(blur.GetHalfTarget().GetWidth(), 480);
    EXPECT_EQ(blur.GetHalfTarget().GetHeight(), 270);

    const std::vector<int> soft = Frame(blur, view, 255);
    EXPECT_TRUE(blur.IsCaptured());
    EXPECT_GE(Between(soft, 0, 255), 6) << "the edge becomes a ramp";
    EXPECT_LE(Between(soft, 0, 255), 24) << "only near the edge";
    EXPECT_LE(soft[300], 2);
    EXPECT_GE(soft[660], 253);
    for (size_t x = 1; x < soft.size(); ++x)
        ASSERT_GE(soft[x] + 1, soft[x - 1]) << "rising across the edge at " << x;

    // Captured once: later frames at full strength draw the view no more.
    const int draws = view.draws;
    EXPECT_EQ(Frame(blur, view, 255), soft);
    EXPECT_EQ(view.draws, draws);

    // Half strength: the live view shows through the blurred picture, so the
    // ramp keeps its width but stays nearer the sharp edge's two sides.
    const std::vector<int> half = Frame(blur, view, 128);
    EXPECT_EQ(view.draws, draws + 1);
    for (int x : {470, 475, 485, 490})
    {
        SCOPED_TRACE(x);
        EXPECT_NEAR(half[size_t(x)], (sharp[size_t(x)] * 127 + soft[size_t(x)] * 128) / 255, 3);
    }
}

TEST_F(BlurEffectTest, AStrengthOfZeroLetsTheNextBlurCaptureTheViewAnew)
{
    game::CBlurEffect blur;
    ASSERT_TRUE(blur.IsShaderUsable());
    CEdgeView view(960, 540, 0, 255);
    Frame(blur, view, 255);

    // The picture is a still: a change of the view does not show through it.
    view.SetShades(255, 0);
    const std::vector<int> still = Frame(blur, view, 255);
    EXPECT_LE(still[100], 2);
    EXPECT_GE(still[860], 253);

    Frame(blur, view, 0);
    const std::vector<int> fresh = Frame(blur, view, 255);
    EXPECT_GE(fresh[100], 253);
    EXPECT_LE(fresh[860], 2);
}

TEST_F(BlurEffectTest, AnotherViewIsCapturedAtOnceIntoTargetsOfItsSize)
{
    game::CBlurEffect blur;
    CEdgeView wide(960, 540, 0, 255);
    CEdgeView narrow(480, 540, 255, 255);
    Frame(blur, wide, 255);
    ASSERT_EQ(blur.GetFullTarget().GetWidth(), 960);

    const std::vector<int> row = Frame(blur, narrow, 255);
    EXPECT_EQ(blur.GetFullTarget().GetWidth(), 480);
    EXPECT_EQ(blur.GetHalfTarget().GetWidth(), 240);
    EXPECT_TRUE(blur.IsCaptured());
    EXPECT_GE(row[100], 253) << "the new view's picture, not the old one's";
    EXPECT_LE(row[700], 2) << "nothing drawn beyond the narrow view";
}

TEST_F(BlurEffectTest, WithoutItsShaderTheCapturedPictureIsDrawnDarkened)
{
    game::CBlurEffect blur;
    EXPECT_FALSE(blur.LoadShader(CFixedString88("properties/shaders/missing.txt")));
    EXPECT_FALSE(blur.IsShaderUsable());
    CEdgeView view(960, 540, 0, 255);

    const struct
    {
        int strength;
        int white;
    } cases[] = {{0, 255}, {255, 79}, {128, 255 - 128 * 176 / 255}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.strength);
        const std::vector<int> row = Frame(blur, view, c.strength);
        EXPECT_NEAR(row[700], c.white, 1);
        EXPECT_LE(row[200], 1);
        EXPECT_EQ(Between(row, 0, c.white), 0) << "darkened, not blurred";
    }
    EXPECT_EQ(blur.GetHalfTarget().GetTexture(), nullptr) << "no half target without the shader";
}

TEST_F(BlurEffectTest, FullScreenMiniscenesLoseAMarginOnEachSide)
{
    qe::CQuestDatabase database;
    auto quest = mw::test::BuildQuest(
        database, {mw::test::SizedScene("ms_full", 1920, 1080, {0, 0, 1920, 1080}, qe::SceneFlagMiniscene),
                   mw::test::SizedScene("ms_small", 1000, 700, {0, 0, 1000, 700}, qe::SceneFlagMiniscene)});
    ASSERT_TRUE(quest);
    game::CBlurEffect blur;
    const struct
    {
        const char* scene;
        int32_t kind;
        uint32_t margin;
    } cases[] = {{"ms_full", game::CMinisceneView::KindMaxiscene, 120},
                 {"ms_small", game::CMinisceneView::KindMiniscene, 0}};
    // One view per scene: the blur follows a view's size when the view changes.
    game::CMinisceneView views[2];
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.scene);
        game::CMinisceneView& view = views[i];
        view.SetScreen(960, 540, 0.5f);
        view.SetScene(quest->FindScene(CFixedString88(c.scene)));
        ASSERT_EQ(view.GetLayoutKind(), c.kind);
        Frame(blur, view, 255, true);
        // 240 units of a 1080-line screen: 120 of this 540-line one.
        EXPECT_EQ(blur.GetMargin(), c.margin);
        EXPECT_EQ(blur.GetFullTarget().GetWidth(), view.GetViewWidth() - 2 * int(c.margin));
        EXPECT_EQ(blur.GetMarginOffset(m_Window.Renderer()), float(c.margin));
        view.SetScene(nullptr);
    }
}

// A full-screen miniscene that paints all of its screen white.
class CWhiteMiniscene : public game::CMinisceneView
{
public:
    void Draw(mw::graphics::CRenderer& renderer) override
    {
        const mw::core::CPointF all[4] = {{0, 0}, {960, 0}, {960, 540}, {0, 540}};
        renderer.FillQuad(all, {255, 255, 255, 255});
    }
};

TEST_F(BlurEffectTest, AMiniscenesPictureIsDrawnWhereItWasTakenBlurredOrDarkened)
{
    qe::CQuestDatabase database;
    auto quest = mw::test::BuildQuest(
        database, {mw::test::SizedScene("ms_full", 1920, 1080, {0, 0, 1920, 1080}, qe::SceneFlagMiniscene)});
    ASSERT_TRUE(quest);
    CWhiteMiniscene view;
    view.SetScreen(960, 540, 0.5f);
    view.SetScene(quest->FindScene(CFixedString88("ms_full")));
    ASSERT_EQ(view.GetLayoutKind(), game::CMinisceneView::KindMaxiscene);
    for (bool shader : {true, false})
    {
        SCOPED_TRACE(shader ? "blurred" : "darkened");
        game::CBlurEffect blur;
        if (!shader)
            blur.LoadShader(CFixedString88("properties/shaders/missing.txt"));
        const std::vector<int> row = Frame(blur, view, 255, true);
        // The picture spans the screen less 120 units on each side.
        EXPECT_LE(row[60], 2);
        EXPECT_LE(row[900], 2);
        EXPECT_NEAR(row[480], shader ? 255 : 79, 2);
        EXPECT_NEAR(row[200], shader ? 255 : 79, 2);
        EXPECT_NEAR(row[760], shader ? 255 : 79, 2);
    }
    view.SetScene(nullptr);
}

// The demo's yard behind its lantern niche, drawn by the scene views at
// 1080p: the blur rises with the clock and is full after 500 ms.
TEST(BlurTimeline, TheYardBehindTheNicheIsFullyBlurredAfter500Ms)
{
    CWorkingDir cwd(DataDir());
    CRendererWindow window(1920, 1080, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    mw::test::WireShaders(window.Renderer());
    mw::test::CManualVideoTime videoTime;
    ASSERT_TRUE(mw::test::LoadDemoResources());
    qe::CQuestDatabase database;
    database.Load();
    auto level = database.CreateQuest(CFixedString88("Level1"), nullptr, nullptr);
    ASSERT_TRUE(level && level->GetPlaceholderScene());
    double clockMs = 1000;
    mw::core::CTimeManager time([&clockMs] { return clockMs; });
    time.Update();
    mw::test::CRecordingHost host;
    game::CSceneViewManager views(time, mw::sound::CAudioManager::GetInstance());
    views.SetGameWindow(&host);
    views.SetQuest(level.get());
    views.Layout(1920, 1080, 1.0f);
    views.OpenScene(*level->GetPlaceholderScene(), false);
    mw::graphics::CRenderer& renderer = window.Renderer();
    auto frame = [&](int ms) {
        clockMs += ms;
        time.Update();
        videoTime.Step(ms);
        views.Update(ms);
        EXPECT_TRUE(renderer.BeginFrame());
        views.Render(renderer);
        std::vector<uint32_t> drawn = window.ReadPixels();
        renderer.EndFrame();
        return drawn;
    };
    // The yard's detail above the niche (which spans rows 165 to 865): the
    // differences of neighbouring pixels, summed over the channels.
    auto detail = [&](const std::vector<uint32_t>& pixels) {
        long sum = 0;
        for (unsigned y = 20; y < 150; y += 2)
            for (unsigned x = 0; x + 1 < 1920; ++x)
            {
                const uint32_t a = window.At(pixels, x, y), b = window.At(pixels, x + 1, y);
                for (int shift : {0, 8, 16})
                    sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
            }
        return sum;
    };

    const long sharp = detail(frame(20));
    views.OpenSceneByName(CFixedString88("ms_lantern_niche"), false);
    std::vector<long> rising;
    std::vector<uint32_t> last;
    for (int t = 100; t <= 500; t += 100)
    {
        last = frame(100);
        rising.push_back(detail(last));
    }
    EXPECT_EQ(views.GetMainBlur(), 255);
    const long full = rising.back();
    EXPECT_LT(full, sharp * 7 / 10) << "the yard is soft";
    for (size_t i = 1; i < rising.size(); ++i)
        EXPECT_LT(rising[i], rising[i - 1]) << "softer at each step, " << (i + 1) * 100 << " ms";
    EXPECT_GT(rising.front(), full) << "not yet full at 100 ms";

    // Full and still: a later frame shows the same yard.
    const std::vector<uint32_t> later = frame(100);
    EXPECT_EQ(detail(later), full);
    const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "game" / "story";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(mw::test::WritePng(out / "blurred_yard.png", later, 1920, 1080));
    views.CloseAllMiniscenes();
}

} // namespace
