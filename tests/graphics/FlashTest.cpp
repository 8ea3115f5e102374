// The movie player host: movies load only from data paths, play with their
// sound, draw into their texture, are stopped once they end by themselves,
// pause and resume with nesting and count it in "pause_count", and report
// their commands through the event sink. The movie clock is driven by the
// test.

#include "graphics/Flash.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/SurfaceDraw.h"
#include "graphics/Texture.h"
#include "platform/flash/FlashControl.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tools/swfgen/SwfWriter.h"

namespace
{

using namespace mw::graphics;
using namespace mw::tools::swf;
using mw::test::CRendererWindow;

// Milliseconds: a movie at 10 frames per second moves on one frame per 100. The value carries over
// from test to test, so tests add to it and rely only on differences.
uint32_t g_Now = 0;
uint32_t TestClock()
{
    return g_Now;
}

// What the player asked of the sound manager.
struct SoundLog
{
    std::vector<std::string> calls;
    // The handle given to a started sound. It must not be 0, which the player reports when it has
    // no sound.
    int nextHandle = 7;
};

class FlashFixture : public ::testing::Test
{
protected:
    // The folder becomes current before any player exists, because movies are named by relative
    // paths. The hooks are static in CFlash and hold a pointer to m_Sound, so TearDown has to take
    // them out before the fixture is destroyed.
    void SetUp() override
    {
        ASSERT_TRUE(m_Window.Ready());
        m_Here = std::make_unique<mw::test::CWorkingDir>(m_Dir.Path());
        mw::platform::flash::SetMovieClock(TestClock);
        CFlash::SoundHooks hooks;
        SoundLog* log = &m_Sound;
        // Only "music" starts a sound. Another name gets handle 0 and leaves no log entry, so an
        // empty call list proves that "music" was not asked for.
        hooks.play = [log](const mw::core::CFixedString& name) {
            const std::string text = static_cast<const mw::core::CFixedString88&>(name).c_str();
            if (text != "music")
                return 0;
            log->calls.push_back("play " + text);
            return log->nextHandle;
        };
        // The fixed 80 comes back in the setVolume entry, which shows whether the player hands the
        // volume on unchanged.
        hooks.getVolume = [log](int handle) {
            log->calls.push_back("volume? " + std::to_string(handle));
            return 80.0f;
        };
        hooks.setVolume = [log](int handle, float volume, float fade, float delay) {
            // Volume, fade and delay are cut to whole numbers to keep the expected strings simple:
            // 80.0f is logged as "80".
            log->calls.push_back("volume " + std::to_string(handle) + " " + std::to_string(int(volume)) + " " +
                                 std::to_string(int(fade)) + " " + std::to_string(int(delay)));
        };
        hooks.stop = [log](int handle, float fade) {
            log->calls.push_back("stop " + std::to_string(handle) + " " + std::to_string(int(fade)));
        };
        hooks.pause = [log](int handle, bool pause) {
            log->calls.push_back(std::string(pause ? "pause " : "resume ") + std::to_string(handle));
        };
        CFlash::SetSoundHooks(hooks);
    }
    // Players are locals of the test bodies and are gone by now, so a count other than 0 means
    // that one was not unregistered.
    void TearDown() override
    {
        CFlash::SetSoundHooks({});
        mw::platform::flash::SetMovieClock(nullptr);
        EXPECT_EQ(CFlash::GetLiveCount(), 0u);
    }

