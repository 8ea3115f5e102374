/*
 * Checks how image and text objects react to new poses, texts and flags. The image test drives a
 * bare object through its setters and reads back which changes were kept. The text tests go
 * through a fixture that builds a template, sets a measuring font and loads the object, so that
 * expected sizes follow from counting characters. They then compare bounds, quad edges and
 * keypoints after the load and after further text changes. The last test checks a static flag
 * mapping and needs no loaded object.
 */
#include <gtest/gtest.h>

#include "anim/ImageObject.h"
#include "anim/TextObject.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/graphics/FontFixtures.h"

namespace
{

using mw::core::CPointF;
using mw::misc::anim::CClipFrame;
using mw::misc::anim::CImageObject;
using mw::misc::anim::CTextObject;
using mw::test::CObjectTemplateWriter;
namespace anim = mw::misc::anim;

// Answers each path lookup with null, which suits the templates here because they refer to no
// path.
struct CNoPaths final : anim::CClipObject::LoadPathHelper
{
    anim::CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
};

TEST(ImageObject, IgnoresPoseChangesBelowItsThresholds)
{
    CImageObject image;
    image.SetPosition({10, 10});
    // A step of 0.05 on both axes is dropped and the stored 10 stays, while the later 0.2 on one
    // axis is taken. The position threshold therefore lies between the two.
    image.SetPosition({10.05f, 10.05f});
    EXPECT_FLOAT_EQ(image.GetPosition().x, 10);
    image.SetPosition({10.2f, 10});
    EXPECT_FLOAT_EQ(image.GetPosition().x, 10.2f);

    const CPointF quad[4] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    image.SetQuad(quad);
    // Each changed coordinate is only 0.05 away from the stored one, so the quad is kept as it
    // was.
    const CPointF nudged[4] = {{-5.05f, -5}, {5.05f, -5}, {5, 5.05f}, {-5, 5}};
    image.SetQuad(nudged);
    CPointF out[4];
    image.GetQuad(out);
    EXPECT_FLOAT_EQ(out[0].x, -5);
    const CPointF moved[4] = {{-5, -5}, {5, -5}, {5.2f, 5}, {-5, 5}};
    image.SetQuad(moved);
    image.GetQuad(out);
    EXPECT_FLOAT_EQ(out[2].x, 5.2f) << "one coordinate past the threshold takes the whole quad";

    image.SetRotation(0.001f);
    // Rotation has a much finer threshold than position, since 0.001 is dropped and 0.002 is
    // already taken.
    EXPECT_FLOAT_EQ(image.GetRotation(), 0);
    image.SetRotation(0.002f);
    EXPECT_FLOAT_EQ(image.GetRotation(), 0.002f);
    EXPECT_STREQ(image.GetResourceName(), "");
    EXPECT_STREQ(image.GetTypeName(), "image");
}

class TextObject : public testing::Test
{
protected:
    // A text object on the template: bounds and quad 100 x 20 at (200, 100),
    // measured with a font whose characters are 10 wide and 20 high.
    CTextObject& Load(uint32_t flags, const char* text, std::vector<anim::Keypoint> keys = {})
    {
        // The corners are relative to the position and run clockwise from the top left on a y-down
        // screen. With the position at x 200 the box spans 150 to 250.
        const CPointF quad[4] = {{-50, -10}, {50, -10}, {50, 10}, {-50, 10}};
        m_Writer = CObjectTemplateWriter(anim::ObjectText, "label");
        m_Writer.Text(flags, {0, 0, 100, 20}, text).Placement({200, 100}, quad).Keypoints(std::move(keys));
        // The font goes in before the template is loaded, because the tests read bounds that are
        // already measured as soon as this method returns.
        m_Text.SetFont(&m_Font.Font);
        m_Text.LoadFromTemplate(m_Writer.Build(), m_NoPaths);
        return m_Text;
    }
    static void Quad(const CTextObject& text, CPointF out[4]) { text.GetQuad(out); }

