// Scene objects of every kind: hit tests (area outline rules, image pixels
// through the alpha masks and the pixel copy, clip rectangle and pixels,
// group), drawing with the object's alpha through a real device, clip
// preparation and video playback.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "gui/TexturesAlpha.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/QuestCompare.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// 16x16 surfaces: "solid" white, "clear" transparent, "mask" (white; its
// alpha mask shows the left half only).
class SceneObjects : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Window = new CRendererWindow(64, 64, 64, 64);
        s_Dir = new CTempDir();
        // Textures load from the folder when first drawn or read.
        s_Cwd = new CWorkingDir(s_Dir->Path());
        ASSERT_TRUE(DeclareSurfaces(s_Dir->Path(), {{"solid", 16, 16, 0xFFFFFFFF},
                                                    {"clear", 16, 16, 0x00FFFFFF},
                                                    {"mask", 16, 16, 0xFFFFFFFF}}));
        // Clip "lamp": template rectangle 100x50, a 50x50 picture of "solid" on its left half.
        ObjectDesc picture;
        picture.Type = 2;
        picture.Id = "picture";
        picture.Resource = "solid";
        picture.X = 25;
        picture.Y = 25;
        // Corners are offsets from the picture's centre (25, 25), so -25 to 25 covers 0 to 50 on
        // both axes: the full height of the 100x50 template and the left half of its width.
        const float quad[8] = {-25, -25, 25, -25, 25, 25, -25, 25};
        std::copy(quad, quad + 8, picture.Quad);
        // Both keys hold the same placement, so the picture stands still. The second one at 1000
        // gives the clip its length, which the playback test expects as its duration.
        for (int32_t t : {0, 1000})
        {
            KeyDesc key = KeyAt(t, 25, 25);
            std::copy(quad, quad + 8, key.Quad);
            key.Argb = 0xFFFFFFFF;
            picture.Keypoints.push_back(key);
        }
        ClipDesc lamp = NamedClip("lamp");
        lamp.W = 100;
        lamp.H = 50;
        lamp.Objects = {picture};
        s_Dir->Write("properties/clips.xml", XmlClips({lamp}));
        ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
    }
    static void TearDownTestSuite()
    {
        // Deleted in the reverse order of creation, so the working directory object goes while the
        // folder it was given still exists, and the window outlasts both.
        delete s_Cwd;
        delete s_Dir;
        delete s_Window;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Window->Ready());
        // The mask store is one instance shared by the whole program. Unloading it before and
        // after each test keeps masks loaded by one test from answering the hit tests of another
        // that relies on the pixel copy.
        mw::gui::CTexturesAlpha::GetInstance().Unload();
    }
    void TearDown() override { mw::gui::CTexturesAlpha::GetInstance().Unload(); }

    // The masks: "mask" visible where x < 8.
    static void LoadMasks()
    {
        mw::gui::CTexturesAlpha::PixelSource mask{"mask", 16, 16, std::vector<uint32_t>(256, 0)};
        // i % 16 is the column: index 7 is visible, index 8 is not, and index 16 begins the second
        // row at column 0, visible again.
        for (unsigned i = 0; i < 256; ++i)
            mask.pixels[i] = (i % 16) < 8 ? 0xFF000000u : 0;
        mw::gui::CTexturesAlpha::PixelSource solid{"solid", 16, 16, std::vector<uint32_t>(256, 0xFF000000u)};
        const std::vector<uint8_t> image = mw::gui::CTexturesAlpha::BuildImage({mask, solid});
        ASSERT_TRUE(mw::gui::CTexturesAlpha::GetInstance().LoadImage(image.data(), image.size()));
    }

    // The returned scene belongs to m_Quest, so a second call in the same test destroys the scene
    // handed out by the first. A null quest is checked with EXPECT because ASSERT can't be used in
    // a function that returns a value.
    qe::CScene& Build(std::vector<QuestObjectDesc> objects)
    {
        m_Quest = BuildQuest(m_Database, {SceneOf("s", std::move(objects))});
        EXPECT_TRUE(m_Quest);
        return *m_Quest->GetScene(0);
    }

    static CRendererWindow* s_Window;
    static CTempDir* s_Dir;
    static CWorkingDir* s_Cwd;
    // Declared before m_Quest, so it is destroyed after the quest that was built with it.
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
};

