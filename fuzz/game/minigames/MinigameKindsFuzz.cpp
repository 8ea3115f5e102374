// Every kind of minigame on made-up data: the input picks a kind from the
// table, brings its settings file and the values of the block arguments the
// kind reads, then a few hundred made-up mouse moves, clicks, frames,
// layouts, skips and save-and-load round trips, all through the game's
// routing and its minigames manager on a scene of the kind's own objects.
//
// Whatever the data, nothing crashes or reads out of bounds; a saved state
// fits its budget, is accepted back, and saves again to the same bytes.
//
// Input: byte 0 the kind (mod the table's size); u16 length (LE) and the
// settings file; per argument key of the kind a byte length and the value;
// then events of five bytes: the kind of event, two u16 numbers.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "anim/ClipLibrary.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "fuzz/support/CustomBlockHost.h"
#include "fuzz/support/DataFolder.h"
#include "game/hud/Hud.h"
#include "game/minigames/CellBoard.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/MinigameTypes.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockRouting.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/QuestDatabase.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/game/minigames/WatchEyesFixtures.h"

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A kind of the kit's own, so that the harness runs the kit's readers, board
// and looks before the puzzles join the table: a board of "cell" elements
// (start, target) below "board" (states), each cell the group "cell_NN" of
// the scene whose children "s0", "s1", ... are its looks; a click on a cell
// steps it and the cells its "links" name ("%i %i").
class CKitBoardGame : public game::CMinigame
{
public:
    void Skip() override { Complete(); }
    void Attach(qe::CSceneView& view) override
    {
        m_View = &view;
        for (qe::CSceneObject* cell : m_Cells)
            game::LogMinigamePart(m_View, cell);
    }
    void Detach() override { m_View = nullptr; }
    void Update(int32_t) override
    {
        StartMusic(m_View != nullptr);
        if (m_View && m_Board.IsAtTarget())
            Complete();
    }
    void Render(mw::graphics::CRenderer&) override {}
    bool OnMouseClick(mw::core::CPointF point) override
    {
        const int32_t cell = CellAt(point);
        if (cell < 0 || IsWon())
            return false;
        const int32_t cells[3] = {cell, m_Links[size_t(cell)].x, m_Links[size_t(cell)].y};
        if (!m_Board.Apply(cells))
            m_Board.Apply(std::span<const int32_t>(cells, 1));
        ShowLooks();
        return true;
    }
    bool OnMouseMove(mw::core::CPointF point) override
    {
        const int32_t cell = CellAt(point);
        m_Hover.Hover(cell);
        game::SetMinigameCursor(cell >= 0);
        return cell >= 0;
    }
    void Resize(int32_t, int32_t, float) override {}
    void SaveState(qe::CStateWriter& writer) override { m_Board.SaveState(writer); }
    bool LoadState(qe::CStateReader& reader) override
    {
        if (!m_Board.LoadState(reader))
            return false;
        ShowLooks();
        return true;
    }

protected:
    void LoadSettings() override
    {
        game::CMinigameSettings settings;
        settings.LoadFile(GetBlockValue("settings"));
        const mw::core::CSettingsGroup& board = settings.Element("board");
        std::vector<int32_t> start;
        std::vector<int32_t> target;
        for (const auto& cell : board.GetChildren())
        {
            mw::core::CFixedString88 id;
            if (!game::FormatId(id, "%s%02i", GetBlockValue("prefix"), int(start.size())))
                break;
            m_Cells.push_back(GetScene() ? GetScene()->FindObject(id) : nullptr);
            m_Links.push_back(game::ReadIntPair(game::ValueOf(*cell, "links")));
            start.push_back(game::ReadInt(game::ValueOf(*cell, "start")));
            target.push_back(game::ReadInt(game::ValueOf(*cell, "target")));
        }
        (void)game::ReadFloatPair(game::ValueOf(board, "origin"));
        (void)game::ReadColor(game::ValueOf(board, "color"));
        (void)game::ReadTrue(game::ValueOf(board, "wrap"));
        if (!m_Board.Reset(game::ReadInt(game::ValueOf(board, "states")), start, target))
        {
            m_Cells.clear();
            m_Links.clear();
        }
        ShowLooks();
    }

private:
    int32_t CellAt(mw::core::CPointF screen) const
    {
        mw::core::CPointF point;
        if (!game::ToScene(m_View, screen, point))
            return -1;
        for (size_t i = 0; i < m_Cells.size(); ++i)
            if (game::HitsObject(m_Cells[i], point))
                return int32_t(i);
        return -1;
    }
    void ShowLooks()
    {
        for (size_t i = 0; i < m_Cells.size(); ++i)
        {
            mw::core::CFixedString88 look;
            if (game::FormatId(look, "s%i", int(m_Board.GetState(int32_t(i)))))
                game::ShowOnly(m_Cells[i], look.view());
        }
    }