    void Write(const std::string& name, const CSwfWriter& movie, bool compressed = true)
    {
        const std::vector<uint8_t> bytes = movie.Finish(compressed);
        m_Dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // The movie's rectangle of the player's texture after drawing it.
    std::vector<uint32_t> Picture(CFlash& player)
    {
        // The result is row by row without gaps: pixel (x, y) is at y * width + x, so p[5 * 20 +
        // 2] is column 2 of row 5 in a movie 20 wide. It stays empty when there is no surface or
        // texture or the lock fails.
        std::vector<uint32_t> pixels;
        CSurface* surface = player.GetSurface(true);
        if (!surface || !surface->GetTexture())
            return pixels;
        IDirect3DTexture9* texture = surface->GetTexture()->GetD3DTexture();
        D3DLOCKED_RECT locked{};
        if (!texture || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            return pixels;
        for (int y = 0; y < player.GetHeight(); ++y)
            for (int x = 0; x < player.GetWidth(); ++x)
            {
                uint32_t p;
                // Rows are stepped by Pitch, not by width * 4, since the driver may pad them and
                // the texture may be wider than the movie.
                std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
                pixels.push_back(p);
            }
        texture->UnlockRect(0);
        return pixels;
    }

    CRendererWindow m_Window{64, 64, 64, 64};
    mw::test::CTempDir m_Dir;
    // Declared after m_Dir so that it is destroyed first, while the folder still exists.
    std::unique_ptr<mw::test::CWorkingDir> m_Here;
    SoundLog m_Sound;
};

// Two frames at 10 per second; frame 1 moves a box and may stop.
CSwfWriter TwoFrames(bool stopInFrame1 = false)
{
    // The picture is 20 x 10. The red box is 5 wide and covers columns 0 to 4 in frame 0 and
    // columns 15 to 19 from frame 1 on, so columns 2 and 17 tell the two pictures apart.
    CSwfWriter movie(20, 10, 10);
    movie.SetBackground(0, 0, 255);
    CShapeBuilder box({SolidFill({255, 0, 0, 255})});
    box.Rectangle(0, 0, 5, 10, 1);
    movie.DefineShape(1, box);
    movie.PlaceObject2(1, 1, nullptr, nullptr, false);
    movie.DoAction(CActionBuilder().Set("frame", "0"));
    movie.ShowFrame();
    Matrix right;
    right.tx = 15;
    // No character is named and the move flag is set, so this shifts the box already placed at
    // depth 1 instead of adding a second one.
    movie.PlaceObject2(1, 0, &right, nullptr, true);
    CActionBuilder actions;
    actions.Set("frame", "1");
    if (stopInFrame1)
        actions.Stop();
    movie.DoAction(actions);
    movie.ShowFrame();
    // One more frame with frame 1's picture. It keeps frame 1 from being the last, so a movie that
    // reaches frame 1 without a Stop is still playing there.
    movie.ShowFrame();
    return movie;
}

// One player goes through all the refusals and must load a good movie afterwards, so a failed Load
// may not leave it in a state that blocks the next one.
TEST_F(FlashFixture, LoadRefusesWhatIsNotAReadableDataMovie)
{
    Write("movies/good.swf", TwoFrames());
    m_Dir.Write("movies/bad.swf", "FWS\x08\x40\x00\x00\x00garbage");
    mw::test::CLogCapture log;
    struct Case
    {
        const char16_t* path;
        const char* line;
    };
    // The file exists under this absolute path, so the refusal can only come from the form of the
    // path. The same holds for the "../" case if the parent folder is left aside: both are
    // expected to be "refused", not "cannot be loaded".
    const std::string outside = (m_Dir.Path() / "movies/good.swf").string();
    const std::u16string absolute(outside.begin(), outside.end());
    const Case cases[] = {
        {u"", nullptr},
        {absolute.c_str(), "is refused"},
        {u"../movies/good.swf", "is refused"},
        {u"movies/missing.swf", "cannot be loaded"},
        {u"movies/bad.swf", "truncated"},
    };
    CFlash player;
    ASSERT_TRUE(player.HasControl());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.line ? c.line : "empty"));
        // Limits Since() to the lines of this case, so that an earlier refusal cannot satisfy the
        // search.
        log.Mark();
        EXPECT_FALSE(player.Load(c.path, 20, 10, "music"));
        EXPECT_EQ(player.GetSurface(true), nullptr);
        EXPECT_EQ(player.GetState(), CFlash::kStopped);
        // An empty path has no expected line; only the return value, the missing surface and the
        // stopped state are checked for it.
        if (c.line)
        {
            EXPECT_NE(log.Since().find(c.line), std::string::npos) << log.Since();
        }
    }
    EXPECT_FALSE(player.Load(u"movies/good.swf", 0, 10, "music")) << "no texture of no size";
    EXPECT_TRUE(m_Sound.calls.empty()) << "nothing refused starts a sound";
    // A backslash works as a separator here, and the empty sound name does not keep the movie from
    // playing.
    EXPECT_TRUE(player.Load(u"movies\\good.swf", 20, 10, ""));
    EXPECT_EQ(player.GetState(), CFlash::kPlaying);
}

