// The extras' windows drawn on the demo's data: the music tab, a gallery
// page, the framed full picture with its buttons and a page of the story
// book, each read back and kept as a picture in the build folder to be
// looked at.

#include <filesystem>
#include <string>
#include <vector>

#include "game/menus/ArtButtonWidget.h"
#include "game/menus/ArtWidget.h"
#include "game/menus/BookWindow.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/FullScreenImageWindow.h"
#include "game/menus/SoundWidget.h"
#include "game/menus/Z83ButtonWidget.h"
#include "tests/game/menus/ExtrasFixture.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/qe/DemoResources.h"

namespace game::test
{
namespace
{

using mw::misc::CCountedRef;

class ExtrasDraw : public CExtrasTest
{
protected:
    void SetUp() override
    {
        CExtrasTest::SetUp();
        if (HasFatalFailure())
            return;
        static mw::test::CRendererWindow* screen = new mw::test::CRendererWindow(1920, 1080, 1920, 1080);
        m_Screen = screen;
        ASSERT_TRUE(m_Screen->Ready());
    }

    // A few frames of the window tree; the last one's pixels, also written
    // to <build>/tests/game/menus/<name>.png.
    std::vector<uint32_t> Draw(const char* name)
    {
        std::vector<uint32_t> pixels;
        mw::graphics::CRenderer& renderer = m_Screen->Renderer();
        for (int frame = 0; frame < 3; ++frame)
        {
            Step(300);
            if (!renderer.BeginFrame())
                return {};
            m_Window->Render(renderer);
            if (frame == 2)
                pixels = m_Screen->ReadPixels();
            renderer.EndFrame();
        }
        const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "game" / "menus";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(mw::test::WritePng(out / (std::string(name) + ".png"), pixels, 1920, 1080));
        return pixels;
    }

    // How many pixels of the box differ from its first pixel: a drawn
    // picture, not a flat fill.
    static int Varied(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1)
    {
        if (pixels.size() < size_t(1920 * 1080))
            return 0;
        const uint32_t first = pixels[size_t(y0) * 1920 + size_t(x0)];
        int count = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = x0; x < x1; x += 4)
                count += (pixels[size_t(y) * 1920 + size_t(x)] & 0xFFFFFFu) != (first & 0xFFFFFFu);
        return count;
    }

    CExtrasWindow& OpenExtras()
    {
        auto* extras = new CExtrasWindow();
        extras->GetSoundPlayer()->SetTimeManager(*m_Time);
        m_Window->OpenModal(CCountedRef<mw::gui::CBaseWindow>(extras));
        return *extras;
    }

    mw::test::CRendererWindow* m_Screen = nullptr;
};

TEST_F(ExtrasDraw, TheMusicTabAndAGalleryPage)
{
    CExtrasWindow& extras = OpenExtras();
    const std::vector<uint32_t> music = Draw("extras_music");
    // The track list in the middle holds text.
    EXPECT_GT(Varied(music, 760, 240, 1160, 640), 100);
    extras.OnEvent("pressed", extras.GetTabButton(CExtrasWindow::kWallpaperTab));
    const std::vector<uint32_t> gallery = Draw("extras_wallpapers");
    // Both thumbnails are painted.
    EXPECT_GT(Varied(gallery, 592, 280, 848, 424), 200);
    EXPECT_GT(Varied(gallery, 1112, 280, 1368, 424), 200);
}

TEST_F(ExtrasDraw, TheFramedPictureAndTheBook)
{
    CExtrasWindow& extras = OpenExtras();
    extras.OnEvent("pressed", extras.GetTabButton(CExtrasWindow::kConceptArtTab));
    CArtWidget& page = *extras.GetPage(CExtrasWindow::kConceptArtTab);
    page.OnEvent("pressed", page.GetFirstButton());
    auto* picture = dynamic_cast<CFullScreenImageWindow*>(extras.GetModalWindow().Get());
    ASSERT_NE(picture, nullptr);
    picture->SetTimeManager(*m_Time);
    picture->OnOpen();
    const std::vector<uint32_t> shown = Draw("extras_picture");
    EXPECT_EQ(picture->GetState(), CFullScreenImageWindow::kShown);
    EXPECT_GT(Varied(shown, 400, 300, 1500, 800), 2000);

    extras.CloseModal();
    extras.OnEvent("pressed", extras.GetTabButton(CExtrasWindow::kStoryTab));
    CArtWidget& story = *extras.GetPage(CExtrasWindow::kStoryTab);
    story.OnEvent("pressed", story.GetFirstButton());
    ASSERT_NE(dynamic_cast<CBookWindow*>(extras.GetModalWindow().Get()), nullptr);
    const std::vector<uint32_t> book = Draw("extras_book");
    EXPECT_GT(Varied(book, 560, 300, 1360, 780), 2000);
}

} // namespace
} // namespace game::test