    qe::CSceneView* m_View = nullptr;
    game::CCellBoard m_Board;
    // The scene's (not owned); null where the scene has no such cell.
    std::vector<qe::CSceneObject*> m_Cells;
    std::vector<game::CPointI> m_Links;
    game::CHoverLatch m_Hover;
};

// A kind of minigame: its type, the settings file the input brings (a path
// of the data folder), the block arguments it is always given, the argument
// keys whose values the input brings, and the objects of its scene.
struct SKind
{
    const char* type;
    const char* settingsPath;
    std::vector<std::pair<const char*, const char*>> fixedArguments;
    std::vector<const char*> fuzzedKeys;
    std::string objects;
};

std::string Area(const std::string& id, int x, int y, int size)
{
    const std::string l = std::to_string(x), t = std::to_string(y), r = std::to_string(x + size),
                      b = std::to_string(y + size);
    return "<area id=\"" + id + "\" guid=\"A" + id + l + t + "\"><point offset=\"" + l + " " + t +
           "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b + "\"/><point offset=\"" +
           l + " " + b + "\"/></area>";
}

std::string KitBoardObjects()
{
    std::string xml;
    for (int i = 0; i < 6; ++i)
    {
        const std::string id = "cell_0" + std::to_string(i);
        xml += "<group id=\"" + id + "\" guid=\"G" + id + "\">";
        for (int s = 0; s < 3; ++s)
            xml += Area("s" + std::to_string(s), 200 + 250 * i, 400, 200);
        xml += "</group>";
    }
    return xml;
}

// The counting frame's scene: the note that stays clickable for the scene.
std::string AbacusObjects()
{
    return "<image id=\"abacus_note\" guid=\"Inote\" color=\"#255 255 255 255\" offset=\"1500 400\" "
           "size=\"200 150\"/>";
}

// The reef picture's scene: every object its settings file names (ids as the
// demo's), the groups with their children, the areas on a grid.
std::string PictureObjects()
{
    int next = 0;
    // An image or clip, each at a place of its own.
    auto piece = [&next](const std::string& element, const std::string& id, bool hidden, const char* extra) {
        const int n = next++;
        return "<" + element + " id=\"" + id + "\" guid=\"P" + std::to_string(n) + "\"" +
               (hidden ? " object_flags=\"2\"" : "") + extra + " color=\"#255 255 255 255\" offset=\"" +
               std::to_string(300 + 37 * n % 1300) + " " + std::to_string(100 + 53 * n % 800) + "\" size=\"90 70\"/>";
    };
    auto image = [&piece](const std::string& id, bool hidden = false) { return piece("image", id, hidden, ""); };
    auto clip = [&piece](const std::string& id, bool hidden = false) {
        return piece("clip", id, hidden, " clip_id=\"none\"");
    };
    auto group = [&next](const std::string& id, const std::string& children, bool hidden = false) {
        const int n = next++;
        return "<group id=\"" + id + "\" guid=\"P" + std::to_string(n) + "\"" +
               (hidden ? " object_flags=\"2\"" : "") + ">" + children + "</group>";
    };
    std::string stones;
    std::string stoneAreas;
    std::string lights;
    for (int c = 1; c <= 9; ++c)
    {
        const std::string id = std::to_string(c);
        stones += image(id, c % 3 == 0) + clip(id + "_up", true) + clip(id + "_down", true);
        stoneAreas += Area(id, 400 + 150 * ((c - 1) % 3), 300 + 150 * ((c - 1) / 3), 140);
        lights += image("Object" + id, true);
    }
    std::string beasts;
    for (const char* id : {"01", "02", "03", "04"})
        beasts += clip(id, true);
    return Area("pic_zoom_area", 1500, 600, 60) + image("pic_zoom_test", true) + Area("pic_moon_sun_area", 1400, 130, 100) +
           Area("pic_lever_area", 1400, 450, 100) + clip("pic_lever_art") +
           group("pic_figure", image("normal") + clip("right", true) + clip("ray")) +
           Area("pic_lock_area", 1370, 750, 120) + Area("pic_frame_area", 400, 750, 120) + clip("pic_key_in_lock", true) +
           group("pic_beasts", beasts, true) + image("pic_start_beast") +
           group("pic_moon_sun", clip("01") + clip("02", true)) +
           group("pic_moon_sun_lever", clip("01") + clip("02", true)) + group("pic_stones", stones) +
           group("pic_stone_areas", stoneAreas) + group("pic_lock_door", clip("02", true) + image("01")) +
           image("pic_key_in_frame") + image("pic_frame_cover") + image("pic_key_on_cursor", true) +
           group("pic_boat", image("normal") + clip("right", true)) + clip("pic_boat_glow") +
           clip("pic_key_insert", true) + clip("pic_frame_open", true) + clip("pic_lock_close", true) +
           image("pic_block", true) + Area("pic_say_area", 1100, 400, 100) +
           group("pic_boat_lights", lights) + image("pic_to_hide");
}

