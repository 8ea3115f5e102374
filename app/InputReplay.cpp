/*
 * Reads recorded input events into memory and feeds them to a GUI target as their times come up.
 * Load fills the record list, Start rewinds it and notes the start time, and Update then sends the
 * due records through Dispatch, which also moves the system cursor for mouse moves. The playing
 * flag and the next index carry the state from frame to frame, so Update does nothing until Start
 * has run. Toggle joins loading and starting under one key.
 */
#include "app/InputReplay.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "app/Application.h"
#include "core/Log.h"
#include "core/TimeManager.h"

namespace mw::core
{
namespace
{

constexpr uint32_t kHeaderSize = 8;
constexpr const char* kDamagedCaption = "Ошибка";
constexpr const char* kDamagedMessage =
    "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка";

uint32_t ReadU32(const unsigned char* p)
{
    // Building the value from single bytes makes it independent of the machine's byte order and of
    // alignment: 10 00 00 00 in hex reads as 16.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// Owns the replay until the end of the process and marks it gone after.
struct ReplayHolder
{
    ~ReplayHolder() { dead = true; }
    CInputReplay replay;
    // A static flag of plain type stays readable after the holder is destroyed, which is when
    // GetInstance needs it.
    static inline bool dead = false;
};

} // namespace

CInputReplay& CInputReplay::GetInstance()
{
    static ReplayHolder holder;
    if (ReplayHolder::dead)
    {
        CLog::GetInstance().Print("core", 3, "Dead Reference Detected");
        static CInputReplay* inert = new CInputReplay; // never destroyed: outlives every static
        return *inert;
    }
    return holder.replay;
}

CTimeManager& CInputReplay::Time() const
{
    return m_Time ? *m_Time : CTimeManager::GetInstance();
}

// The result is false in every case, so Load can return it directly; clearing the list keeps
// partly read records from being played.
bool CInputReplay::RefuseDamagedFile()
{
    m_Records.clear();
    m_NextIndex = 0;
    ShowMessage(kDamagedCaption, kDamagedMessage);
    return false;
}

bool CInputReplay::Load(const char* path)
{
    std::ifstream file(path ? path : "", std::ios::binary);
    if (!file)
        return false;
    Clear();

    file.seekg(0, std::ios::end);
    // If the position cannot be read this is -1, which the test for the 8 header bytes also
    // refuses.
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    unsigned char header[kHeaderSize];
    if (size < std::streamoff(kHeaderSize) || !file.read(reinterpret_cast<char*>(header), kHeaderSize))
        return RefuseDamagedFile();
    const uint32_t tag = ReadU32(header);
    const uint64_t count = ReadU32(header + 4);
    // 64-bit arithmetic: a count near 2^32 cannot wrap past the check.
    if (tag != kRecordSize || kHeaderSize + count * kRecordSize > uint64_t(size))
        return RefuseDamagedFile();

    // The size check has bounded the count by the file's length, so a false count cannot cause a
    // huge allocation. Three records need 8 + 48 = 56 bytes; extra bytes at the end are ignored.
    std::vector<unsigned char> bytes(size_t(count * kRecordSize));
    if (!bytes.empty() && !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return RefuseDamagedFile();
    m_Records.resize(size_t(count));
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        const unsigned char* p = bytes.data() + i * kRecordSize;
        Record& record = m_Records[i];
        record.time = ReadU32(p);
        record.kindAndModifiers = p[4];
        record.reserved = p[5];
        record.code = ReadU16(p + 6);
        // The cast restores the sign: the bytes FF FF become -1, not 65535.
        record.x = int16_t(ReadU16(p + 8));
        record.y = int16_t(ReadU16(p + 10));
        record.reserved2 = ReadU32(p + 12);
    }
    return true;
}

void CInputReplay::Start()
{
    m_Playing = true;
    m_NextIndex = 0;
    m_StartTime = float(Time().GetTime());
}

void CInputReplay::Toggle()
{
    if (m_Playing)
    {
        Stop();
        return;
    }
    // If the file cannot be opened, the records of an earlier load play again; after a damaged
    // file the list is empty and the next Update ends playback.
    Load("replay");
    Start();
}

void CInputReplay::Clear()
{
    m_Records.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory back.
    m_Records.shrink_to_fit();
    m_NextIndex = 0;
}

void CInputReplay::Update(IReplayInputTarget& gui)
{
    if (!m_Playing)
        return;
    // Whole milliseconds since Start. With a start at 5000 and the time now 5120, played is 120: a
    // record at 119 is sent, one at 120 waits for a later frame.
    const int64_t played = int64_t(std::trunc(float(Time().GetTime()) - m_StartTime));
    while (m_NextIndex < m_Records.size() && int64_t(m_Records[m_NextIndex].time) < played)
    {
        const Record& record = m_Records[m_NextIndex];
        // Advanced before Dispatch, so the index is already past this record while its input is
        // being handled.
        ++m_NextIndex;
        Dispatch(record, gui);
        if (!m_Playing)
            return; // the dispatched input stopped the replay
    }
    if (m_NextIndex >= m_Records.size())
        m_Playing = false;
}

void CInputReplay::Dispatch(const Record& record, IReplayInputTarget& gui) const
{
    // The byte 0x25 splits into kind 5, a key press, and modifiers 2, which is Ctrl.
    const uint8_t kind = record.kindAndModifiers & 0x0F;
    const uint32_t modifiers = record.kindAndModifiers >> 4;
    // For key kinds x is the low half and y the high half: x = 1 and y = 0x1E give 0x001E0001. The
    // 16-bit casts stop a negative x from filling the high half with ones.
    const uint32_t value = uint32_t(uint16_t(record.x)) | uint32_t(uint16_t(record.y)) << 16;
    switch (kind)
    {
    case KindMouseDown: gui.SendMouseDown(record.x, record.y, record.code, modifiers); break;
    case KindMouseUp: gui.SendMouseUp(record.x, record.y, record.code, modifiers); break;
    case KindMouseMove:
        gui.SendMouseMove(record.x, record.y, modifiers);
        MoveSystemCursor(record.x, record.y);
        break;
    case KindDoubleClick: gui.SendMouseDoubleClick(record.x, record.y, modifiers); break;
    // The code is the wheel amount as recorded.
    case KindWheel: gui.SendMouseWheel(record.x, record.y, int16_t(record.code), modifiers); break;
    case KindKeyDown: gui.SendKeyDown(record.code, modifiers, value); break;
    case KindKeyUp: gui.SendKeyUp(record.code, modifiers, value); break;
    case KindChar: gui.SendChar(char16_t(record.code), modifiers, value); break;
    default: break; // kinds 8 to 15 are skipped
    }
}

CPointI CInputReplay::VirtualToClient(int32_t x, int32_t y, const graphics::Vector2& scale,
                                      const graphics::RectF& viewport)
{
    // Position and offset are truncated separately, which can differ by a pixel from truncating
    // the sum: x = 101 at scale 1.5 with offset 80.5 gives 151 + 80 = 231, not 232.
    CPointI point;
    point.x = int32_t(std::trunc(float(x) * scale.X)) + int32_t(std::trunc(viewport.X));
    point.y = int32_t(std::trunc(float(y) * scale.Y)) + int32_t(std::trunc(viewport.Y));
    return point;
}

// Recorded points go from virtual units to window pixels and then to screen pixels, the form the
// cursor call takes.
void CInputReplay::MoveSystemCursor(int32_t x, int32_t y) const
{
    CApplication* application = GetApplication();
    if (!application || !application->m_SystemIntegration)
        return;
    const graphics::CRenderer& renderer = application->m_Renderer;
    CPointI point = VirtualToClient(x, y, renderer.GetAspectK(), renderer.GetViewportRect());
    application->m_SystemIntegration->ClientToScreen(point);
    application->m_SystemIntegration->SetCursorPos(point);
}

void CInputReplay::Draw(graphics::CRenderer& renderer) const
{
    // Update clears the flag once the last record is sent, so the marker disappears with the end
    // of playback.
    if (!m_Playing)
        return;
    // A right-pointing triangle 40 wide and 50 high: the quad's second and
    // third corners coincide.
    const CPointF quad[4] = {{0.0f, 0.0f}, {40.0f, 25.0f}, {40.0f, 25.0f}, {0.0f, 50.0f}};
    renderer.FillQuad(quad, graphics::CColor{0, 255, 0, 255});
}

} // namespace mw::core
