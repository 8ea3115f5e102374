// The art button on the demo's clips: the picture sets its size whatever
// the layout asks, both clips show the picture in their "image" object, and
// the over clip starts from its first frame each time the pointer comes.

#include <gtest/gtest.h>

#include "anim/ImageObject.h"
#include "game/menus/ArtButtonWidget.h"
#include "graphics/Surface.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/game/menus/MenuWidgetFixtures.h"

namespace game::test
{
namespace
{

using mw::gui::CButtonWidget;
using mw::gui::kPhaseBroadcast;
using mw::gui::kPhaseHitTest;

class ArtButton : public CMenuWidgetTest
{
protected:
    mw::misc::CCountedRef<CArtButtonWidget> LoadThumbnail()
    {
        return Load<CArtButtonWidget>(
            R"(<art_button id="art1" clip_over="art_button_over" clip_press="art_button_press"/>)");
    }
    static const mw::misc::anim::CImageObject* Picture(const mw::misc::anim::CClip& clip)
    {
        return dynamic_cast<const mw::misc::anim::CImageObject*>(clip.FindObject("image"));
    }
    // The over clip's picture's top left corner: it moves as the clip plays.
    static float Corner(const CArtButtonWidget& button)
    {
        mw::core::CPointF quad[4];
        Picture(button.GetOverClip())->GetQuad(quad);
        return quad[0].x;
    }

    mw::test::CManualClipTime m_Time;
};

TEST_F(ArtButton, ThePictureSetsTheSizeAndFillsBothClips)
{
    const auto button = LoadThumbnail();
    EXPECT_EQ(button->GetPicture(), nullptr);
    button->SetSize(300, 200);
    EXPECT_EQ(button->GetSize(), (mw::gui::CSizeF{300, 200})) << "the size asked for until a picture comes";
    button->SetPicture("widgets_art_frame");
    ASSERT_NE(button->GetPicture(), nullptr);
    EXPECT_EQ(button->GetSize(), (mw::gui::CSizeF{272, 208}));
    button->SetSize(400, 300);
    EXPECT_EQ(button->GetSize(), (mw::gui::CSizeF{272, 208}));
    for (const mw::misc::anim::CClip* clip : {&button->GetOverClip(), &button->GetPressClip()})
    {
        ASSERT_NE(Picture(*clip), nullptr);
        EXPECT_EQ(Picture(*clip)->GetSurface(), button->GetPicture());
        EXPECT_FLOAT_EQ(clip->GetPosition().x, 136);
        EXPECT_FLOAT_EQ(clip->GetPosition().y, 104);
    }
    // A name without a surface leaves the button as it was.
    button->SetPicture("no_such_picture");
    EXPECT_EQ(button->GetPicture(), nullptr);
}

TEST_F(ArtButton, TheOverClipStartsAgainEachTimeThePointerComes)
{
    const auto button = LoadThumbnail();
    button->SetPicture("widgets_art_frame");
    const float start = Corner(*button);
    const auto enter = [&] {
        button->OnMouseMove({20, 20}, 0, kPhaseHitTest);
        button->OnMouseMove({20, 20}, 0, kPhaseBroadcast);
    };
    enter();
    ASSERT_EQ(button->GetState(), CButtonWidget::kOver);
    for (int i = 0; i < 3; ++i)
    {
        m_Time.Advance(50);
        button->Update();
    }
    const float grown = Corner(*button);
    EXPECT_LT(grown, start) << "the picture grows outwards";
    // Away and back: from the first frame again.
    button->OnMouseMove({600, 20}, 0, kPhaseBroadcast);
    EXPECT_EQ(button->GetState(), CButtonWidget::kNormal);
    enter();
    EXPECT_FLOAT_EQ(Corner(*button), start);
    // The clip advances only in its own state.
    button->OnMouseMove({600, 20}, 0, kPhaseBroadcast);
    m_Time.Advance(50);
    button->Update();
    EXPECT_FLOAT_EQ(Corner(*button), start);
}

} // namespace
} // namespace game::test