// The jigsaw's: three pieces (groups of a square area and a picture without
// a surface, and the three markers), the HUD's band and the places' clips.
std::string PuzzleObjects()
{
    std::string xml = Area("hud_area", 0, 930, 150);
    for (int i = 1; i <= 3; ++i)
    {
        const std::string id = "piece_" + std::to_string(i);
        xml += "<group id=\"" + id + "\" guid=\"P" + id + "\">";
        for (const char* marker : {"on", "azure", "press"})
            xml += "<image id=\"" + std::string(marker) + "\" guid=\"M" + marker[0] + std::to_string(i) +
                   "\" object_flags=\"2\" image_id=\"x\" offset=\"0 0\" size=\"200 200\"/>";
        xml += Area("pic", 300 * i, 300, 200) + "<image id=\"img\" guid=\"I" + id +
               "\" image_id=\"x\" offset=\"0 0\" size=\"200 200\"/></group>";
    }
    xml += "<group id=\"places\" guid=\"GPlaces\">";
    for (int i = 1; i <= 3; ++i)
        xml += "<clip id=\"0" + std::to_string(i) + "\" guid=\"C" + std::to_string(i) +
               "\" object_flags=\"2\" clip_id=\"x\" offset=\"0 0\" size=\"200 200\"/>";
    return xml + "</group>";
}
// The pick-ten block's scene: two groups of things to find (areas, so that
// they are hit without pictures), the clips of the first group's, an effect
// clip and a sign clip.
std::string PickTenObjects()
{
    std::string finds, clips;
    for (int i = 0; i < 4; ++i)
    {
        const std::string id = "thing" + std::to_string(i);
        finds += Area(id, 200 + 300 * i, 200, 200);
        clips += "<clip id=\"" + id + "\" guid=\"C" + id + "\" object_flags=\"2\" clip_id=\"none\" offset=\"" +
                 std::to_string(300 + 300 * i) + " 300\" size=\"100 100\"/>";
    }
    return "<clip id=\"fx\" guid=\"Cfx\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>"
           "<clip id=\"sign\" guid=\"Csign\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>"
           "<group id=\"finds\" guid=\"Gfinds\">" +
           finds + "</group><group id=\"clips\" guid=\"Gclips\">" + clips +
           "</group><group id=\"more\" guid=\"Gmore\">" + Area("extra", 200, 600, 300) + Area("extra", 300, 700, 100) +
           "</group>";
}

// The cycle animation's scene: a group of three steps (the second without a
// final picture) and a group whose second step has no area.
std::string CycleAnimationObjects()
{
    auto clip = [](const std::string& id, bool hidden) {
        return "<clip id=\"" + id + "\" guid=\"C" + id + "\"" + (hidden ? " object_flags=\"2\"" : "") +
               " clip_id=\"none\" offset=\"500 500\" size=\"200 200\"/>";
    };
    auto image = [](const std::string& id, bool hidden) {
        return "<image id=\"" + id + "\" guid=\"I" + id + "\"" + (hidden ? " object_flags=\"2\"" : "") +
               " offset=\"500 500\" size=\"200 200\"/>";
    };
    return "<group id=\"toy\" guid=\"Gtoy\">" + clip("clip1", true) + image("final1", false) +
           Area("area1", 400, 400, 200) + clip("clip2", true) + Area("area2", 400, 400, 200) + clip("clip3", true) +
           image("final3", true) + Area("area3", 400, 400, 200) + "</group><group id=\"gap\" guid=\"Ggap\">" +
           clip("clip1", false) + Area("area1", 900, 400, 200) + clip("clip2", false) + image("final2", false) +
           "</group>";
}
// The archive's sixteen plates: their areas and both faces, the break
// button and its looks.
std::string ArchivePlateObjects()
{
    std::string areas, trues, falses;
    for (int p = 1; p <= 16; ++p)
    {
        const std::string id = (p < 10 ? "0" : "") + std::to_string(p);
        const int x = 100 + 110 * ((p - 1) % 8), y = 100 + 110 * ((p - 1) / 8);
        areas += Area(id, x, y, 100);
        for (const char* face : {"t", "f"})
            (face[0] == 't' ? trues : falses) += "<clip id=\"" + id + "\" guid=\"C" + face + id + "\"" +
                                                 (p % 3 == 0 && face[0] == 'f' ? " object_flags=\"2\"" : "") +
                                                 " clip_id=\"none\" offset=\"" + std::to_string(x + 50) + " " +
                                                 std::to_string(y + 50) + "\" size=\"100 100\"/>";
    }
    return "<group id=\"plate_areas\" guid=\"GPA\">" + areas + "</group><group id=\"plates_true\" guid=\"GPT\">" +
           trues + "</group><group id=\"plates_false\" guid=\"GPF\">" + falses + "</group>" +
           Area("plate_break", 1450, 450, 100) +
           "<group id=\"plate_look\" guid=\"GPL\"><image id=\"over\" guid=\"IPO\" offset=\"1500 500\" "
           "size=\"10 10\"/><image id=\"press\" guid=\"IPP\" offset=\"1500 500\" size=\"10 10\"/></group>";
}

