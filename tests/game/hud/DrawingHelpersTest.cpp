// Drawing helpers: the pixel-exact hit test of a clip (through the alpha
// masks, into nested clips, never outside a surface), the text of named
// text objects, and the scene-object position helpers by kind.

#include <gtest/gtest.h>

#include <vector>

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/Log.h"
#include "game/hud/DrawingHelpers.h"
#include "gui/TexturesAlpha.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using mw::core::CPointF;

// An object at (x, y) of the size, shown from time 0.
ObjectDesc Placed(uint32_t type, const char* id, const char* resource, float x, float y, float w, float h)
{
    ObjectDesc o;
    o.Type = type;
    o.Id = id;
    o.Resource = resource;
    o.X = x;
    o.Y = y;
    const float quad[8] = {-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2};
    std::copy(quad, quad + 8, o.Quad);
    KeyDesc k = KeyAt(0, x, y);
    std::copy(quad, quad + 8, k.Quad);
    k.Argb = 0xFFFFFFFF;
    o.Keypoints = {k};
    return o;
}

class DrawingHelpers : public testing::Test
{
protected:
    void SetUp() override
    {
        mw::core::SetMessageBoxesSuppressed(true);
        // The surfaces are declared once for the process; every test's folder
        // gets the texture files, as textures load from the current folder.
        const std::vector<SurfaceDesc> surfaces = {{"spot", 20, 20, 0xFFFFFFFF}, {"clear", 16, 16, 0x00FFFFFF}};
        static const bool declared = DeclareSurfaces(m_Folder.Dir().Path(), surfaces);
        ASSERT_TRUE(declared);
        for (const SurfaceDesc& surface : surfaces)
            WriteFileBelow(m_Folder.Dir().Path(), "textures/" + surface.Id + ".pvr",
                           PvrFile(surface.Width, surface.Height, surface.Argb));
        // The spot's mask: its left half visible, its right half clear.
        mw::gui::CTexturesAlpha::PixelSource spot{"spot", 20, 20, std::vector<uint32_t>(400)};
        for (unsigned y = 0; y < 20; ++y)
            for (unsigned x = 0; x < 10; ++x)
                spot.pixels[y * 20 + x] = 0xFF000000;
        const std::vector<uint8_t> masks = mw::gui::CTexturesAlpha::BuildImage({spot});
        ASSERT_TRUE(mw::gui::CTexturesAlpha::GetInstance().LoadImage(masks.data(), masks.size()));

        // A 100x100 panel with the spot in its middle, a wholly transparent
        // picture in its lower left and three texts; a
        // 200x200 frame with the panel nested at (150, 60).
        ClipDesc panel = NamedClip("panel");
        panel.W = panel.H = 100;
        ObjectDesc first = Placed(5, "label", "", 10, 10, 10, 10), second = first, other = first;
        other.Id = "other";
        first.Text = "one";
        second.Text = "two";
        panel.Objects = {Placed(2, "spot", "spot", 50, 50, 20, 20), Placed(2, "ghost", "clear", 20, 80, 10, 10), first,
                         second, other};
        ClipDesc frame = NamedClip("frame");
        frame.W = frame.H = 200;
        frame.Objects = {Placed(4, "inner", "panel", 150, 60, 100, 100)};
        ASSERT_TRUE(m_Folder.LoadClips(XmlClips({panel, frame})));
    }
    void TearDown() override { mw::gui::CTexturesAlpha::GetInstance().Unload(); }

    CClipLibraryFolder m_Folder;
    CManualClipTime m_Time;
};