TEST_F(FlashFixture, LoadPlaysWithItsSoundAndDrawsTheCurrentFrame)
{
    Write("m.swf", TwoFrames());
    CFlash player(u"m.swf", 20, 10, "music");
    EXPECT_EQ(player.GetState(), CFlash::kPlaying);
    EXPECT_EQ(player.GetSoundHandle(), 7);
    // Loading starts the sound, asks for its volume and sets the same 80 again with neither fade
    // nor delay. The whole list is compared, so an additional call fails too.
    EXPECT_EQ(m_Sound.calls, (std::vector<std::string>{"play music", "volume? 7", "volume 7 80 0 0"}));
    std::vector<uint32_t> p = Picture(player);
    ASSERT_EQ(p.size(), 200u);
    EXPECT_EQ(p[5 * 20 + 2], 0xFFFF0000u) << "the box in frame 0";
    EXPECT_EQ(p[5 * 20 + 17], 0xFF0000FFu) << "background";
    // One frame at 10 per second. Nothing moves the movie until the picture is next asked for.
    g_Now += 100;
    p = Picture(player);
    EXPECT_EQ(p[5 * 20 + 2], 0xFF0000FFu);
    EXPECT_EQ(p[5 * 20 + 17], 0xFFFF0000u) << "the box moved in frame 1";
    // The variable is set by frame 1's script, so this shows that scripts run along with the
    // picture.
    EXPECT_EQ(player.GetVariable(u"frame"), u"1");

    // The picture reaches the screen through the surface.
    auto& renderer = m_Window.Renderer();
    renderer.BeginFrame();
    // The 20 x 10 picture is drawn at twice its size: screen column 35 shows movie column 17,
    // inside the moved box, and screen column 5 shows column 2, now background.
    DrawSurfacePart(renderer, player.GetSurface(false), RectF{0, 0, 40, 20}, 0, 0, 20, 10, CColor{255, 255, 255, 255});
    renderer.EndFrame();
    const std::vector<uint32_t> screen = m_Window.ReadPixels();
    EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 35, 10), 0xFF0000, 8));
    EXPECT_TRUE(mw::test::RgbNear(m_Window.At(screen, 5, 10), 0x0000FF, 8));
}

// Both ways to end are run with the same clock steps: "stops.swf" stops in frame 1 by its script,
// "ends.swf" runs out of frames. The player notices either in Poll and must then stop the sound,
// forget its handle and rewind.
TEST_F(FlashFixture, PollStopsAMovieThatEndedOrStoppedItselfAndItsSound)
{
    Write("ends.swf", TwoFrames());
    Write("stops.swf", TwoFrames(true));
    for (const char16_t* name : {u"ends.swf", u"stops.swf"})
    {
        m_Sound.calls.clear();
        CFlash player(name, 20, 10, "music");
        player.Poll();
        EXPECT_EQ(player.GetState(), CFlash::kPlaying);
        g_Now += 100; // frame 1
        player.Poll();
        // Comparing with a std::u16string compares the text; two bare pointers would compare
        // addresses.
        const bool stopsItself = name == std::u16string(u"stops.swf");
        EXPECT_EQ(player.GetState(), stopsItself ? CFlash::kStopped : CFlash::kPlaying);
        // Takes "ends.swf" 300 ms from its start, the length of its three frames. For "stops.swf"
        // it checks that a stopped movie stays stopped.
        g_Now += 200; // past the last frame
        player.Poll();
        EXPECT_EQ(player.GetState(), CFlash::kStopped);
        EXPECT_EQ(player.GetSoundHandle(), 0);
        EXPECT_EQ(m_Sound.calls.back(), "stop 7 0") << "the sound stops at once";
        // Rewound: frame 0's picture.
        const std::vector<uint32_t> p = Picture(player);
        EXPECT_EQ(p[5 * 20 + 2], 0xFFFF0000u);
        // A movie that has ended can be started again without another Load.
        player.Play();
        EXPECT_EQ(player.GetState(), CFlash::kPlaying);
    }
}

TEST_F(FlashFixture, LoadingAnotherMovieStopsTheOldOneFirst)
{
    Write("a.swf", TwoFrames());
    CFlash player(u"a.swf", 20, 10, "music");
    // Drops the calls of the first load, so the list below holds only what the second one does.
    // The same file is loaded again, which shows that even an unchanged path stops the old sound.
    m_Sound.calls.clear();
    ASSERT_TRUE(player.Load(u"a.swf", 20, 10, ""));
    EXPECT_EQ(m_Sound.calls, std::vector<std::string>{"stop 7 0"});
    EXPECT_EQ(player.GetSoundHandle(), 0) << "an empty sound name plays silently";
    EXPECT_EQ(player.GetState(), CFlash::kPlaying);
}