CRendererWindow* SceneObjects::s_Window = nullptr;
CTempDir* SceneObjects::s_Dir = nullptr;
CWorkingDir* SceneObjects::s_Cwd = nullptr;

// The outline is not treated alike on all sides. At half height the square's left and right edges
// (x = 0 and x = 100) hit, while its top and bottom edges (y = 0 and y = 100) miss. The diamond
// follows suit: its left and right corners hit and its top corner misses. The point (10, 10) lies
// in the diamond's bounding box but outside its outline, so a box test alone would get it wrong.
TEST_F(SceneObjects, AreaHitsInsideAndOnItsOutline)
{
    qe::CScene& scene = Build({AreaDesc("square", "a", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                               AreaDesc("diamond", "b", {{50, 0}, {100, 50}, {50, 100}, {0, 50}}),
                               AreaDesc("line", "c", {{0, 0}, {100, 100}})});
    qe::CSceneObject& square = *scene.GetObjects()[0];
    qe::CSceneObject& diamond = *scene.GetObjects()[1];
    struct Case
    {
        qe::CSceneObject* area;
        int x, y;
        bool hit;
    } cases[] = {
        {&square, 50, 50, true},   {&square, 150, 50, false}, {&square, -1, 50, false},
        {&square, 100, 50, true},  {&square, 0, 50, true},    {&square, 50, 0, false},
        {&square, 50, 100, false}, {&square, 99, 99, true},   {&diamond, 50, 50, true},
        {&diamond, 50, 2, true},   {&diamond, 10, 10, false}, {&diamond, 0, 50, true},
        {&diamond, 100, 50, true}, {&diamond, 90, 50, true},  {&diamond, 50, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.area->HitTest(c.x, c.y), c.hit) << IdText(c.area->GetId()) << " " << c.x << "," << c.y;
    EXPECT_FALSE(scene.GetObjects()[2]->HitTest(50, 50)) << "fewer than 3 corners";
    // For these outlines the position is the middle of the bounding box, (0 + 100) / 2 = 50 on
    // each axis, and the size is the box's extent.
    EXPECT_EQ(square.GetPosition(), (mw::core::CPointF{50, 50}));
    EXPECT_EQ(diamond.GetSize(), (mw::core::CPointF{100, 100}));
}

TEST_F(SceneObjects, ImageHitsItsVisiblePixelsThroughTheMasks)
{
    LoadMasks();
    // Centred on (100, 100) and 32 wide, the image covers 84 up to but not including 116. That is
    // why 84 hits while 83 and 116 miss. Each surface pixel is drawn two units wide, so x = 110
    // gives (110 - 84) / 2 = 13, in the masked-out right half.
    QuestObjectDesc plain = ImageDesc("plain", "a", "mask", 100, 100, 32, 32);
    QuestObjectDesc flipped = plain;
    flipped.Id = "flipped";
    // Mirroring swaps the halves on screen, so the visible left half of the mask now answers at x
    // = 110 and no longer at x = 90.
    flipped.FlipH = true;
    QuestObjectDesc turned = plain;
    turned.Id = "turned";
    // Half a turn about the centre (100, 100) takes x = 110 back to x = 90 in the unturned image,
    // which is visible. The hit test has to undo the rotation before it looks up the pixel.
    turned.Angle = 3.14159265f;
    // No surface has this name, so the object misses even at its own centre instead of falling
    // back to its rectangle.
    QuestObjectDesc missing = ImageDesc("missing", "d", "undeclared", 100, 100, 32, 32);
    qe::CScene& scene = Build({plain, flipped, turned, missing});
    struct Case
    {
        const char* id;
        int x, y;
        bool hit;
    } cases[] = {
        // 32x32 drawn from a 16x16 surface: scene (90, 100) is surface pixel (3, 8).
        {"plain", 90, 100, true},    {"plain", 110, 100, false}, {"plain", 84, 84, true},
        {"plain", 83, 100, false},   {"plain", 116, 100, false}, {"flipped", 110, 100, true},
        {"flipped", 90, 100, false}, {"turned", 110, 100, true}, {"turned", 90, 100, false},
        {"missing", 100, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene.FindObject(CFixedString88(c.id))->HitTest(c.x, c.y), c.hit) << c.id << " " << c.x << "," << c.y;
}

TEST_F(SceneObjects, ImageHitsThroughThePixelCopyWithoutMasks)
{
    // SetUp has unloaded the masks and this test loads none, so the answer must come from the
    // texture's own pixels. Both objects cover 0 to 16 on each axis. Point (4, 4) is inside both,
    // and only the zero alpha of "clear" makes it miss there.
    qe::CScene& scene = Build({ImageDesc("solid", "a", "solid", 8, 8, 16, 16), ImageDesc("clear", "b", "clear", 8, 8, 16, 16)});
    EXPECT_TRUE(scene.GetObjects()[0]->HitTest(4, 4));
    EXPECT_FALSE(scene.GetObjects()[0]->HitTest(20, 4));
    EXPECT_FALSE(scene.GetObjects()[1]->HitTest(4, 4));
}

TEST_F(SceneObjects, ClipHitsItsRectangleOrWithUseAlphaItsPictures)
{
    LoadMasks();
    QuestObjectDesc box;
    box.Kind = "clip";
    box.Id = "box";
    box.Guid = "a";
    box.Resource = "lamp";
    // Centred on (500, 300), the box covers x 400 to 600 and y 250 to 350. The 100x50 template is
    // doubled to fill it, which puts the picture on x 400 to 500 and leaves the right half empty.
    box.X = 500, box.Y = 300, box.W = 200, box.H = 100;
    QuestObjectDesc pixels = box;
    pixels.Id = "pixels";
    // With this set the rectangle is no longer enough: (550, 300) lies in the box but beside the
    // picture, so "pixels" misses where "box" hits.
    pixels.UseAlpha = true;
    QuestObjectDesc empty = box;
    empty.Id = "empty";
    // A clip without width has no area to hit, so the test point at its very centre misses.
    empty.W = 0;
    qe::CScene& scene = Build({box, pixels, empty});
    struct Case
    {
        const char* id;
        int x, y;
        bool hit;
    } cases[] = {
        {"box", 450, 300, true},     {"box", 550, 300, true},     {"box", 650, 300, false},
        {"box", 500, 240, false},    {"pixels", 450, 300, true},  {"pixels", 550, 300, false},
        {"pixels", 650, 300, false}, {"empty", 500, 300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene.FindObject(CFixedString88(c.id))->HitTest(c.x, c.y), c.hit) << c.id << " " << c.x << "," << c.y;
}

TEST_F(SceneObjects, GroupHitsWhereAnActiveChildIsHitAndMovesAsOne)
{
    QuestObjectDesc hidden = AreaDesc("hidden", "b", {{200, 0}, {300, 0}, {300, 100}, {200, 100}});
    hidden.Flags = qe::StateHidden;
    qe::CScene& scene =
        Build({GroupDesc("group", "g", {AreaDesc("shown", "a", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}), hidden,
                                        ImageDesc("picture", "c", "solid", 0, 0, 10, 10)})});
    auto& group = static_cast<qe::CGroupObject&>(*scene.GetObjects()[0]);
    EXPECT_TRUE(group.HitTest(50, 50));
    EXPECT_FALSE(group.HitTest(250, 50)) << "a hidden child takes no hits";
    EXPECT_EQ(group.GetFirstActiveChild(), group.GetChildren()[0].get());
    // The sum is 52: the hidden child counts among the three although it takes no hits.
    EXPECT_EQ(group.GetStateSize(), 16u + 3 * 12);
    group.SetPosition(7, 9);
    // The picture started at (0, 0) and now stands at (7, 9). The group's own position reads the
    // same as that of its first child.
    EXPECT_EQ(group.GetChildren()[2]->GetPosition(), (mw::core::CPointF{7, 9}));
    EXPECT_EQ(group.GetPosition(), group.GetChildren()[0]->GetPosition());
    const auto copy = group.Clone();
    ASSERT_EQ(static_cast<qe::CGroupObject&>(*copy).GetChildCount(), 3u);
    // Different pointers show that the copy has children of its own, so moving or hiding one in
    // the copy leaves the original group alone.
    EXPECT_NE(static_cast<qe::CGroupObject&>(*copy).GetChildren()[2].get(), group.GetChildren()[2].get());
}

TEST_F(SceneObjects, AlphaMultipliesTheDrawingColoursAlpha)
{
    // 64x64 centred on (32, 32) fills the whole window, so the sampled middle pixel is certain to
    // be covered.
    QuestObjectDesc white = ImageDesc("white", "a", "solid", 32, 32, 64, 64);
    qe::CScene& scene = Build({white});
    qe::CSceneObject& object = *scene.GetObjects()[0];
    struct Case
    {
        // Multiplied into the alpha of the current colour: 0.5 under 200 gives about 100, and
        // white at that alpha over black reads as the same grey, within the tolerance of 1. A
        // negative value leaves the colour's alpha as it is, so -1 under 200 stays 200, whereas 0
        // makes the object vanish.
        float alpha;
        int16_t colourAlpha;
        uint32_t grey;
    } cases[] = {{0.5f, 200, 99}, {-1.0f, 200, 200}, {0.0f, 255, 0}, {1.0f, 255, 255}};
    mw::graphics::CRenderer& renderer = s_Window->Renderer();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(renderer.BeginFrame());
        // Pushed and popped around the drawing, so the colour of one case doesn't leak into the
        // next.
        renderer.PushColor();
        renderer.SetColor({255, 255, 255, c.colourAlpha});
        object.SetAlpha(c.alpha);
        object.Draw(renderer);
        renderer.PopColor();
        const std::vector<uint32_t> pixels = s_Window->ReadPixels();
        renderer.EndFrame();
        // The pixel value is 0xRRGGBB, so the shift leaves red alone. One channel is enough
        // because white over black is grey.
        const uint32_t red = s_Window->At(pixels, 32, 32) >> 16;
        EXPECT_NEAR(double(red), double(c.grey), 1.0) << c.alpha << " under " << c.colourAlpha;
    }
}

TEST_F(SceneObjects, AClipBuiltPlayingShowsItsEndUntilPlayed)
{
    QuestObjectDesc lamp;
    lamp.Kind = "clip";
    lamp.Id = "lamp";
    lamp.Guid = "a";
    lamp.Resource = "lamp";
    lamp.W = 100, lamp.H = 50;
    QuestObjectDesc still = lamp;
    still.Id = "still";
    still.Guid = "b";
    // Zero flags build a clip that isn't playing. The first lamp keeps the description's default,
    // which builds one that is.
    still.AnimationFlags = 0;
    qe::CScene& scene = Build({lamp, still});
    auto& playing = static_cast<qe::CClipObject&>(*scene.GetObjects()[0]);
    auto& stopped = static_cast<qe::CClipObject&>(*scene.GetObjects()[1]);
    EXPECT_EQ(playing.GetDuration(), 1000);
    scene.Update();
    // Reads the time of the picture inside the clip, which shows the moment actually displayed and
    // not merely the clip's state.
    const auto timeOf = [](qe::CClipObject& clip) { return clip.GetClip().GetObjects()[0]->GetObjectTime(); };
    // Before Play is called, the playing clip stands at its last moment, 1000, and the stopped one
    // at its first, 0. Play then takes it back to 0.
    EXPECT_EQ(timeOf(playing), 1000);
    EXPECT_EQ(timeOf(stopped), 0);
    playing.Play();
    EXPECT_EQ(timeOf(playing), 0);
    EXPECT_TRUE(playing.IsPlaying());
    playing.Stop();
    EXPECT_FALSE(playing.IsPlaying());
}

class SceneVideos : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Window.Ready()); }

    // The callers pass 1 for a video that plays once and 3 for one that loops.
    qe::CScene& Build(int animationFlags, const std::string& path = "videos/demo.ogv")
    {
        QuestObjectDesc video;
        video.Kind = "video";
        video.Id = "video";
        video.Guid = "v";
        video.Resource = path;
        video.X = 100, video.Y = 100, video.W = 64, video.H = 32;
        video.AnimationFlags = animationFlags;
        // A video two groups deep is not the scene's to resume.
        QuestObjectDesc deep = video;
        deep.Id = "deep";
        deep.Guid = "w";
        m_Quest = BuildQuest(m_Database, {SceneOf("s", {video, GroupDesc("outer", "g", {GroupDesc("inner", "h", {deep})})})});
        EXPECT_TRUE(m_Quest);
        return *m_Quest->GetScene(0);
    }
    qe::CVideoObject& Video() { return *m_Quest->GetScene(0)->GetVideoObject(CFixedString88("video")); }
    qe::CVideoObject& Deep()
    {
        // The unchecked casts rely on the layout made by Build: the first child of "outer" is the
        // group "inner", whose first child is the video. Change both places together.
        auto* inner = static_cast<qe::CGroupObject*>(
            m_Quest->GetScene(0)->GetGroupObject(CFixedString88("outer"))->GetChildren()[0].get());
        return static_cast<qe::CVideoObject&>(*inner->GetChildren()[0]);
    }

    // First among the members, so the relative video path resolves before anything is loaded. The
    // quest is declared last and therefore destroyed first, while the window and the manual time
    // still exist.
    CWorkingDir m_Cwd{std::filesystem::path(MW_SOURCE_DIR) / "data"};
    CRendererWindow m_Window{64, 64, 64, 64};
    CManualVideoTime m_Time;
    qe::CQuestDatabase m_Database;
    std::unique_ptr<qe::CQuest> m_Quest;
};