// Five bells with their areas and looks, and the lever.
std::string BellObjects()
{
    std::string xml = Area("bell_drop_area", 1450, 450, 100) +
                      "<group id=\"bell_drop_button\" guid=\"GBD\"><image id=\"normal\" guid=\"IBN\" offset=\"1500 "
                      "500\" size=\"10 10\"/><image id=\"down\" guid=\"IBD\" offset=\"1500 500\" size=\"10 "
                      "10\"/></group>";
    for (int b = 1; b <= 5; ++b)
    {
        const std::string n = std::to_string(b);
        xml += Area("bell_area_" + n, 250 * b, 300, 150) + "<group id=\"bell_" + n + "\" guid=\"GB" + n + "\">";
        for (const char* look : {"01", "02"})
            xml += std::string("<clip id=\"") + look + "\" guid=\"CB" + n + look + "\" clip_id=\"none\" offset=\"" +
                   std::to_string(250 * b + 75) + " 300\" size=\"150 150\"/>";
        xml += "</group>";
    }
    return xml;
}

// The permutation puzzles' scenes. An image of the scene at a point.
std::string PlainImage(const std::string& id, const std::string& guid, int x, int y, bool hidden = false)
{
    return "<image id=\"" + id + "\" guid=\"" + guid + "\"" + (hidden ? " object_flags=\"2\"" : "") + " offset=\"" +
           std::to_string(x) + " " + std::to_string(y) + "\" size=\"80 80\"/>";
}

// The tool board: five parts, three knobs and the restart button.
std::string ChangePlacesObjects()
{
    std::string xml;
    for (int p = 1; p <= 5; ++p)
        xml += PlainImage("part" + std::to_string(p), "IPart" + std::to_string(p), 200 * p, 300);
    for (int k = 1; k <= 3; ++k)
    {
        const std::string n = std::to_string(k);
        xml += Area("knob" + n, 300 * k, 800, 120) + PlainImage("art" + n, "IArt" + n, 300 * k, 800, true) +
               PlainImage("light" + n, "ILight" + n, 300 * k, 800, true);
    }
    return xml + Area("restart", 1400, 800, 120) + PlainImage("rart", "IRArt", 1400, 800, true) +
           PlainImage("rlight", "IRLight", 1400, 800, true);
}

// The witch hollow: four buttons and the two groups of tiles.
std::string WitchHollowObjects()
{
    std::string xml;
    for (int b = 1; b <= 4; ++b)
    {
        const std::string n = std::to_string(b);
        xml += Area("hb" + n, 250 * b, 900, 120);
        for (const char* look : {"hon", "hp"})
            xml += std::string("<clip id=\"") + look + n + "\" guid=\"C" + look + n +
                   "\" object_flags=\"2\" clip_id=\"none\" offset=\"" + std::to_string(250 * b + 60) +
                   " 960\" size=\"120 120\"/>";
    }
    std::string tiles, moving;
    for (int t = 1; t <= 6; ++t)
    {
        const std::string id = "0" + std::to_string(t);
        tiles += PlainImage(id, "IT" + id, 0, 0) + "<clip id=\"" + id + "_on\" guid=\"CT" + id +
                 "\" object_flags=\"2\" clip_id=\"none\" offset=\"0 0\" size=\"80 80\"/>";
        moving += PlainImage(id, "IM" + id, 0, 0);
    }
    return xml + "<group id=\"tiles\" guid=\"GTiles\">" + tiles + "</group><group id=\"moving\" guid=\"GMoving\">" +
           moving + "</group><clip id=\"ropes\" guid=\"CRopes\" clip_id=\"none\" offset=\"960 60\" size=\"900 40\"/>";
}