    mw::test::CManualClipTime m_Time;
    mw::test::CImageFont m_Font{mw::test::MeasuringFont()};
    CObjectTemplateWriter m_Writer;
    CTextObject m_Text;
    CNoPaths m_NoPaths;
};

TEST_F(TextObject, LongerTextGrowsTheQuadFromTheAnchoredEdges)
{
    // Text flags 0x12 centre the text; the anchor bits say which edges stay.
    const struct
    {
        const char* name;
        uint32_t anchor;
        float left;
        float right;
    } cases[] = {
        {"both sides grow", 0x80, 120, 280},
        {"left edge stays", 0x40, 150, 310},
        {"right edge stays", 0x100, 90, 250},
        {"no anchor bit: the quad keeps its width", 0, 150, 250},
    };
    // Sixteen characters of 10 need 160 where the box has 100, so 60 must be added. Centred growth
    // puts 30 on each side and gives 120 to 280. With the left edge fixed the right one moves to
    // 310, and with the right edge fixed the left one moves to 90.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTextObject& text = Load(0x12 | c.anchor, "ABCDEFGHIJKLMNOP");
        EXPECT_FLOAT_EQ(text.GetBounds().Width, 160);
        EXPECT_FLOAT_EQ(text.GetBounds().Height, 20);
        CPointF quad[4];
        Quad(text, quad);
        // Position and corner are added before comparing, so the check is on the edge's absolute
        // place and does not depend on which of the two values took up the growth.
        EXPECT_NEAR(text.GetPosition().x + quad[0].x, c.left, 0.01f);
        EXPECT_NEAR(text.GetPosition().x + quad[2].x, c.right, 0.01f);
        EXPECT_NEAR(quad[2].y - quad[0].y, 20, 0.01f);
    }
}

TEST_F(TextObject, BoundsOnlyGrowAndKeypointsGrowWithThem)
{
    CTextObject& text = Load(0x12 | 0x80, "ABCDEFGHIJKLMNOP", {mw::test::Key(0, 200, 100)});
    const anim::ObjectTemplate& objectTemplate = *text.GetTemplate();
    const anim::Keypoint* keys = text.GetKeypoints();
    ASSERT_NE(keys, objectTemplate.Keypoints()) << "the keypoints were copied before changing";
    EXPECT_FLOAT_EQ(objectTemplate.Keypoints()[0].Quad[1].x, 5) << "the library's keypoint is untouched";
    // The keypoint's 10-wide quad scaled by 160 / 100 about its centre.
    EXPECT_NEAR(keys[0].Quad[1].x - keys[0].Quad[0].x, 16, 0.01f);

    // Two characters need only 20, so the bounds stay at 160, whereas the twenty characters that
    // follow need 200 and widen them.
    text.SetText("AB");
    EXPECT_FLOAT_EQ(text.GetBounds().Width, 160) << "a shorter text does not shrink the bounds";
    text.SetText("ABCDEFGHIJKLMNOPQRST");
    EXPECT_FLOAT_EQ(text.GetBounds().Width, 200);
    EXPECT_EQ(text.GetDisplayedText(), u"ABCDEFGHIJKLMNOPQRST");

    // Left and top aligned, wrapped, growing downwards.
    text.SetTextFlags(0x1000 | 0x1 | 0x8 | 0x200);
    text.SetText("");
    EXPECT_FLOAT_EQ(text.GetBounds().Height, 20) << "an empty wrapped text keeps the box's height";
    // Two words and the space between them take 100 + 10 + 100 = 210, just over the width of 200,
    // so each word gets its own line. The last line starts at 50 and is 20 high, which makes 70.
    text.SetText("ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ");
    EXPECT_FLOAT_EQ(text.GetBounds().Width, 200) << "a wrapped text keeps its width";
    // Three words of 100 do not fit two to a line: lines at 0, 25 and 50, 20 high.
    EXPECT_FLOAT_EQ(text.GetBounds().Height, 70) << "and as high as its lines";
}

TEST_F(TextObject, RenderFlagsMapTheTextFlagsOntoTheTextRenderer)
{
    // Both flag sets use some of the same bit values with different meanings. The text flags 0x1
    // and 0x8 come out as 0x20 and 0x100, for example, so text flags cannot be handed to the
    // renderer unmapped.
    EXPECT_EQ(CTextObject::RenderFlags(CTextObject::kDefaultTextFlags), 0x40u | 0x200u | 0x8u);
    EXPECT_EQ(CTextObject::RenderFlags(0x1 | 0x8), 0x20u | 0x100u);
    EXPECT_EQ(CTextObject::RenderFlags(0x4 | 0x20 | 0xFC0), 0x80u | 0x400u) << "anchor bits stay out";
}

} // namespace
