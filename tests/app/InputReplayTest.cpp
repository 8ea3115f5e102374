/*
 * Checks playback of recorded input by loading hand-built files and comparing the calls the replay
 * makes, as text, with expected lists. Record specs become file bytes in a temporary folder; a
 * frame then moves a manual clock on, updates the replay and takes the calls from the recording
 * target. With the clock driven by hand, due times are exact to the millisecond. The last test
 * covers the conversion from virtual to client pixels, which needs neither file nor clock.
 */
#include "app/InputReplay.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/TimeManager.h"
#include "tests/support/TempDir.h"

namespace
{

namespace fs = std::filesystem;
using mw::core::CInputReplay;
using mw::core::CTimeManager;

// Every call the replay makes, as text.
class CRecordingGui final : public mw::core::IReplayInputTarget
{
public:
    void SendMouseDown(int32_t x, int32_t y, int button, uint32_t m) override
    {
        Add("down " + Point(x, y) + " b" + std::to_string(button) + " m" + std::to_string(m));
    }
    void SendMouseUp(int32_t x, int32_t y, int button, uint32_t m) override
    {
        Add("up " + Point(x, y) + " b" + std::to_string(button) + " m" + std::to_string(m));
    }
    void SendMouseMove(int32_t x, int32_t y, uint32_t m) override { Add("move " + Point(x, y) + " m" + std::to_string(m)); }
    void SendMouseDoubleClick(int32_t x, int32_t y, uint32_t m) override
    {
        Add("double " + Point(x, y) + " m" + std::to_string(m));
    }
    void SendMouseWheel(int32_t x, int32_t y, int notches, uint32_t m) override
    {
        Add("wheel " + Point(x, y) + " n" + std::to_string(notches) + " m" + std::to_string(m));
    }
    void SendKeyDown(uint32_t key, uint32_t m, uint32_t data) override { Add(Key("keydown", key, m, data)); }
    void SendKeyUp(uint32_t key, uint32_t m, uint32_t data) override { Add(Key("keyup", key, m, data)); }
    void SendChar(char16_t c, uint32_t m, uint32_t data) override { Add(Key("char", c, m, data)); }

    // The calls since the last Take.
    std::vector<std::string> Take() { return std::exchange(m_Calls, {}); }

private:
    static std::string Point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string Key(const char* what, uint32_t key, uint32_t m, uint32_t data)
    {
        return std::string(what) + " " + std::to_string(key) + " m" + std::to_string(m) + " v" + std::to_string(data);
    }
    void Add(std::string call) { m_Calls.push_back(std::move(call)); }

    std::vector<std::string> m_Calls;
};

// One record before it is serialised. ReplayBytes writes the fields one by one, so struct padding
// and the host's byte order never reach the file.
struct RecordSpec
{
    uint32_t time;
    // The low four bits are the kind, the bits above them the modifiers: 0x64 is kind 4 (wheel)
    // with modifiers 6 (Ctrl and Alt).
    uint8_t kindAndModifiers;
    // Its meaning follows the kind: a button number, a signed count of wheel notches (0xFFFE is
    // -2), a key or a UTF-16 character.
    uint16_t code;
    // For key and character records x and y are not a position but the low and high half of one
    // 32-bit value.
    int16_t x;
    int16_t y;
};

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(char(v));
    out.push_back(char(v >> 8));
}

// A replay file: tag, count (the number of records unless given), records.
std::string ReplayBytes(const std::vector<RecordSpec>& records, uint32_t tag = 16, int64_t count = -1)
{
    std::string out;
    PutU32(out, tag);
    // The parameter is 64 bits wide so that -1 can mean "not given" while 0xFFFFFFFF still passes
    // as a real count.
    PutU32(out, count < 0 ? uint32_t(records.size()) : uint32_t(count));
    for (const RecordSpec& r : records)
    {
        PutU32(out, r.time);
        out.push_back(char(r.kindAndModifiers));
        out.push_back(char(0x5A)); // reserved bytes are ignored
        PutU16(out, r.code);
        // The cast keeps the bit pattern: -5 is written as the bytes FB FF.
        PutU16(out, uint16_t(r.x));
        PutU16(out, uint16_t(r.y));
        // Fills the record up to 16 bytes: 4 + 1 + 1 + 2 + 2 + 2 + 4.
        PutU32(out, 0xA5A5A5A5);
    }
    return out;
}