// The sluice: three rows of three chips, a button group per line and side
// (its "normal" look an area), the reset and the marks' clips.
std::string GatesSnakeObjects()
{
    std::string xml;
    for (int r = 1; r <= 3; ++r)
    {
        xml += "<group id=\"row" + std::to_string(r) + "\" guid=\"GRow" + std::to_string(r) + "\">";
        for (int c = 1; c <= 3; ++c)
            xml += PlainImage("0" + std::to_string(c), "IC" + std::to_string(r) + std::to_string(c), 740 + 110 * c,
                              270 + 110 * r);
        xml += "</group>";
    }
    int at = 0;
    for (const char* side : {"up", "down", "left", "right", "reset"})
        for (int n = 1; n <= (std::string(side) == "reset" ? 1 : 3); ++n)
        {
            const std::string id = std::string(side) + (std::string(side) == "reset" ? "" : std::to_string(n));
            const int x = 100 + 120 * (at % 15), y = 100 + 120 * (at / 15);
            ++at;
            xml += "<group id=\"" + id + "\" guid=\"G" + id + "\">" + Area("normal", x, y, 100) +
                   PlainImage("on", "IO" + id, x, y, true) + PlainImage("press", "IP" + id, x, y, true) +
                   PlainImage("lever", "IL" + id, x, y + 60) + "</group>";
        }
    for (const char* look : {"ray1", "red1", "green1", "glow1", "ray2", "red2", "green2", "glow2", "final"})
        xml += std::string("<clip id=\"") + look + "\" guid=\"C" + look + "\" clip_id=\"none\" offset=\"1700 500\" "
               "size=\"80 80\"/>";
    return xml;
}
// The kitchen tiles: eight tiles with their lights and places, twelve chip
// lights, the reset knob's group.
std::string KitchenObjects()
{
    std::string xml;
    for (int i = 1; i <= 8; ++i)
    {
        const std::string n = std::to_string(i);
        const int x = 400 + 300 * ((i - 1) / 4), y = 150 + 200 * ((i - 1) % 4);
        const std::string at = std::to_string(x + 60) + " " + std::to_string(y + 60);
        xml += Area("a" + n, x, y, 120) + "<image id=\"d" + n + "\" guid=\"Id" + n + "\" offset=\"" + at +
               "\" size=\"120 120\"/><image id=\"l" + n + "\" guid=\"Il" + n + "\" object_flags=\"2\" offset=\"" +
               at + "\" size=\"120 120\"/>";
    }
    for (int i = 1; i <= 12; ++i)
        xml += "<image id=\"c" + std::to_string(i) + "\" guid=\"Ic" + std::to_string(i) +
               "\" object_flags=\"2\" offset=\"100 100\" size=\"10 10\"/>";
    return xml + "<group id=\"knob\" guid=\"GKnob\">" + Area("area", 1300, 400, 100) +
           "<image id=\"over\" guid=\"IKO\" object_flags=\"2\" offset=\"1350 450\" size=\"10 10\"/></group>";
}

// The ring lock: six slots round the ring's centre, a shown and a hidden item.
std::string WitchLockObjects()
{
    std::string xml;
    for (int s = 0; s < 6; ++s)
        xml += Area("slot_" + std::to_string(s + 1), 900 + int(150 * std::cos(s * 1.047 + 0.524)),
                    440 + int(150 * std::sin(s * 1.047 + 0.524)), 80);
    return xml + "<image id=\"ring\" guid=\"IRing\" offset=\"970 475\" size=\"10 10\"/>"
                 "<image id=\"gone\" guid=\"IGone\" object_flags=\"2\" offset=\"970 475\" size=\"10 10\"/>";
}

// The sliding parts: sixteen places (areas "p01".."p16" on a grid), twelve
// balls ("b01_p01".."b03_p04") and the two lights.
std::string BedroomObjects()
{
    std::string xml = "<clip id=\"light\" guid=\"CBL\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>"
                      "<clip id=\"empty\" guid=\"CBE\" clip_id=\"none\" offset=\"0 0\" size=\"10 10\"/>";
    for (int p = 1; p <= 16; ++p)
    {
        const std::string n = (p < 10 ? "0" : "") + std::to_string(p);
        xml += Area("p" + n, 300 + 140 * ((p - 1) % 8), 300 + 300 * ((p - 1) / 8), 100);
    }
    for (int g = 1; g <= 3; ++g)
        for (int i = 1; i <= 4; ++i)
            xml += "<image id=\"b0" + std::to_string(g) + "_p0" + std::to_string(i) + "\" guid=\"IB" +
                   std::to_string(g) + std::to_string(i) + "\" offset=\"0 0\" size=\"10 10\"/>";
    return xml;
}