// Three players in different states see the same pauses: one playing with sound, one stopped with
// a movie and one without a movie. Only the playing one may change its state, but the count
// reaches the stopped one's script variable as well.
TEST_F(FlashFixture, PauseAllNestsAndCountsPausesInEveryMovie)
{
    Write("m.swf", TwoFrames());
    CFlash playing(u"m.swf", 20, 10, "music");
    CFlash stopped(u"m.swf", 20, 10, "");
    stopped.Stop();
    CFlash empty; // no movie: still counted by the control
    m_Sound.calls.clear();

    CFlash::PauseAll(true);
    // The second pause raises the count to 2 but must not pause the sound again, so the call list
    // still has one entry.
    CFlash::PauseAll(true);
    EXPECT_EQ(playing.GetState(), CFlash::kPaused);
    EXPECT_EQ(playing.GetPauseCount(), 2);
    EXPECT_EQ(stopped.GetState(), CFlash::kStopped);
    EXPECT_EQ(playing.GetVariable(u"pause_count"), u"2");
    EXPECT_EQ(stopped.GetVariable(u"pause_count"), u"2") << "stopped movies count too";
    EXPECT_EQ(m_Sound.calls, std::vector<std::string>{"pause 7"}) << "paused once";

    // Ten frames' worth of time, far past the end of the movie. If paused time counted, the movie
    // would be over after the resume instead of still showing frame 0.
    g_Now += 1000;
    playing.Poll();
    EXPECT_EQ(playing.GetState(), CFlash::kPaused) << "a paused movie does not move on";
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetState(), CFlash::kPaused) << "one resume for two pauses";
    EXPECT_EQ(playing.GetVariable(u"pause_count"), u"1");
    CFlash::PauseAll(false);
    EXPECT_EQ(playing.GetState(), CFlash::kPlaying);
    EXPECT_EQ(playing.GetPauseCount(), 0);
    EXPECT_EQ(playing.GetVariable(u"pause_count"), u"0");
    EXPECT_EQ(m_Sound.calls.back(), "resume 7");
    EXPECT_EQ(stopped.GetState(), CFlash::kStopped);
    std::vector<uint32_t> p = Picture(playing);
    EXPECT_EQ(p[5 * 20 + 2], 0xFFFF0000u) << "still frame 0 after the pause";

    // A resume too many does not make the next pause a no-op.
    CFlash::PauseAll(false);
    // The count stays at 0. At -1 the next pause would only bring it back to 0 and the movie would
    // play on.
    EXPECT_EQ(playing.GetPauseCount(), 0);
    CFlash::PauseAll(true);
    EXPECT_EQ(playing.GetState(), CFlash::kPaused);
    CFlash::PauseAll(false);
}

TEST_F(FlashFixture, CommandsOfTheMovieArriveThroughTheSink)
{
    CSwfWriter movie(8, 8, 10);
    // The command is in frame 0's script, so it arrives while the constructor loads the movie. The
    // test neither polls nor moves the clock, and the sink must therefore be connected before the
    // first frame runs.
    movie.DoAction(CActionBuilder().Command("quit", "now"));
    movie.ShowFrame();
    Write("c.swf", movie);
    CFlash player(u"c.swf", 8, 8, "");
    ASSERT_NE(player.GetSink(), nullptr);
    EXPECT_EQ(player.GetSink()->GetCommandCount(), 1);
    EXPECT_EQ(player.GetSink()->GetLastCommand(), u"quit");
    EXPECT_EQ(player.GetSink()->GetLastArguments(), u"now");
}