struct InputReplayPlayback : testing::Test
{
    mw::test::CTempDir folder;
    double now = 5000.0;
    CTimeManager time{[this] { return now; }};
    CInputReplay replay;
    CRecordingGui gui;

    InputReplayPlayback()
    {
        replay.SetTimeManager(&time);
        time.Update();
    }

    // The default name is the one Toggle looks for in the working folder.
    std::string WriteFile(const std::string& bytes, const std::string& name = "replay")
    {
        return folder.Write(name, bytes).string();
    }

    // One frame: time moves on, then the replay's update.
    std::vector<std::string> Frame(double milliseconds)
    {
        now += milliseconds;
        // The order matters: the replay must see the new time, and Take must come last to return
        // this frame's calls.
        time.Update();
        replay.Update(gui);
        return gui.Take();
    }
};

using Calls = std::vector<std::string>;

TEST_F(InputReplayPlayback, RecordsReachTheGuiOnceTheirTimeHasPassedInFileOrder)
{
    const std::vector<RecordSpec> records = {
        {0, 0x02, 0, 100, 200},                   // move
        {0, 0x10, 1, 100, 200},                   // right button down with Shift
        {50, 0x01, 1, 101, 201},                  // up
        {50, 0x09, 0, 7, 7},                      // kind 9: skipped
        {50, 0x03, 0, -5, 1080},                  // double click
        {120, 0x64, 0xFFFE, 300, 400},            // wheel -2 with Ctrl and Alt
        {120, 0x25, 0x41, 0x0001, 0x001E},        // key down, value from bytes 8..11
        {121, 0x06, 0x41, 0x0001, int16_t(0xC01E)}, // key up
        {200, 0x17, 0x0416, 1, 0},                // character with Shift
    };
    ASSERT_TRUE(replay.Load(WriteFile(ReplayBytes(records)).c_str()));
    EXPECT_EQ(replay.GetRecordCount(), records.size());

    replay.Start();
    EXPECT_TRUE(replay.IsPlaying());
    // The first frame plays 0 ms: nothing is due before it.
    EXPECT_EQ(Frame(0), Calls{});
    // 16 ms played, so both records at 0 are in the past. 0x10 is kind 0 (button down) with
    // modifier 1, hence "down" and m1.
    EXPECT_EQ(Frame(16), (Calls{"move 100,200 m0", "down 100,200 b1 m1"}));
    EXPECT_EQ(Frame(34), Calls{}); // 50 ms played: a record at 50 is not yet due
    EXPECT_EQ(Frame(1), (Calls{"up 101,201 b1 m0", "double -5,1080 m0"}));
    EXPECT_EQ(replay.GetNextIndex(), 5u); // the skipped record took its place
    // 151 ms played, so the records at 120 and 121 are due together. The key values join y and x:
    // 0x001E0001 is 1966081 and 0xC01E0001 is 3223191553.
    EXPECT_EQ(Frame(100), (Calls{"wheel 300,400 n-2 m6", "keydown 65 m2 v1966081", "keyup 65 m0 v3223191553"}));
    EXPECT_TRUE(replay.IsPlaying());
    EXPECT_EQ(Frame(100), (Calls{"char 1046 m1 v1"}));
    EXPECT_FALSE(replay.IsPlaying());
    EXPECT_EQ(Frame(100), Calls{});
    // The records stay for the next start.
    EXPECT_EQ(replay.GetRecordCount(), records.size());
}

TEST_F(InputReplayPlayback, ToggleStartsAndStopsAndAMissingFileReplaysTheLastRecording)
{
    const fs::path saved = fs::current_path();
    // Toggle takes no path and reads "replay" from the working folder, so the test moves there.
    fs::current_path(folder.Path());
    WriteFile(ReplayBytes({{10, 0x02, 0, 1, 2}, {500, 0x02, 0, 3, 4}}));

    replay.Toggle();
    EXPECT_TRUE(replay.IsPlaying());
    Frame(0);
    EXPECT_EQ(Frame(20), Calls{"move 1,2 m0"});
    replay.Toggle();
    EXPECT_FALSE(replay.IsPlaying());
    EXPECT_EQ(Frame(1000), Calls{});

    // Without the file the loaded recording plays again from its start.
    fs::remove(folder.Path() / "replay");
    replay.Toggle();
    EXPECT_TRUE(replay.IsPlaying());
    Frame(0);
    EXPECT_EQ(Frame(600), (Calls{"move 1,2 m0", "move 3,4 m0"}));
    EXPECT_FALSE(replay.IsPlaying());
    // The working folder belongs to the whole process, so it is put back for later tests.
    fs::current_path(saved);
}