TEST_F(SceneVideos, AVideoThatDoesNotLoopEndsAndIsNotStartedAgain)
{
    qe::CScene& scene = Build(1);
    scene.OnEnter();
    ASSERT_TRUE(Video().HasPlayer());
    EXPECT_FALSE(Deep().HasPlayer());
    EXPECT_TRUE(Video().HitTest(100, 100));
    // The video is 64 wide around x = 100 and so covers 68 to 132, which leaves 140 outside.
    EXPECT_FALSE(Video().HitTest(140, 100));
    const uint32_t duration = Video().GetDuration();
    ASSERT_GT(duration, 0u);
    // The loop ends as soon as the player is gone. The limit of the duration plus 100 makes a
    // video that doesn't end fail the check below instead of hanging the test. The time is stepped
    // before each Update, so the scene sees the new moment.
    for (uint32_t t = 0; t <= duration + 100 && Video().HasPlayer(); t += 50)
    {
        m_Time.Step(50);
        scene.Update();
    }
    EXPECT_FALSE(Video().HasPlayer());
    // The same point hit while the video had its player; without one the object takes no hits.
    EXPECT_FALSE(Video().HitTest(100, 100));
    scene.OnLeave(true);
    EXPECT_FALSE(Video().IsPlaying());
    scene.OnEnter();
    EXPECT_FALSE(Video().HasPlayer());
}

