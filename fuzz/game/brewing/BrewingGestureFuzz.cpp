// A cooking station's gesture action on made-up arrows and made-up pointer
// paths: the input brings the arrows settings file, the action's own
// overrides (angle, error radius, centre) and a few hundred presses, moves,
// releases, frames and layouts.
//
// Whatever the data, nothing crashes, hangs or reads out of bounds; the
// system cursor is hidden exactly while a drag goes on, and an action only
// counts as performed once.
//
// Input: byte 0 the station and arrow (mod the table's size); u16 length
// (LE) and the arrows file; three byte-length texts: the action's "angle",
// "error_pixels" and "center_pos"; then events of five bytes: the kind of
// event, two u16 numbers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "anim/ClipLibrary.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "fuzz/support/DataFolder.h"
#include "game/brewing/CookingActions.h"
#include "gui/CursorManager.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Station
{
    const char* station;
    const char* arrow;
};
constexpr Station kStations[] = {{"crush", "press"}, {"cut", "slice"},   {"cut", "chop"},
                                 {"grate", "grate"}, {"distill", "pour"}, {"stir", "stir"}};

// The arrows' clip templates as the demo has them, without their pictures.
constexpr const char* kClips = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip id="progress_arrow_straight" x="0" y="0" w="480" h="120">
  <image id="arrow" i_id="none" vis="true" p="240 60" py="-240 -60 240 -60 240 60 -240 60"/>
</Clip>
<Clip id="progress_arrow_arc" x="0" y="0" w="480" h="300">
  <image id="arrow" i_id="none" vis="true" p="240 150" py="-240 -150 240 -150 240 150 -240 150"/>
</Clip>
)";

class CInput
{
public:
    CInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Left() const { return m_Size - m_At; }
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    uint16_t U16()
    {
        const uint16_t low = Byte();
        return uint16_t(low | (uint16_t(Byte()) << 8));
    }
    std::string Text(size_t length)
    {
        std::string text;
        for (size_t i = 0; i < length && m_At < m_Size; ++i)
            text += char(m_Data[m_At++]);
        return text;
    }
    // An attribute value: quotes and markup characters become spaces.
    std::string Value()
    {
        std::string text = Text(Byte());
        for (char& c : text)
            if (c == '"' || c == '<' || c == '>' || c == '&' || uint8_t(c) < 32)
                c = ' ';
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mw::core::SetMessageBoxesSuppressed(true);
    CInput input(data, size);
    const Station& station = kStations[input.Byte() % (sizeof(kStations) / sizeof(kStations[0]))];
    const std::string arrows = input.Text(input.U16());
    mw::fuzz::CDataFolder folder("properties/progress_arrows.xml", reinterpret_cast<const uint8_t*>(arrows.data()),
                                 arrows.size());
    static const bool clips = [] {
        mw::fuzz::WriteFuzzFile("properties/clips.xml", reinterpret_cast<const uint8_t*>(kClips),
                                std::char_traits<char>::length(kClips));
        return mw::misc::anim::CClipLibrary::GetInstance().Load();
    }();
    (void)clips;

    const std::string action = std::string("<?xml version=\"1.0\"?>\n<a arrow_id=\"") + station.arrow +
                               "\" win_clip=\"none\" angle=\"" + input.Value() + "\" error_pixels=\"" +
                               input.Value() + "\" center_pos=\"" + input.Value() + "\"/>";
    mw::core::CSettings node;
    if (!node.LoadXmlFromMemory(action.data(), action.size()))
        return 0;
    qe::CQuestDatabase database;
    auto quest = mw::test::BuildQuest(database, {mw::test::SizedScene("ms", 1920, 1080, {0, 0, 1920, 1080}, 2)});
    Check(quest != nullptr);

    mw::gui::CCursorManager& cursors = mw::gui::CCursorManager::GetInstance();
    cursors.SetCursorHidden(false);
    {
        game::CCookingMinigameAction gesture(nullptr, quest->GetScene(0), node.GetFirstChild(),
                                             mw::core::CFixedString88(station.station), nullptr);
        gesture.Resize(1920, 1080, 1.0f);
        gesture.Start();
        int performed = 0;
        for (int i = 0; i < 400 && input.Left() >= 5; ++i)
        {
            const uint8_t kind = input.Byte();
            const mw::core::CPointF point{float(input.U16() % 2400) - 240.0f, float(input.U16() % 1400) - 160.0f};
            switch (kind % 5)
            {
            case 0: gesture.OnMouseDown(point, point); break;
            case 1: gesture.OnMouseMove(point, point); break;
            case 2:
                if (gesture.OnMouseUp(point, point))
                    ++performed;
                break;
            case 3: gesture.Update(kind); break;
            default: gesture.Resize(640 + kind * 8, 480 + kind * 4, float(480 + kind * 4) / 1080.0f); break;
            }
            Check(cursors.IsCursorHidden() == gesture.GetArrow().IsDragging());
            Check(performed <= 1);
            Check(performed == 0 || gesture.GetState() != game::CCookingMinigameActionBase::Waiting);
        }
        gesture.Abandon();
        Check(!cursors.IsCursorHidden());
    }
    return 0;
}
