#pragma once

#include <cstdint>
#include <vector>

#include "app/SystemIntegration.h"
#include "graphics/Renderer.h"

namespace mw::core
{

class CTimeManager;

// What a replay drives: the GUI manager's input operations, with points in
// virtual-screen units and the GUI manager's modifier bits (1 Shift, 2 Ctrl,
// 4 Alt). CReplayTargetFor adapts the GUI manager to it.
class IReplayInputTarget
{
public:
    virtual ~IReplayInputTarget() = default;
    virtual void SendMouseDown(int32_t x, int32_t y, int button, uint32_t modifiers) = 0;
    virtual void SendMouseUp(int32_t x, int32_t y, int button, uint32_t modifiers) = 0;
    virtual void SendMouseMove(int32_t x, int32_t y, uint32_t modifiers) = 0;
    virtual void SendMouseDoubleClick(int32_t x, int32_t y, uint32_t modifiers) = 0;
    virtual void SendMouseWheel(int32_t x, int32_t y, int notches, uint32_t modifiers) = 0;
    virtual void SendKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData) = 0;
    virtual void SendKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData) = 0;
    virtual void SendChar(char16_t character, uint32_t modifiers, uint32_t keyData) = 0;
};

// The replay target over a GUI manager with the Send* operations of
// mw::gui::CGUIManager (points as {x, y} pairs).
template <class GuiManager>
class CReplayTargetFor final : public IReplayInputTarget
{
public:
    explicit CReplayTargetFor(GuiManager& gui) : m_Gui(gui) {}
    void SendMouseDown(int32_t x, int32_t y, int button, uint32_t m) override { m_Gui.SendMouseDown({x, y}, button, m); }
    void SendMouseUp(int32_t x, int32_t y, int button, uint32_t m) override { m_Gui.SendMouseUp({x, y}, button, m); }
    void SendMouseMove(int32_t x, int32_t y, uint32_t m) override { m_Gui.SendMouseMove({x, y}, m); }
    void SendMouseDoubleClick(int32_t x, int32_t y, uint32_t m) override { m_Gui.SendMouseDoubleClick({x, y}, m); }
    void SendMouseWheel(int32_t x, int32_t y, int notches, uint32_t m) override
    {
        m_Gui.SendMouseWheel({x, y}, notches, m);
    }
    void SendKeyDown(uint32_t key, uint32_t m, uint32_t data) override { m_Gui.SendKeyDown(key, m, data); }
    void SendKeyUp(uint32_t key, uint32_t m, uint32_t data) override { m_Gui.SendKeyUp(key, m, data); }
    void SendChar(char16_t c, uint32_t m, uint32_t data) override { m_Gui.SendChar(c, m, data); }

private:
    GuiManager& m_Gui;
};

// The developer input replay: plays a recorded stream of mouse and keyboard
// events from a file into the GUI, as if a user performed them, with the
// recorded timing. The file: u32 16 (the record size), u32 record count,
// then the 16-byte records (see Record). Main thread only.
class CInputReplay
{
public:
    // One record as the file holds it, little-endian.
    struct Record
    {
        // Milliseconds after the start of playback; records are in playback order.
        uint32_t time = 0;
        // Kind in the low 4 bits (0 to 7; 8 to 15 are skipped), modifier bits in the high 4.
        uint8_t kindAndModifiers = 0;
        uint8_t reserved = 0;
        // Mouse button, wheel notches, key or character, by kind.
        uint16_t code = 0;
        // Virtual-screen units for the mouse kinds; for the key kinds the
        // four bytes are one value passed with the key.
        int16_t x = 0;
        int16_t y = 0;
        uint32_t reserved2 = 0;
    };
    static constexpr uint32_t kRecordSize = 16;
    enum Kind : uint8_t
    {
        KindMouseDown = 0,
        KindMouseUp = 1,
        KindMouseMove = 2,
        KindDoubleClick = 3,
        KindWheel = 4,
        KindKeyDown = 5,
        KindKeyUp = 6,
        KindChar = 7,
    };

    // The one replay, created on first use and destroyed at process exit;
    // a use after that logs "Dead Reference Detected" and gets an inert replay.
    static CInputReplay& GetInstance();

    CInputReplay() = default;

    // Reads a replay file. A file that cannot be opened changes nothing
    // (earlier records stay) and gives false. Otherwise the records are
    // freed first; a wrong tag, or a count the file does not hold, is
    // reported ("Ошибка") and leaves the replay empty (false).
    bool Load(const char* path);
    // Playing from the first record, timed from the time manager's root time now.
    void Start();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // The developer's key: stops a running replay, else loads "replay" from
    // the current folder and starts it whatever the load gave.
    void Toggle();
    // Once per frame before the GUI manager's update: dispatches every record
    // whose time lies before the time played so far, in file order. A
    // mouse move also moves the system cursor there through the platform
    // layer, when the application has one. Playing ends after the last record.
    void Update(IReplayInputTarget& gui);
    // While playing: the green marker at the top-left corner.
    void Draw(graphics::CRenderer& renderer) const;
    // Frees the records.
    void Clear();

    uint32_t GetRecordCount() const { return uint32_t(m_Records.size()); }
    uint32_t GetNextIndex() const { return m_NextIndex; }
    // The time manager read by Start and Update (null: the process-wide one).
    void SetTimeManager(CTimeManager* time) { m_Time = time; }

    // The window pixel of a point in virtual-screen units: truncated scaled
    // position plus the truncated letterbox offset.
    static CPointI VirtualToClient(int32_t x, int32_t y, const graphics::Vector2& scale,
                                   const graphics::RectF& viewport);

private:
    CTimeManager& Time() const;
    void Dispatch(const Record& record, IReplayInputTarget& gui) const;
    void MoveSystemCursor(int32_t x, int32_t y) const;
    // The report of a damaged file; the replay stays empty.
    bool RefuseDamagedFile();

    bool m_Playing = false;
    std::vector<Record> m_Records;
    uint32_t m_NextIndex = 0;
    // Root time (ms) at Start.
    float m_StartTime = 0.0f;
    CTimeManager* m_Time = nullptr;
};

} // namespace mw::core