TEST_F(SceneVideos, ALoopingVideoStartsAgainOnEveryEntry)
{
    qe::CScene& scene = Build(3);
    scene.OnEnter();
    ASSERT_TRUE(Video().HasPlayer());
    scene.OnLeave(false);
    EXPECT_TRUE(Video().HasPlayer()) << "a miniscene over it leaves it playing";
    scene.OnLeave(true);
    EXPECT_FALSE(Video().HasPlayer());
    // Leaving drops the player but the video still counts as playing, and that is what the next
    // entry acts on. The video that ran out in the test above no longer counts as playing, so its
    // scene's next entry gives it no player.
    EXPECT_TRUE(Video().IsPlaying());
    scene.OnEnter();
    EXPECT_TRUE(Video().HasPlayer());
    EXPECT_EQ(Video().GetTime(), 0u);
    Video().Stop();
    EXPECT_FALSE(Video().IsPlaying());
}

TEST_F(SceneVideos, AVideoPathOutsideTheDataFolderIsRefused)
{
    CLogCapture log;
    // The working directory is the data folder, so this path leaves it and comes back to the same
    // demo file. It is refused all the same, which shows that the refusal isn't caused by a
    // missing file.
    qe::CScene& scene = Build(3, "../data/videos/demo.ogv");
    scene.OnEnter();
    EXPECT_FALSE(Video().HasPlayer());
    EXPECT_TRUE(log.Contains("Video path is outside the data folder: '../data/videos/demo.ogv'.")) << log.Text();
}

} // namespace