// The site and the sink are called directly through their COM interfaces. Out parameters start
// with a value that is not null, such as 1, because otherwise an answer that forgets to clear them
// would look right.
TEST_F(FlashFixture, SiteAndSinkGiveTheirFixedAnswersAndNullEveryOutParameter)
{
    CFlash player;
    // Created with one reference, which belongs to the test and is given back by the last Release
    // on the site.
    CControlSite* site = new CControlSite(&player);
    IOleInPlaceSiteWindowless* s = site;
    IOleClientSite* client = site->GetClientSite();
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(s->GetWindow(&window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    IOleInPlaceFrame* frame = reinterpret_cast<IOleInPlaceFrame*>(1);
    IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    RECT position{1, 2, 3, 4}, clip{1, 2, 3, 4};
    // The frame information pointer is null here and the call must still succeed.
    EXPECT_EQ(s->GetWindowContext(&frame, &document, &position, &clip, nullptr), S_OK);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(document, nullptr);
    struct Answer
    {
        const char* name;
        HRESULT got, wanted;
    };
    RECT r{};
    // The calls run while the array is filled, from top to bottom; the loop below only compares
    // the results.
    const Answer answers[] = {
        {"CanInPlaceActivate", s->CanInPlaceActivate(), S_OK},
        {"CanWindowlessActivate", s->CanWindowlessActivate(), S_OK},
        {"RequestUIActivate", s->RequestUIActivate(), S_FALSE},
        {"GetCapture", s->GetCapture(), S_FALSE},
        {"SetCapture", s->SetCapture(TRUE), S_FALSE},
        {"ReleaseDC", s->ReleaseDC(nullptr), E_INVALIDARG},
        {"AdjustRect null", s->AdjustRect(nullptr), E_INVALIDARG},
        {"AdjustRect", s->AdjustRect(&r), S_OK},
        {"InvalidateRect", s->InvalidateRect(nullptr, TRUE), S_OK},
        {"SaveObject", client->SaveObject(), S_OK},
        {"ShowObject", client->ShowObject(), E_NOTIMPL},
        {"OnShowWindow", client->OnShowWindow(TRUE), E_NOTIMPL},
        {"RequestNewObjectLayout", client->RequestNewObjectLayout(), E_NOTIMPL},
    };
    for (const Answer& a : answers)
        EXPECT_EQ(a.got, a.wanted) << a.name;
    HDC dc = reinterpret_cast<HDC>(1);
    EXPECT_EQ(s->GetDC(nullptr, 0, &dc), E_INVALIDARG);
    EXPECT_EQ(dc, nullptr);
    IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
    EXPECT_EQ(client->GetMoniker(0, 0, &moniker), E_NOTIMPL);
    EXPECT_EQ(moniker, nullptr);
    IOleContainer* container = reinterpret_cast<IOleContainer*>(1);
    EXPECT_EQ(client->GetContainer(&container), E_NOINTERFACE);
    EXPECT_EQ(container, nullptr);
    LRESULT result = 5;
    EXPECT_EQ(s->OnDefWindowMessage(0, 0, 0, &result), S_FALSE);
    EXPECT_EQ(result, 0);

    void* object = &object;
    EXPECT_EQ(s->QueryInterface(IID_IViewObject, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // The client site is an interface pointer of its own, so the query must return exactly the one
    // GetClientSite gave, and the query back must return the first. A successful query adds a
    // reference, which is released right after the comparison.
    ASSERT_EQ(s->QueryInterface(IID_IOleClientSite, &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(client));
    client->Release();
    ASSERT_EQ(client->QueryInterface(IID_IOleInPlaceSiteWindowless, &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(s));
    s->Release();
    s->Release();

    CFlashSink* sink = new CFlashSink(&player);
    EXPECT_EQ(sink->QueryInterface(IID_IOleObject, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(sink->Invoke(DISPID_READYSTATECHANGE, IID_IUnknown, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr,
                           nullptr),
              S_OK);
    EXPECT_EQ(sink->Invoke(1234, IID_IUnknown, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    VARIANTARG one;
    VariantInit(&one);
    // One argument, where a command comes as two, its name and its arguments. The call must be
    // refused before it is counted, as the check of GetCommandCount shows.
    DISPPARAMS wrong{&one, nullptr, 1, 0};
    EXPECT_EQ(sink->Invoke(DISPID_FSCOMMAND, IID_IUnknown, 0, DISPATCH_METHOD, &wrong, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(sink->GetCommandCount(), 0);
    sink->Release();
}

TEST_F(FlashFixture, PlayersLeaveNoControlsBehind)
{
    Write("m.swf", TwoFrames());
    // Controls are counted relative to this value, so the test does not depend on what was alive
    // before it.
    const int before = mw::platform::flash::GetLiveControlCount();
    {
        CFlash a(u"m.swf", 20, 10, "");
        // A player without a movie also owns a control, hence two more and not one.
        CFlash b;
        EXPECT_EQ(CFlash::GetLiveCount(), 2u);
        EXPECT_EQ(mw::platform::flash::GetLiveControlCount(), before + 2);
    }
    EXPECT_EQ(mw::platform::flash::GetLiveControlCount(), before);
}

} // namespace