TEST_F(InputReplayPlayback, DamagedFilesAreReportedAndLeaveTheReplayEmpty)
{
    mw::core::SetMessageBoxesSuppressed(true);
    const std::string logPath = (folder.Path() / "log.mwlog").string();
    mw::core::CLog::GetInstance().Open(fs::path(logPath).u16string());

    const std::string one = ReplayBytes({{0, 0x02, 0, 1, 1}});
    // A record takes 16 bytes, so a count of 0x10000001 asks for 0x100000010 bytes, which wraps to
    // 16 in 32 bits, just what the file holds after its header. The size check has to withstand
    // that. The six-byte file ends in the middle of the count.
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"wrong tag", ReplayBytes({{0, 0x02, 0, 1, 1}}, 12)},
        {"count beyond the file", ReplayBytes({{0, 0x02, 0, 1, 1}}, 16, 2)},
        {"count that wraps 32 bits when multiplied", ReplayBytes({{0, 0x02, 0, 1, 1}}, 16, 0x10000001)},
        {"largest count", ReplayBytes({}, 16, 0xFFFFFFFF)},
        {"record cut short", one.substr(0, one.size() - 1)},
        {"no count", one.substr(0, 6)},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Loads a good record first, so that a count of 0 afterwards shows that the failed load
        // cleared it.
        ASSERT_TRUE(replay.Load(WriteFile(ReplayBytes({{0, 0x02, 0, 9, 9}}), "good").c_str()));
        ASSERT_EQ(replay.GetRecordCount(), 1u);
        EXPECT_FALSE(replay.Load(WriteFile(c.bytes, "bad").c_str()));
        EXPECT_EQ(replay.GetRecordCount(), 0u);
        replay.Start();
        Frame(0);
        EXPECT_EQ(Frame(100), Calls{});
        EXPECT_FALSE(replay.IsPlaying());
    }
    mw::core::CLog::GetInstance().Flush();
    const std::string log = mw::test::ReadFileBytes(logPath);
    size_t reports = 0;
    // Counts the "cannot load" message, expected once per bad file. The search resumes one byte
    // on, or it would find the same match again.
    for (size_t at = log.find("Невозможно загрузить"); at != std::string::npos; at = log.find("Невозможно загрузить", at + 1))
        ++reports;
    EXPECT_EQ(reports, std::size(cases)) << log;
    EXPECT_NE(log.find("Ошибка"), std::string::npos);
    EXPECT_NE(log.find("Файл испорчен либо сохранен другой версией движка"), std::string::npos);

    // A file that cannot be opened is no report and keeps the records.
    ASSERT_TRUE(replay.Load(WriteFile(ReplayBytes({{0, 0x02, 0, 9, 9}}), "good").c_str()));
    // Keeping the records here is what lets Toggle replay the last recording when its file is
    // gone.
    EXPECT_FALSE(replay.Load((folder.Path() / "absent").string().c_str()));
    EXPECT_EQ(replay.GetRecordCount(), 1u);
}

TEST(InputReplay, CursorPixelIsTruncatedScalePlusTruncatedLetterboxOffset)
{
    // The scaled position and the offset are truncated apart and then added: 1079 * 0.5 = 539.5
    // gives 539, 60.75 gives 60, together 599. Truncating the sum 600.25 would give 600.
    struct Case
    {
        int32_t x, y;
        float scaleX, scaleY, offsetX, offsetY;
        int32_t pixelX, pixelY;
    } cases[] = {
        {0, 0, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0},
        {1919, 1079, 0.5f, 0.5f, 0.0f, 60.75f, 959, 599},
        {33, 33, 0.7f, 0.7f, 100.9f, 0.0f, 123, 23},
        {-10, -10, 0.5f, 0.5f, 10.0f, 10.0f, 5, 5},
    };
    for (const Case& c : cases)
    {
        mw::graphics::RectF viewport;
        viewport.X = c.offsetX;
        viewport.Y = c.offsetY;
        const mw::core::CPointI pixel =
            CInputReplay::VirtualToClient(c.x, c.y, {c.scaleX, c.scaleY}, viewport);
        EXPECT_EQ(pixel.x, c.pixelX) << c.x;
        EXPECT_EQ(pixel.y, c.pixelY) << c.y;
    }
}

} // namespace
