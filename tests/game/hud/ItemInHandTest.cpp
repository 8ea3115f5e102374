// The item in hand: one item at a time, taken with its own picture or a
// group's "__inv" child, refused for other kinds; the point it is drawn at
// beside the cursor on the scales and through the letterbox; and the ring
// with the picture inside it read back from the device.

#include <gtest/gtest.h>

#include "core/Log.h"
#include "game/hud/ItemInHand.h"
#include "graphics/Renderer.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "tests/anim/SurfaceFixtures.h"
#include "tests/game/hud/HudFixtures.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestFixtures.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;

std::string Text(const mw::core::CFixedString& s)
{
    return static_cast<const char*>(s.RawChars());
}

TEST(ItemInHand, HoldsOneItemAtATimeAndRefusesPicturesItCannotDraw)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CLogCapture log;
    qe::CQuestDatabase database;
    auto quest = BuildQuest(
        database, {SceneOf("s", {ImageDesc("key", "k", "", 1, 1, 4, 4), ImageDesc("rope", "r", "", 1, 1, 4, 4),
                                 GroupDesc("box", "b", {ImageDesc("__inv", "bi", "", 1, 1, 2, 2)}),
                                 GroupDesc("bare", "n", {ImageDesc("x", "nx", "", 1, 1, 2, 2)}),
                                 AreaDesc("floor", "f", {{0, 0}, {9, 0}, {9, 9}})})});
    ASSERT_TRUE(quest);
    qe::CScene& scene = *quest->GetScene(0);
    auto object = [&](const char* id) -> qe::CSceneObject& { return *scene.FindObject(HashedName(id)); };

    game::CItemInHand hand;
    EXPECT_TRUE(hand.IsEmpty());
    EXPECT_EQ(Text(hand.GetItemName()), "");

    hand.Take(object("key"));
    EXPECT_EQ(hand.GetObject(), &object("key"));
    EXPECT_EQ(Text(hand.GetItemName()), "s/key");
    // A second item replaces the first.
    hand.Take(object("rope"));
    EXPECT_EQ(hand.GetObject(), &object("rope"));
    EXPECT_EQ(Text(hand.GetItemName()), "s/rope");

    // A group is held with its "__inv" picture.
    EXPECT_TRUE(hand.TakeWithPicture(object("box"), object("box")));
    EXPECT_EQ(hand.GetObject(), &object("box"));
    EXPECT_EQ(Text(hand.GetItemName()), "s/box");

    // A group without one is reported; an area is no picture: both leave the hand.
    EXPECT_FALSE(hand.TakeWithPicture(object("bare"), object("bare")));
    EXPECT_TRUE(log.Contains("Group 'bare' doesn't contain __inv child.")) << log.Text();
    EXPECT_FALSE(hand.TakeWithPicture(object("floor"), object("floor")));
    EXPECT_EQ(hand.GetObject(), &object("box"));

    hand.Drop();
    EXPECT_TRUE(hand.IsEmpty());
    EXPECT_EQ(hand.GetObject(), nullptr);
    EXPECT_EQ(Text(hand.GetItemName()), "");
    // A name alone is held too (the scene is told it), without a picture.
    hand.Take(mw::core::CFixedString88("s/key"));
    EXPECT_TRUE(hand.IsHolding());
    EXPECT_EQ(hand.GetObject(), nullptr);
}

TEST(ItemInHand, ThePictureSitsBelowAndRightOfTheCursorInsideTheViewport)
{
    // A 400x300 source in a 400x400 window: a letterbox of 50 pixels above
    // and below, aspect factor 1.
    CRendererWindow window(400, 400, 400, 300);
    ASSERT_TRUE(window.Ready());
    const mw::graphics::CRenderer& renderer = window.Renderer();
    ASSERT_FLOAT_EQ(renderer.GetAspectK().X, 1.0f);
    ASSERT_FLOAT_EQ(renderer.GetViewportRect().Y, 50.0f);
    struct Case
    {
        const char* what;
        float scale;
        POINT cursor;
        float x, y;
    };
    const Case cases[] = {
        {"scale 1: 35 + 40 pixels", 1.0f, {100, 150}, 175.0f, 175.0f},
        {"scale 2: 70 + 40 pixels, 55 design units", 2.0f, {100, 150}, 105.0f, 105.0f},
        {"above the letterbox: held at its edge", 1.0f, {100, 10}, 175.0f, 75.0f},
        {"past the right and bottom", 1.0f, {900, 900}, 475.0f, 375.0f},
    };
    game::CItemInHand hand;
    for (const Case& c : cases)
    {
        hand.Resize(400, 300, c.scale);
        const mw::core::CPointF at = hand.GetHandPoint(renderer, c.cursor);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.what;
    }
}

TEST(ItemInHand, DrawsTheRingAndThePictureInsideItAtTheCursor)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    CRendererWindow window(400, 300, 400, 300);
    ASSERT_TRUE(window.Ready());
    ASSERT_TRUE(DeclareSurfaces(
        dir.Path(), {{"gui_cursors_pointer_item_ring", 40, 40, 0xFFFF0000}, {"key_picture", 20, 20, 0xFF00FF00}}));
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", {ImageDesc("key", "k", "key_picture", 10, 10, 20, 20)})});
    ASSERT_TRUE(quest);
    game::CItemInHand hand;
    hand.Init(nullptr);
    hand.SetPointerSource([](POINT& p) {
        p = {100, 100};
        return true;
    });
    mw::graphics::CRenderer& renderer = window.Renderer();
    auto draw = [&] {
        renderer.BeginFrame();
        hand.Render(renderer);
        std::vector<uint32_t> pixels = window.ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    // Nothing held: nothing drawn.
    std::vector<uint32_t> pixels = draw();
    EXPECT_EQ(window.At(pixels, 175, 175), 0u);

    hand.Take(*quest->GetScene(0)->FindObject(HashedName("key")));
    pixels = draw();
    // Centred at (175, 175): the ring 40 wide, the picture 70 % of it (28).
    EXPECT_TRUE(RgbNear(window.At(pixels, 175, 175), 0x00FF00, 8)) << std::hex << window.At(pixels, 175, 175);
    EXPECT_TRUE(RgbNear(window.At(pixels, 187, 175), 0x00FF00, 8)) << std::hex << window.At(pixels, 187, 175);
    EXPECT_TRUE(RgbNear(window.At(pixels, 158, 175), 0xFF0000, 8)) << std::hex << window.At(pixels, 158, 175);
    EXPECT_EQ(window.At(pixels, 152, 175), 0u);
    EXPECT_EQ(window.At(pixels, 100, 100), 0u);
}

} // namespace