// The archive fountain: four button areas and the lever's looks.
std::string ArchiveFountainObjects()
{
    std::string xml;
    for (int b = 1; b <= 4; ++b)
        xml += Area("fb" + std::to_string(b), 200 * b, 400, 140);
    return xml + "<group id=\"lever\" guid=\"GLever\">" + PlainImage("on", "ILeverOn", 1600, 800, true) +
           PlainImage("normal", "ILeverNormal", 1600, 800) + "</group>";
}

// The pixie stones: eight stones with their areas, glows, cast signs and
// flashes (the last id too short to carry a number), and the restart group.
std::string PixieStoneObjects()
{
    std::string areas, glows, casts, flashes;
    for (int s = 1; s <= 8; ++s)
    {
        const std::string id = s < 8 ? "st0" + std::to_string(s) : "x";
        areas += Area(id, 150 * s, 600, 120);
        for (auto [group, guid] : {std::pair{&glows, "CG"}, std::pair{&casts, "CC"}, std::pair{&flashes, "CF"}})
            *group += "<clip id=\"" + id + "\" guid=\"" + guid + id + "\" object_flags=\"2\" clip_id=\"none\" offset=\"" +
                      std::to_string(150 * s + 60) + " 660\" size=\"100 100\"/>";
    }
    return "<group id=\"px_areas\" guid=\"GPxA\">" + areas + "</group><group id=\"px_glows\" guid=\"GPxG\">" + glows +
           "</group><group id=\"px_casts\" guid=\"GPxC\">" + casts + "</group><group id=\"px_flashes\" guid=\"GPxF\">" +
           flashes + "</group><group id=\"px_restart\" guid=\"GPxR\">" + Area("area", 1600, 850, 140) +
           PlainImage("art", "IPxArt", 1670, 920) + "</group>";
}

// One row per kind; each puzzle adds its own AT THE END. An input's first
// byte picks its row by place, so the kept seeds stay on their kinds only
// while the rows before them keep their places.
// mg24f: the shells: four shells (groups "shell_01".."shell_04" with their
// looks, their areas in "areas") and two lock groups.
std::string ShellObjects()
{
    std::string xml, areas;
    for (int n = 1; n <= 4; ++n)
    {
        const std::string id = "shell_0" + std::to_string(n);
        xml += "<group id=\"" + id + "\" guid=\"G" + id + "\">";
        for (const char* look : {"01", "02", "03", "04"})
            xml += PlainImage(look, std::string("I") + look + id, 200 * n, 300);
        xml += "</group>";
        areas += Area(id, 200 * n - 50, 250, 100);
    }
    for (int m = 1; m <= 2; ++m)
        xml += "<group id=\"lock" + std::to_string(m) + "\" guid=\"GL" + std::to_string(m) + "\">" +
               PlainImage("01", "IL" + std::to_string(m), 300 * m, 800) + "<clip id=\"02\" guid=\"CL" +
               std::to_string(m) + "\" object_flags=\"2\" clip_id=\"none\" offset=\"900 800\" size=\"10 10\"/></group>";
    return xml + "<group id=\"areas\" guid=\"GAreas\">" + areas + "</group>";
}