TEST_F(DrawingHelpers, ClipPixelsAreHitThroughTheMasksAndNestedClips)
{
    mw::misc::anim::CClip panel;
    ASSERT_TRUE(panel.Load(HashedName("panel"), true));
    panel.SetPosition({500.0f, 300.0f});
    mw::misc::anim::CClip frame;
    ASSERT_TRUE(frame.Load(HashedName("frame"), true));
    frame.SetPosition({100.0f, 100.0f});
    const struct
    {
        const char* what;
        mw::misc::anim::CClip* clip;
        CPointF point;
        float divisor;
        bool hit;
    } cases[] = {
        {"the spot's visible half", &panel, {495, 300}, 1.0f, true},
        {"its top-left texel", &panel, {490.01f, 290.01f}, 1.0f, true},
        {"its clear half", &panel, {505, 300}, 1.0f, false},
        {"beside the spot", &panel, {515, 300}, 1.0f, false},
        {"the panel's empty corner", &panel, {455, 255}, 1.0f, false},
        // Points divided by 2 first; the clip's position and half size stay.
        {"a halved point on the visible half", &panel, {2 * (45 + 475), 2 * (50 + 275)}, 2.0f, true},
        {"a halved point on the clear half", &panel, {2 * (55 + 475), 2 * (50 + 275)}, 2.0f, false},
        // The frame's top-left corner is at (0, 0); the nested spot at (150, 60).
        {"the nested spot's visible half", &frame, {145, 60}, 1.0f, true},
        {"the nested spot's clear half", &frame, {155, 60}, 1.0f, false},
        {"outside the nested clip", &frame, {50, 150}, 1.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::HitTestClipPixels(*c.clip, c.point, c.divisor), c.hit) << c.what;

    // A clip without width is never hit, whatever lies under the point.
    panel.SetSize({0.0f, 100.0f});
    EXPECT_FALSE(game::HitTestClipPixels(panel, {495, 300}, 1.0f));
}

TEST_F(DrawingHelpers, WithoutMasksThePixelsAreReadFromTheSurface)
{
    mw::gui::CTexturesAlpha::GetInstance().Unload();
    // The pixel copy is read from the device texture.
    CRendererWindow window(64, 64, 64, 64);
    ASSERT_TRUE(window.Ready());
    mw::misc::anim::CClip panel;
    ASSERT_TRUE(panel.Load(HashedName("panel"), true));
    panel.SetPosition({50.0f, 50.0f});
    // The spot is opaque throughout, the ghost clear throughout.
    EXPECT_TRUE(game::HitTestClipPixels(panel, {45, 50}, 1.0f));
    EXPECT_TRUE(game::HitTestClipPixels(panel, {55, 50}, 1.0f));
    EXPECT_FALSE(game::HitTestClipPixels(panel, {20, 80}, 1.0f));
    EXPECT_FALSE(game::HitTestClipPixels(panel, {70, 80}, 1.0f));
}

TEST_F(DrawingHelpers, NamedTextObjectsAllGetTheTextAndOthersKeepTheirs)
{
    mw::misc::anim::CClip panel;
    ASSERT_TRUE(panel.Load(HashedName("panel"), true));
    EXPECT_FALSE(game::SetTextOfNamedTextObjects(panel, "nobody", "x"));
    EXPECT_TRUE(game::SetTextOfNamedTextObjects(panel, "label", "42"));
    std::vector<std::string> texts;
    for (const auto& object : panel.GetObjects())
        if (auto* text = dynamic_cast<mw::misc::anim::CTextObject*>(object.get()))
            texts.push_back(text->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"42", "42", ""}));
}

TEST(SceneObjectPosition, IsReadAndMovedByKind)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(
        database, {SceneOf("s", {ImageDesc("picture", "p", "none", 10, 20, 4, 4),
                                 AreaDesc("floor", "f", {{0, 0}, {10, 0}, {10, 10}}), GroupDesc("group", "g", {})})});
    ASSERT_TRUE(quest);
    qe::CScene* scene = quest->GetScene(0);
    qe::CSceneObject& picture = *scene->FindObject(HashedName("picture"));
    qe::CSceneObject& floor = *scene->FindObject(HashedName("floor"));
    qe::CSceneObject& group = *scene->FindObject(HashedName("group"));

    CPointF at{-1, -1};
    EXPECT_FALSE(game::GetSceneObjectPosition(at, group));
    EXPECT_EQ(at, (CPointF{-1, -1}));
    EXPECT_TRUE(game::GetSceneObjectPosition(at, floor));
    ASSERT_TRUE(game::GetSceneObjectPosition(at, picture));
    EXPECT_EQ(at, picture.GetPosition());

    game::SetSceneObjectPosition(picture, 70, 80);
    EXPECT_EQ(picture.GetPosition(), (CPointF{70, 80}));
    game::SetSceneObjectPositionF(picture, 1.5f, 2.5f);
    EXPECT_EQ(picture.GetPosition(), (CPointF{1.5f, 2.5f}));
    const CPointF floorAt = floor.GetPosition();
    game::SetSceneObjectPosition(floor, 70, 80);
    EXPECT_EQ(floor.GetPosition(), floorAt);
}

} // namespace