const std::vector<SKind>& Kinds()
{
    static const std::vector<SKind> kinds = {
        {"fuzz_kit_board", "properties/minigames/fuzz_kit_board.xml", {{"settings", "fuzz_kit_board.xml"}},
         {"prefix", "music", "description", "name"}, KitBoardObjects()},
        {"abacus_game", "properties/minigames/fuzz_abacus.xml", {{"settings", "fuzz_abacus.xml"}},
         {"music", "description", "name", "hint_object"}, AbacusObjects()},
        {"picture_minigame", "properties/minigames/fuzz_picture.xml",
         {{"properties", "properties/minigames/fuzz_picture.xml"}}, {"description", "name"}, PictureObjects()},
        // The jigsaw.
        {"puzzle_game", "properties/minigames/fuzz_puzzle_game.xml", {{"settings", "fuzz_puzzle_game.xml"}},
         {"hint_object", "name", "music"}, PuzzleObjects()},
        {"watch_eyes", "properties/minigames/fuzz_watch_eyes.xml", {{"settings", "fuzz_watch_eyes.xml"}},
         {"hint_object", "name"}, game::test::kWatchEyesObjects},
        // Block arguments only; the settings file is never read.
        {"pick_ten_game", "properties/minigames/unused.xml", {}, {"click_group", "clip_group", "click_group",
         "clip_group", "effect_clip", "sign_clip", "name"}, PickTenObjects()},
        {"cycle_animation", "properties/minigames/unused.xml", {}, {"group", "sound1", "time1", "say2", "time2",
         "sound3", "name"}, CycleAnimationObjects()},
        // The toggle locks.
        {"archive_plate", "properties/minigames/plates.xml", {{"settings", "plates.xml"}},
         {"click_areas", "true_group", "false_group", "break_area", "button_group", "music"}, ArchivePlateObjects()},
        {"cave_chest", "properties/minigames/cave_chest_game.xml", {}, {"music", "name"}, ""},
        {"bell_minigame", "properties/minigames/bells.xml", {{"properties", "properties/minigames/bells.xml"}},
         {"name"}, BellObjects()},
        // The permutation puzzles.
        {"change_places_game", "properties/minigames/fuzz_change.xml", {{"settings", "fuzz_change.xml"}},
         {"name", "music"}, ChangePlacesObjects()},
        {"witch_hollow_game", "properties/minigames/witch_hollow_game.xml",
         {{"area_prefix", "hb"}, {"button_on_prefix", "hon"}, {"button_click_prefix", "hp"}, {"tile_group", "tiles"},
          {"move_tile_group", "moving"}, {"clip_ropes", "ropes"}},
         {"area_prefix", "tile_group", "name"}, WitchHollowObjects()},
        {"gates_snake_game", "properties/minigames/fuzz_gates.xml", {{"settings", "fuzz_gates.xml"}}, {"name"},
         GatesSnakeObjects()},
        // The swap puzzles.
        {"kitchen_game", "properties/minigames/fuzz_kitchen.xml", {{"settings", "fuzz_kitchen.xml"}},
         {"music", "name", "hint_object"}, KitchenObjects()},
        // Block arguments only: the slots' prefix and the test items.
        {"witch_lock", "properties/minigames/unused.xml", {}, {"area_prefix", "test_item", "test_item2", "name"},
         WitchLockObjects()},
        // The start layout's name is fixed.
        {"bedroom_game", "properties/minigames/temp_bed_game.xml", {},
         {"object_prefix", "part_prefix", "area_prefix", "light_clip", "empty_light", "name"}, BedroomObjects()},
        // The ordered sequences: the fountain's file name is fixed.
        {"archive_fountain", "properties/minigames/archive_fountain_game.xml", {}, {"name", "hint_object"},
         ArchiveFountainObjects()},
        {"pixie_stone", "properties/minigames/fuzz_pixie.xml",
         {{"glow_clip", "px_glows"}, {"cast_glow_clips", "px_flashes"}, {"restart_minigame", "px_restart"},
          {"settings", "fuzz_pixie.xml"}},
         {"click_areas", "cast_normal_clips", "name"}, PixieStoneObjects()},
        // mg24f: the pond's altar crystals (its layout is its own: no file, no objects).
        {"minigame_altar", "properties/minigames/unused.xml", {}, {"name", "description"}, ""},
        {"underwater_shell", "properties/minigames/fuzz_shells.xml", {{"settings", "fuzz_shells.xml"}},
         {"click_areas", "locks_group01", "locks_group02", "random", "draw_gem", "particles", "name"},
         ShellObjects()},
    };
    return kinds;
}

class CHost : public game::CMinigamesHost
{
public:
    qe::CSceneView* GetTopView() override { return &View; }
    game::CHud* GetHud() override { return &Hud; }

    qe::CSceneView View;
    game::CHud Hud;
};

// Reads the input from its start; past the end every read is 0 or empty.
class CInput
{
public:
    CInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    uint16_t Word()
    {
        const uint16_t low = Byte();
        return uint16_t(low | (Byte() << 8));
    }
    std::string Text(size_t length)
    {
        length = std::min(length, m_Size - m_At);
        std::string text(reinterpret_cast<const char*>(m_Data + m_At), length);
        m_At += length;
        return text;
    }
    bool AtEnd() const { return m_At >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

// An attribute value of the input's bytes: control bytes dropped, the rest escaped.
std::string AttributeText(const std::string& bytes)
{
    std::string kept;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x20)
            kept += c;
    return mw::core::XmlEscape(kept);
}

std::string QuestXml(const SKind& kind, const std::vector<std::pair<std::string, std::string>>& arguments)
{
    std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Q"><scene id="s_k" guid="SK" flags="1" size="1920 1080"/></quest></Structure>
<scene_content guid="SK"><objects>)" + kind.objects +
                      R"(</objects><scripts><minigame_block guid="MK" minigame=")" + kind.type +
                      R"("><arguments>)";
    for (const auto& [key, value] : arguments)
        xml += "<argument key=\"" + key + "\" value=\"" + value + "\"/>";
    return xml + "</arguments></minigame_block></scripts></scene_content></quest_data>";
}

// The screen point of two input numbers: the screen and a margin around it.
mw::core::CPointF PointOf(uint16_t x, uint16_t y)
{
    return {float(x % 2300) - 190.0f, float(y % 1400) - 160.0f};
}

// Saves the minigames, loads the bytes back and saves again: the same bytes.
void RoundTrip(game::CMinigamesManager& minigames)
{
    qe::CStateWriter first;
    first.Allocate(size_t(minigames.GetMaxSaveSize()));
    minigames.SaveState(first);
    Check(!first.Failed());
    qe::CStateReader reader(first.GetData(), first.GetLength());
    Check(minigames.LoadState(reader));
    Check(reader.GetRemaining() == 0);
    qe::CStateWriter second;
    second.Allocate(size_t(minigames.GetMaxSaveSize()));
    minigames.SaveState(second);
    Check(second.GetLength() == first.GetLength());
    Check(std::equal(first.GetData(), first.GetData() + first.GetLength(), second.GetData()));
}

void Play(CInput& input, CHost& host, game::CMinigamesManager& minigames, qe::CQuest& quest)
{
    for (int events = 0; events < 400 && !input.AtEnd(); ++events)
    {
        const uint8_t what = input.Byte();
        const uint16_t x = input.Word();
        const uint16_t y = input.Word();
        switch (what % 9)
        {
        case 0:
        case 1:
            minigames.OnMouseMove(PointOf(x, y));
            break;
        case 2:
            minigames.OnMouseClick(PointOf(x, y));
            break;
        case 3:
        case 4:
            quest.Update();
            minigames.Update(int32_t(x % 200));
            break;
        case 5:
            RoundTrip(minigames);
            break;
        case 6:
        {
            const int width = 320 + x % 2000;
            const int height = 240 + y % 1200;
            host.View.SetViewSize(width, height);
            minigames.Resize(width, height, float(height) / 1080.0f);
            break;
        }
        case 7:
            if (x % 4 == 0)
                minigames.SkipActiveMinigame();
            else
                minigames.ActivateForScene(host.View);
            break;
        default:
        {
            constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                      -1e30f, 1e30f};
            minigames.OnMouseMove({kOdd[x % 4], kOdd[y % 4]});
            minigames.OnMouseClick({kOdd[y % 4], float(x)});
            break;
        }
        }
    }
}

struct CProcess
{
    CProcess()
    {
        // The clips of the kinds' scenes, read once from a folder of their own.
        const std::filesystem::path previous = std::filesystem::current_path();
        const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
        const std::string clips = game::test::kWatchEyesClips;
        mw::fuzz::WriteFuzzFile(root / "properties/clips.xml", reinterpret_cast<const uint8_t*>(clips.data()),
                                clips.size());
        std::filesystem::current_path(root);
        mw::misc::anim::CClipLibrary::GetInstance().Load();
        std::filesystem::current_path(previous);
        game::RegisterCustomBlocks();
        qe::CMinigameFactory::GetInstance().Register("fuzz_kit_board", &game::CreateMinigame<CKitBoardGame>);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CProcess process;
    CInput input(data, size);
    const SKind& kind = Kinds()[input.Byte() % Kinds().size()];
    const std::string settings = input.Text(input.Word());
    std::vector<std::pair<std::string, std::string>> arguments;
    for (const auto& [key, value] : kind.fixedArguments)
        arguments.emplace_back(key, value);
    for (const char* key : kind.fuzzedKeys)
        arguments.emplace_back(key, AttributeText(input.Text(input.Byte())));

    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path root = mw::fuzz::FreshFuzzFolder();
    const std::string quest = QuestXml(kind, arguments);
    mw::fuzz::WriteFuzzFile(root / qe::CQuestDatabase::kXmlPath, reinterpret_cast<const uint8_t*>(quest.data()),
                            quest.size());
    mw::fuzz::WriteFuzzFile(root / kind.settingsPath, reinterpret_cast<const uint8_t*>(settings.data()),
                            settings.size());
    std::filesystem::current_path(root);
    {
        qe::CQuestDatabase database;
        database.Load();
        qe::scripts::CScriptDatabase::GetInstance().Load();
        CHost host;
        auto window = std::make_unique<mw::fuzz::CCustomBlockHost>();
        window->Minigames.SetHost(&host);
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(&game::OnCustomBlockCreated,
                                                               static_cast<game::CCustomBlockHost*>(window.get()));
        std::unique_ptr<qe::CQuest> level = database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        if (level)
        {
            host.View.SetViewSize(1920, 1080);
            host.View.SetScene(level->FindScene(mw::core::CFixedString88("s_k")));
            level->StartScripts();
            window->Minigames.ActivateForScene(host.View);
            Play(input, host, window->Minigames, *level);
            RoundTrip(window->Minigames);
        }
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        host.View.SetScene(nullptr);
        window.reset();
        level.reset();
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    std::filesystem::current_path(previous);
    return 0;
}
