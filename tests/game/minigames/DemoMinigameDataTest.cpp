// The toggle-and-cycle puzzles' rule of solvability, shown on small starts
// that can and cannot be won, and applied to every settings file of these
// kinds that the demo ships: none may be a dead end, none may be won before
// the player has touched it.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "game/minigames/Arrangement.h"
#include "game/minigames/BedroomGame.h"
#include "tests/game/minigames/ArrangementRules.h"
#include "tests/game/minigames/ToggleCycleRules.h"

namespace
{

using game::test::Verdict;

// The answer is a reference into doc, so the caller has to own doc and keep it alive for as long
// as the root is used; the tables below declare doc first and pass it in for that reason. A body
// that does not parse fails the test but does not stop it.
const mw::core::CSettingsGroup& RootOf(mw::core::CSettings& doc, const std::string& body)
{
    // The declaration is put in front here, so a body starts straight with its root element and
    // must not bring a declaration of its own.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body;
    EXPECT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size())) << xml;
    return doc.GetFirstChild();
}

// Clicks are additions modulo 2: their order does not matter and the same click made twice cancels
// itself. A start can thus be won when some set of clicks, each used at most once, flips exactly
// the cells in which start and target differ.
TEST(ToggleCycleRules, ToggleSystemsAreSolvedOverGf2)
{
    struct Case
    {
        // The text names the row when an expectation fails; it plays no part in the check.
        const char* what;
        // Written in the rows as the number of cells, then for each click the cells it flips, then
        // the start and the target, one flag for each cell.
        game::test::ToggleSystem system;
        bool winnable;
        // Kept apart from winnable, because a start that equals its target is both: the second row
        // has no click at all and still expects true twice.
        bool alreadyWon;
    };
    // The 2x2 row is won by the clicks 0, 1 and 2. Together they touch cell 0 three times and the
    // cells 1, 2 and 3 twice each, so only cell 0 ends up changed. The ring rows differ in parity
    // alone: a click flips all three cells, so 000 becomes 111 at once, while 100 only alternates
    // with 011 and never gets there.
    const std::vector<Case> cases = {
        {"every cell its own switch", {3, {{0}, {1}, {2}}, {true, false, true}, {false, false, false}}, true, false},
        {"start already the target", {2, {}, {true, false}, {true, false}}, true, true},
        {"a cell no click reaches", {2, {{0}}, {false, true}, {false, false}}, false, false},
        {"both clicks flip the same pair: odd parity",
         {2, {{0, 1}, {0, 1}}, {true, false}, {false, false}},
         false,
         false},
        {"a cell listed twice flips back", {1, {{0, 0}}, {true}, {false}}, false, false},
        {"2x2 lights-out: each cell and its two neighbours",
         {4, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}, {true, false, false, false}, {false, false, false, false}},
         true,
         false},
        {"ring of three, every click flips all: one bell off",
         {3, {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}, {true, false, false}, {true, true, true}},
         false,
         false},
        {"ring of three, every click flips all: all off",
         {3, {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}, {false, false, false}, {true, true, true}},
         true,
         false},
        {"a move past the last cell", {1, {{1}}, {true}, {false}}, false, false},
    };
    for (const Case& c : cases)
    {
        // CheckToggles also gives its reason in m_Why, which is streamed into the message so that
        // a wrong verdict can be understood without a debugger.
        const Verdict v = game::test::CheckToggles(c.system);
        EXPECT_EQ(v.m_Winnable, c.winnable) << c.what << ": " << v.m_Why;
        EXPECT_EQ(v.m_AlreadyWon, c.alreadyWon) << c.what;
    }
}

// An abacus document: 7 columns with their clips unless cleared, `cells`
// WinField children whose target and start are given as digit strings.
std::string AbacusXml(const std::string& targets, const std::string& starts, int clipless = -1)
{
    std::string xml = "<Settings final_time=\"0\">";
    // The column numbered clipless keeps its loop but loses the three colour-change clips, which
    // makes it a column that cannot be clicked. The default of -1 equals no column number, so then
    // all seven keep their clips.
    for (int c = 0; c < 7; ++c)
        xml += c == clipless ? "<Column loop=\"l\"/>"
                             : "<Column red_in_white=\"a\" white_in_black=\"b\" "
                               "black_in_red=\"c\" loop=\"l\"/>";
    xml += "<WinField>";
    // The loop runs over targets and indexes starts with the same n, so starts must be at least as
    // long as targets. Cell n takes the nth character of both.
    for (size_t n = 0; n < targets.size(); ++n)
    {
        xml += "<cell";
        // An underscore leaves the attribute out altogether, which is a different case from a
        // digit outside 1 to 3: the tables below use both, and expect both to be refused.
        if (targets[n] != '_')
            xml += std::string(" true_value=\"") + targets[n] + "\"";
        if (starts[n] != '_')
            xml += std::string(" value=\"") + starts[n] + "\"";
        xml += "/>";
    }
    return xml + "</WinField></Settings>";
}

// A cell steps through three colours in a ring, so any colour is at most two clicks from any
// other. What can still block a board is a wrong number of cells, a colour outside the ring, a
// missing attribute or a column that does not react.
TEST(ToggleCycleRules, AbacusCellsCycleToAnyOfTheirThreeColours)
{
    // Forty-two cells are six for each of the seven columns, and a board where all of them want
    // colour 2 is the base that every row below changes in one or two places.
    const std::string goal(42, '2');
    // The string is taken by value, so goal itself stays as it is and calls can be nested:
    // with(with(goal, 0, '1'), 41, '3') changes the first and the last cell of one copy.
    auto with = [](std::string s, size_t at, char c) {
        s[at] = c;
        return s;
    };
    struct Case
    {
        const char* what;
        std::string xml;
        bool winnable;
    };
    // Cells are counted across the columns, so cell n stands in column n % 7. With column 3 dead,
    // cell 10 (10 % 7 = 3) is stuck on its wrong colour and the board is lost, whereas cell 11 (11
    // % 7 = 4) stands in a working column and can still be turned. The row with 43 cells puts a 9
    // in the extra one, which would be refused if it were read.
    const std::vector<Case> cases = {
        {"every colour reachable in at most two clicks", AbacusXml(goal, with(with(goal, 0, '1'), 41, '3')), true},
        {"a 43rd cell is not read", AbacusXml(goal + "9", with(goal, 5, '3') + "9"), true},
        {"only 41 cells", AbacusXml(goal.substr(1), goal.substr(1)), false},
        {"a start colour 4", AbacusXml(goal, with(goal, 9, '4')), false},
        {"a target colour 0", AbacusXml(with(goal, 9, '0'), goal), false},
        {"a cell without a value", AbacusXml(goal, with(goal, 20, '_')), false},
        {"a cell without a target", AbacusXml(with(goal, 20, '_'), goal), false},
        {"column 3 cannot be clicked and its cell 10 must turn", AbacusXml(goal, with(goal, 10, '1'), 3), false},
        {"column 3 cannot be clicked but its cells are right", AbacusXml(goal, with(goal, 11, '1'), 3), true},
    };
    for (const Case& c : cases)
    {
        // A new document for each row, declared before the root is taken from it, because
        // CheckAbacus works on a reference into it.
        mw::core::CSettings doc;
        const Verdict v = game::test::CheckAbacus(RootOf(doc, c.xml));
        EXPECT_EQ(v.m_Winnable, c.winnable) << c.what << ": " << v.m_Why;
    }
}

// A star that is not as needed must be switched by a click on it, so winning depends on the click
// radius and on no earlier star lying over it. The rows also fix which children count as stars at
// all.
TEST(ToggleCycleRules, CaveChestStarsNeedTheirOwnSpotAndARadius)
{
    struct Case
    {
        const char* what;
        const char* xml;
        bool winnable;
        bool alreadyWon;
    };
    // With radius 40, stars 200 apart each take their own clicks, but one 10 away from an earlier
    // star counts as covered by it. Only the exact text "true" asks for a lit star: "True" and a
    // missing needed_value both ask for a dark one. In the row that starts with a glint, the one
    // star is dark and may stay so, hence winnable and already won; a document without stars is
    // neither.
    const std::vector<Case> cases = {
        {"two stars to switch",
         R"(<Settings radius="40"><star pos="100 100" is_on="true"/><star pos="300 100" needed_value="true"/></Settings>)",
         true, false},
        {"a needed_value other than \"true\" must be dark",
         R"(<Settings radius="40"><star pos="100 100" is_on="true" needed_value="True"/></Settings>)", true, false},
        {"already matching: still winnable, but asks nothing",
         R"(<Settings radius="40"><star pos="100 100" is_on="true" needed_value="true"/></Settings>)", true, true},
        {"radius 0: no star takes a click",
         R"(<Settings radius="0"><star pos="100 100" needed_value="true"/></Settings>)", false, false},
        {"no radius at all", R"(<Settings><star pos="100 100" needed_value="true"/></Settings>)", false, false},
        {"a second star under the first one",
         R"(<Settings radius="40"><star pos="100 100"/><star pos="110 100" needed_value="true"/></Settings>)", false,
         false},
        {"a later sibling of another name is a star too, and shadowed",
         R"(<Settings radius="40"><star pos="100 100"/><glint pos="100 100" needed_value="true"/></Settings>)", false,
         false},
        {"children before the first star are not stars",
         R"(<Settings radius="40"><glint pos="100 100" needed_value="true"/><star pos="100 100"/></Settings>)", true,
         true},
        {"no star", R"(<Settings radius="40"/>)", false, false},
    };
    for (const Case& c : cases)
    {
        mw::core::CSettings doc;
        const Verdict v = game::test::CheckCaveChest(RootOf(doc, c.xml));
        EXPECT_EQ(v.m_Winnable, c.winnable) << c.what << ": " << v.m_Why;
        EXPECT_EQ(v.m_AlreadyWon, c.alreadyWon) << c.what;
    }
}

// A click switches the bell and the bells it links to, and the goal is all of them on. That makes
// it the same modulo 2 question as the toggle systems above, with the additional rules of how
// links are read and which bells can be clicked.
TEST(ToggleCycleRules, BellsSwitchWithTheirLinksUntilAllAreOn)
{
    // Bell n: area, start and links.
    auto bell = [](bool on, std::vector<const char*> links, bool area = true) {
        // Leaving out area_id gives a bell that cannot be clicked itself but can still be switched
        // through the link of another bell.
        std::string xml = std::string("<bell") + (area ? " area_id=\"a\"" : "") + " obj_id=\"g\" start_state=\"" +
                          (on ? "true" : "false") + "\">";
        for (const char* id : links)
            xml += std::string("<link id=\"") + id + "\"/>";
        return xml + "</bell>";
    };
    // The order of the list gives the bells their numbers, counted from 1, and these are the
    // numbers the links use.
    auto doc = [](std::vector<std::string> bells) {
        std::string xml = "<Settings drop_game_area=\"d\">";
        for (const auto& b : bells)
            xml += b;
        return xml + "</Settings>";
    };
    struct Case
    {
        const char* what;
        std::string xml;
        bool winnable;
    };
    // The ring starts with bells 1 and 3 on. Clicking 1, 2 and 3 once each flips bell 2 three
    // times, bells 1 and 3 twice and bells 4 and 5 once, so all five end up on. In the row about
    // the first three links, 2, 2, 3 nets out to bells 1 and 3, which puts bell 3 off; had the
    // fourth link counted, bell 1 alone would change and the start could be won.
    const std::vector<Case> cases = {
        {"a ring of five, each with both neighbours",
         doc({bell(true, {"2", "5"}), bell(false, {"1", "3"}), bell(true, {"2", "4"}), bell(false, {"3", "5"}),
              bell(false, {"4", "1"})}),
         true},
        {"two bells linked to each other, one on", doc({bell(true, {"2"}), bell(false, {"1"})}), false},
        {"the same pair, both off", doc({bell(false, {"2"}), bell(false, {"1"})}), true},
        {"a link listed twice switches back", doc({bell(false, {"2", "2"}), bell(false, {}, false)}), false},
        {"links 0 and empty are none", doc({bell(false, {"0", ""}), bell(false, {})}), true},
        {"only the first three links count",
         doc({bell(false, {"2", "2", "3", "3"}), bell(true, {}, false), bell(true, {}, false)}), false},
        {"a link past the last bell", doc({bell(false, {"3"}), bell(true, {})}), false},
        {"a negative link", doc({bell(false, {"-1"}), bell(true, {})}), false},
        {"an off bell without a click area", doc({bell(false, {}, false), bell(true, {})}), false},
        {"no bells", doc({}), false},
    };
    for (const Case& c : cases)
    {
        mw::core::CSettings settings;
        const Verdict v = game::test::CheckBell(RootOf(settings, c.xml));
        EXPECT_EQ(v.m_Winnable, c.winnable) << c.what << ": " << v.m_Why;
    }
}

// True in start means the plate shows its true face and has to be turned. No plate moves another,
// so the verdict comes down to each plate by itself: either it is right already or it can be
// clicked.
TEST(ToggleCycleRules, ArchivePlatesTurnOneByOneToTheirFalseFaces)
{
    std::array<bool, 16> start{};
    std::array<bool, 16> clickable{};
    clickable.fill(true);
    EXPECT_TRUE(game::test::CheckArchivePlates(start, clickable).m_AlreadyWon);
    start.fill(true);
    // All sixteen plates are wrong but each can be clicked, so sixteen independent turns win.
    EXPECT_TRUE(game::test::CheckArchivePlates(start, clickable).m_Winnable);
    // A plate whose click area is missing cannot leave its true face.
    clickable[7] = false;
    EXPECT_FALSE(game::test::CheckArchivePlates(start, clickable).m_Winnable);
    // The same dead plate no longer matters once it starts on its false face, because nobody has
    // to click it. CheckSceneLayout relies on this when it accepts a plate without an area.
    start[7] = false;
    EXPECT_TRUE(game::test::CheckArchivePlates(start, clickable).m_Winnable);
}

// The reef is a grid of three by three cells numbered 0 to 8 along the rows, and a stone that is
// up blocks the boat. The boat starts at cell 6, the lower left corner, and heads for cell 2, the
// upper right one.
TEST(ToggleCycleRules, TheReefBringsTheBoatAcrossOrProvesItCannot)
{
    constexpr uint16_t kAllDown = 0;
    // Nine bits set: 2^9 - 1 = 511, one for each cell.
    constexpr uint16_t kAllUp = 511;
    // Bits: cell c up.
    struct Case
    {
        const char* what;
        uint16_t up;
        size_t boat;
        size_t target;
        bool winnable;
    };
    // Cell 6 touches only cell 3 above it and cell 7 to its right, so the bits 3 and 7 close it in
    // completely and a stone must be flipped before the first move. The value 9 is the first
    // number beyond the grid, and it is tried once as the target and once as the boat.
    const std::vector<Case> cases = {
        {"all down: the boat sails straight over", kAllDown, 6, 2, true},
        {"all up: flips open a way", kAllUp, 6, 2, true},
        {"boxed in by its two neighbours", (1u << 3) | (1u << 7), 6, 2, true},
        {"the target cell is never the boat's and can be flipped", 1u << 2, 6, 2, true},
        {"a target off the grid", kAllDown, 6, 9, false},
        {"a boat off the grid", kAllDown, 9, 2, false},
    };
    // Already won is expected to be false in every row, also in those that cannot be won, since
    // boat and target differ in all of them.
    for (const Case& c : cases)
    {
        const Verdict v = game::test::CheckReef(c.up, c.boat, c.target);
        EXPECT_EQ(v.m_Winnable, c.winnable) << c.what << ": " << v.m_Why;
        EXPECT_FALSE(v.m_AlreadyWon) << c.what;
    }
    // The flips never touch the boat's cell, so the boat cannot be stranded:
    // every layout of the stones can be won from the boat's starting cell.
    for (uint16_t up = 0; up < 512; ++up)
        EXPECT_TRUE(game::test::CheckReef(up).m_Winnable) << up;
}

// The settings files the demo ships, by kind. A file is of a kind by the
// keys that only that kind reads; files of other minigames are left alone.
enum class Kind
{
    Abacus,
    CaveChest,
    ArchivePlate,
    Bell,
    Picture,
    // The answer for a file with none of the marking keys. CheckDemoFile returns it without
    // applying a rule, and FollowQuestBlocks reports it as a mismatch when a block of a known kind
    // names such a file.
    Other
};

// The tests run from top to bottom and the first match decides, so a file holding the marks of two
// kinds gets the upper one. A new kind needs a mark that no kind above it uses.
Kind KindOf(const std::filesystem::path& file, const mw::core::CSettingsGroup& root)
{
    using game::test::Text;
    // The cave chest is recognised by file name alone, before the content is looked at; its block
    // reads a fixed path too, so under another name the file would not be found as one.
    if (file.filename() == "cave_chest_game.xml")
        return Kind::CaveChest;
    if (root.FindChild(mw::core::CFixedString88("WinField")) != nullptr)
        return Kind::Abacus;
    if (!Text(root, "drop_game_area").empty())
        return Kind::Bell;
    if (!Text(root, "StoneArtGroup").empty())
        return Kind::Picture;
    if (!Text(root, "sound_rotate").empty())
        return Kind::ArchivePlate;
    return Kind::Other;
}

// A file that cannot be opened gives an empty string and no error of its own, so a caller notices
// it only through what it then fails to find or parse. Binary mode hands the bytes to the XML
// reader unchanged.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Calls visit on every node of the tree below and including root.
template <typename Visit> void WalkTree(const mw::core::CSettingsGroup& root, Visit visit)
{
    // A list of nodes still to visit takes the place of recursion. It holds plain pointers into
    // the tree, so the tree must stay unchanged during the walk. Taking from the back means that a
    // node is visited before anything below it, and that siblings come last one first; callers
    // must not depend on document order.
    std::vector<const mw::core::CSettingsGroup*> walk{&root};
    while (!walk.empty())
    {
        const mw::core::CSettingsGroup* node = walk.back();
        walk.pop_back();
        for (const auto& child : node->GetChildren())
            walk.push_back(child.get());
        visit(*node);
    }
}

// These ids are what every sound check below compares against. Since a set is used, an id declared
// twice counts once and count() answers 0 or 1.
std::set<std::string> DemoSoundIds()
{
    std::set<std::string> ids;
    mw::core::CSettings doc;
    const std::string bytes = ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/sounds.xml");
    EXPECT_TRUE(doc.LoadXmlFromMemory(bytes.data(), bytes.size()));
    // The whole document is walked, so sounds are found at whatever depth they are declared.
    WalkTree(doc, [&](const mw::core::CSettingsGroup& node) {
        if (mw::core::CFixedString88("sound").Equals(node.GetName()))
            ids.insert(game::test::Text(node, "id"));
    });
    return ids;
}

// Checks one settings file of the demo by the rule of its kind and answers
// the kind (Other for the files of other minigames, which are not checked).
Kind CheckDemoFile(const std::filesystem::path& file, const std::set<std::string>& sounds)
{
    // Keys naming sounds, per kind; each must be a sound the demo declares.
    static const std::map<Kind, std::vector<const char*>> soundKeys = {
        {Kind::Abacus, {"sound_on_click", "sound_on_move"}},
        {Kind::CaveChest, {}},
        {Kind::ArchivePlate, {"sound_button_click", "sound_button_move", "sound_rotate"}},
        {Kind::Bell, {"drop_game_sound"}},
        {Kind::Picture,
         {"BoatClickSound", "BoatMoveSound", "KeyInsertSound", "ReefClickSound", "RotateLever", "SelenaLeverSound"}},
    };
    // Objects the picture looks up; each must be named.
    static const std::vector<const char*> pictureObjects = {
        "ZoomCursor",         "ZoomTest",           "MoonSunSwitchArea", "DropSelenaLever",
        "DropSelenaLeverArt", "DropSelenaArt",      "KeyArea",           "OpenFrameArea",
        "KeyGroup",           "BeastsGroup",        "StartBeast",        "MoonSunGroup",
        "MoonSunLever",       "StoneArtGroup",      "StoneAreaGroup",    "DoorGroup",
        "CheckKeyArt",        "TestDoor",           "CursorKeyArt",      "ShipArt",
        "ShipLightArt",       "InsertKeyAnimation", "OpenKeyClip",       "CloseDoorClip",
        "BlockArt",           "SayAreaSelena",      "BoatLight"};
    const std::string name = file.filename().string();
    const std::string bytes = ReadFile(file);
    mw::core::CSettings doc;
    // Parsing is expected of every file in the folder, also of those whose kind turns out to be
    // Other, because the kind can only be told from the parsed root.
    EXPECT_TRUE(doc.LoadXmlFromMemory(bytes.data(), bytes.size())) << name;
    const mw::core::CSettingsGroup& root = doc.GetFirstChild();
    const Kind kind = KindOf(file, root);
    // Leaving here also keeps Other away from the lookup in soundKeys further down, which has no
    // entry for it.
    if (kind == Kind::Other)
        return kind;
    // The verdict starts as winnable because two kinds, the plates and the picture, get no rule
    // applied to the file itself and must pass the expectations below on this preset. The three
    // others overwrite it completely.
    Verdict v;
    v.m_Winnable = true;
    if (kind == Kind::Abacus)
        v = game::test::CheckAbacus(root);
    else if (kind == Kind::CaveChest)
        v = game::test::CheckCaveChest(root);
    else if (kind == Kind::Bell)
        v = game::test::CheckBell(root);
    // The plates' faces and the reef's stones are objects of the scene;
    // every reef layout can be won (shown above) and every plate turns on
    // its own, so the files themselves hold nothing that can block.
    EXPECT_TRUE(v.m_Winnable) << name << ": " << v.m_Why;
    EXPECT_FALSE(v.m_AlreadyWon) << name << " is won before the first click";
    // at() throws for a kind without an entry, which is why the cave chest is listed with an empty
    // set of keys. Whoever adds a kind must add its line to the table as well.
    for (const char* key : soundKeys.at(kind))
        EXPECT_EQ(sounds.count(game::test::Text(root, key)), 1u) << name << " " << key;
    // These two kinds name one more sound on each child of the root, a star or a bell. All
    // children are checked, whether or not the game would use them.
    if (kind == Kind::CaveChest || kind == Kind::Bell)
    {
        const char* key = kind == Kind::Bell ? "bell_sound" : "sound_id";
        for (const auto& child : root.GetChildren())
            EXPECT_EQ(sounds.count(game::test::Text(*child, key)), 1u) << name << " " << key;
    }
    if (kind == Kind::Picture)
    {
        for (const char* key : pictureObjects)
            EXPECT_FALSE(game::test::Text(root, key).empty()) << name << " " << key;
    }
    return kind;
}

// Each entry of the folder itself is classified and checked; folders inside it are not entered.
// The counts then make sure that the checks had something to work on, since a renamed key or a
// lost file would otherwise turn a kind into Other and pass unnoticed.
TEST(DemoMinigameData, EveryToggleAndCyclePuzzleStartsSolvableAndUnsolved)
{
    const std::filesystem::path folder = std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames";
    const std::set<std::string> sounds = DemoSoundIds();
    // Without any declared sound each sound key of every file would fail, so the test stops here
    // with the one failure that explains them.
    ASSERT_FALSE(sounds.empty());
    std::map<Kind, int> seen;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        ++seen[CheckDemoFile(entry.path(), sounds)];
    // Reading seen[kind] for a kind that never occurred creates a zero, which then fails the
    // comparison as wanted.
    for (Kind kind : {Kind::Abacus, Kind::CaveChest, Kind::ArchivePlate, Kind::Bell, Kind::Picture})
        EXPECT_GE(seen[kind], 1) << "no settings file of kind " << static_cast<int>(kind);
}

// A block argument by name; the last of a name wins, as the blocks read them.
std::string Argument(const mw::core::CSettingsGroup& block, const char* key)
{
    // Stays empty when the block has no argument of that name. SceneObject answers null for an
    // empty id and FollowQuestBlocks finds no file for it, so a forgotten argument shows up as a
    // failure there.
    std::string value;
    // The loop goes on after a match, and each later one overwrites the earlier. Of
    // settings="nothing.xml" followed by settings="abacus_game.xml", the second is returned.
    for (const auto& argument : block.GetChild(mw::core::CFixedString88("arguments")).GetChildren())
        if (game::test::Text(*argument, "key") == key)
            value = game::test::Text(*argument, "value");
    return value;
}

// The object of the block's scene with that element name and id, at any depth.
const mw::core::CSettingsGroup* SceneObject(const mw::core::CSettingsGroup& block, const char* element,
                                            const std::string& id)
{
    // The way from a block to its objects is two steps up, over the scripts element to the scene,
    // and from there down into the scene's objects element. The made-up scenes below are nested in
    // the same way so that this holds for them.
    const mw::core::CSettingsGroup* scripts = block.GetParent();
    const mw::core::CSettingsGroup* scene = scripts != nullptr ? scripts->GetParent() : nullptr;
    // An empty id is turned away before the search, so that a setting that was left out can never
    // be matched with some object that has no id.
    if (scene == nullptr || id.empty())
        return nullptr;
    return scene->GetChild(mw::core::CFixedString88("objects"))
        .FindChildByValue(mw::core::CFixedString88(element), mw::core::CFixedString88("id"), id, true);
}

// The layouts that live in the scene: the plates' faces (a plate shows its
// true face while its false clip is hidden, flag 2) and click areas, the
// picture's beasts and stone areas.
void CheckSceneLayout(const mw::core::CSettingsGroup& block, Kind kind, const std::filesystem::path& settings)
{
    // A missing group is passed on as null. The failure is thus reported for the group and for
    // each member looked up in it, and the checks below need no null tests of their own.
    auto child = [](const mw::core::CSettingsGroup* group, const char* element, const std::string& id) {
        return group == nullptr
                   ? nullptr
                   : group->FindChildByValue(mw::core::CFixedString88(element), mw::core::CFixedString88("id"), id);
    };
    if (kind == Kind::ArchivePlate)
    {
        const mw::core::CSettingsGroup* faces = SceneObject(block, "group", Argument(block, "false_group"));
        const mw::core::CSettingsGroup* areas = SceneObject(block, "group", Argument(block, "click_areas"));
        EXPECT_NE(faces, nullptr) << "false_group";
        EXPECT_NE(areas, nullptr) << "click_areas";
        // False for each plate until the scene proves otherwise: a false face that is missing is
        // reported, but counts here as a plate that needs no turn.
        std::array<bool, 16> start{};
        std::array<bool, 16> clickable{};
        for (size_t p = 0; p < 16; ++p)
        {
            // Plates have two-digit ids counted from 1: p = 0 gives "01", p = 8 gives "09" and p =
            // 9 gives "10". PlateScene has to write its ids in the same form.
            const std::string id = (p < 9 ? "0" : "") + std::to_string(p + 1);
            const mw::core::CSettingsGroup* face = child(faces, "clip", id);
            EXPECT_NE(face, nullptr) << "false face " << id;
            // The flags are tested as bits, so a hidden face is recognised whatever other flags
            // are set: 6 is 4 + 2 and counts as hidden, 1 does not.
            start[p] = face != nullptr && (game::test::Int(*face, "object_flags") & 2) != 0;
            // A missing area is not a failure in itself. It only goes into the verdict, which
            // refuses it when that plate still has to be turned.
            clickable[p] = child(areas, "area", id) != nullptr;
        }
        const Verdict v = game::test::CheckArchivePlates(start, clickable);
        EXPECT_TRUE(v.m_Winnable) << v.m_Why;
        EXPECT_FALSE(v.m_AlreadyWon) << "every plate already shows its false face";
        // The true faces and the break button with its two looks.
        const mw::core::CSettingsGroup* trueFaces = SceneObject(block, "group", Argument(block, "true_group"));
        for (size_t p = 0; p < 16; ++p)
            EXPECT_NE(child(trueFaces, "clip", (p < 9 ? "0" : "") + std::to_string(p + 1)), nullptr) << "true face " << p + 1;
        EXPECT_NE(SceneObject(block, "area", Argument(block, "break_area")), nullptr) << "break_area";
        const mw::core::CSettingsGroup* button = SceneObject(block, "group", Argument(block, "button_group"));
        for (const char* look : {"over", "press"})
            EXPECT_NE(child(button, "image", look), nullptr) << "button_group " << look;
    }
    else if (kind == Kind::Bell && block.GetParent() != nullptr && block.GetParent()->GetParent() != nullptr &&
             block.GetParent()->GetParent()->FindChild(mw::core::CFixedString88("objects")) != nullptr)
    {
        // Where the block's scene lists its objects, the bells, their looks
        // and the lever the settings name are among them.
        const std::string bytes = ReadFile(settings);
        // The result of the parse is not looked at, because FollowQuestBlocks has called
        // CheckDemoFile on the same file just before, and a file that does not parse has been
        // reported there.
        mw::core::CSettings doc;
        doc.LoadXmlFromMemory(bytes.data(), bytes.size());
        const mw::core::CSettingsGroup& root = doc.GetFirstChild();
        EXPECT_NE(SceneObject(block, "area", game::test::Text(root, "drop_game_area")), nullptr) << "drop_game_area";
        const mw::core::CSettingsGroup* lever = SceneObject(block, "group", game::test::Text(root, "drop_game_button_group"));
        for (const char* look : {"normal", "down"})
            EXPECT_NE(child(lever, "image", look), nullptr) << "drop_game_button_group " << look;
        // This asks more than CheckBell does: that rule lets a bell without a click area pass if
        // its links can put it on, while here each child of the settings must name an area that
        // exists in the scene.
        for (const auto& bell : root.GetChildren())
        {
            EXPECT_NE(SceneObject(block, "area", game::test::Text(*bell, "area_id")), nullptr) << game::test::Text(*bell, "area_id");
            const mw::core::CSettingsGroup* looks = SceneObject(block, "group", game::test::Text(*bell, "obj_id"));
            // The two clips are the bell's looks at rest and ringing; both have to be direct parts
            // of the group named by obj_id, since the game switches between them.
            for (const char* look : {"01", "02"})
                EXPECT_NE(child(looks, "clip", look), nullptr) << game::test::Text(*bell, "obj_id") << " " << look;
        }
    }
    else if (kind == Kind::Picture)
    {
        const std::string bytes = ReadFile(settings);
        mw::core::CSettings doc;
        doc.LoadXmlFromMemory(bytes.data(), bytes.size());
        // The root belongs to doc, so doc has to stay in this scope until the last lookup of the
        // branch is done.
        const mw::core::CSettingsGroup& root = doc.GetFirstChild();
        // Every object the picture looks up, of the kind its lookup asks for
        // (nullptr: any kind).
        static const std::vector<std::pair<const char*, const char*>> objects = {
            {"ZoomCursor", "area"},         {"MoonSunSwitchArea", "area"}, {"DropSelenaLever", "area"},
            {"KeyArea", "area"},            {"OpenFrameArea", "area"},     {"SayAreaSelena", "area"},
            {"DropSelenaLeverArt", "clip"}, {"KeyGroup", "clip"},          {"ShipLightArt", "clip"},
            {"InsertKeyAnimation", "clip"}, {"OpenKeyClip", "clip"},       {"CloseDoorClip", "clip"},
            {"DropSelenaArt", "group"},     {"BeastsGroup", "group"},      {"MoonSunGroup", "group"},
            {"MoonSunLever", "group"},      {"StoneArtGroup", "group"},    {"StoneAreaGroup", "group"},
            {"DoorGroup", "group"},         {"ShipArt", "group"},          {"BoatLight", "group"},
        };
        // The expectation covers two mistakes at once: a setting that is empty or names nothing,
        // and one that names an object of the wrong element. An image with the id of the key area
        // fails just like a missing one, as the lookup asks for an area.
        for (const auto& [key, element] : objects)
            EXPECT_NE(SceneObject(block, element, game::test::Text(root, key)), nullptr)
                << key << " names no " << element << " \"" << game::test::Text(root, key) << "\"";
        const mw::core::CSettingsGroup* beasts = SceneObject(block, "group", game::test::Text(root, "BeastsGroup"));
        const mw::core::CSettingsGroup* stones = SceneObject(block, "group", game::test::Text(root, "StoneAreaGroup"));
        const mw::core::CSettingsGroup* stoneArt = SceneObject(block, "group", game::test::Text(root, "StoneArtGroup"));
        // The win wants beast "02" shown, which the key reaches by turning.
        bool beast02 = false;
        // A missing group leaves beast02 false, so it ends in the same failure as a group that
        // lacks this beast.
        if (beasts != nullptr)
            for (const auto& beast : beasts->GetChildren())
                beast02 = beast02 || game::test::Text(*beast, "id") == "02";
        EXPECT_TRUE(beast02) << "no beast \"02\" in BeastsGroup";
        // The reef as the scene lays it out: a stone is up while it is shown.
        uint16_t up = 0;
        // Stone ids count from 1 and grid cells from 0, so stone c stands for bit c - 1. A shown
        // stone 3 sets the bit of value 4, which is cell 2, the boat's target.
        for (int c = 1; c <= 9; ++c)
        {
            const std::string id = std::to_string(c);
            EXPECT_NE(child(stones, "area", id), nullptr) << "stone area " << c;
            // A stone needs its standing look and the two for the movement, for example "5",
            // "5_up" and "5_down". Each may be an image or a clip, so both elements are tried.
            for (const std::string& look : {id, id + "_up", id + "_down"})
                EXPECT_TRUE(child(stoneArt, "image", look) || child(stoneArt, "clip", look)) << "stone look " << look;
            // The still look decides whether the stone is up; the image is taken if there is one,
            // otherwise the clip.
            const mw::core::CSettingsGroup* stone =
                child(stoneArt, "image", id) ? child(stoneArt, "image", id) : child(stoneArt, "clip", id);
            // A stone that was not found leaves its bit clear and counts as down, which would be
            // the easier case for the boat. The expectation on its looks has reported it by then.
            if (stone != nullptr && (game::test::Int(*stone, "object_flags") & 2) == 0)
                up = uint16_t(up | (1u << (c - 1)));
        }
        const Verdict v = game::test::CheckReef(up);
        EXPECT_TRUE(v.m_Winnable) << v.m_Why;
    }
    else if (kind == Kind::Abacus)
    {
        const std::string bytes = ReadFile(settings);
        mw::core::CSettings doc;
        doc.LoadXmlFromMemory(bytes.data(), bytes.size());
        // What this setting names has to be an image of the block's own scene; a clip or a group
        // with the same id is not accepted.
        const std::string& answer = game::test::Text(doc.GetFirstChild(), "answer_object");
        EXPECT_NE(SceneObject(block, "image", answer), nullptr) << "answer_object \"" << answer << "\" is no image";
    }
}

// Follows every minigame block of these kinds in a quest document to the
// settings file it names (the bell and the picture take the whole path, the
// others a name below "properties/minigames/", the cave chest a fixed one),
// which must exist and be of the block's own kind; the last argument of a
// name wins, as the blocks read them. Answers the number of blocks followed.
int FollowQuestBlocks(const mw::core::CSettingsGroup& quest, const std::filesystem::path& data,
                      const std::set<std::string>& sounds)
{
    // For each minigame name: the kind its file must turn out to be, and the block argument that
    // holds the file. A null key means that no argument is read and the fixed cave chest path is
    // used.
    struct Reads
    {
        Kind kind;
        const char* key;
    };
    static const std::map<std::string, Reads> kinds = {
        {"abacus_game", {Kind::Abacus, "settings"}},         {"cave_chest", {Kind::CaveChest, nullptr}},
        {"archive_plate", {Kind::ArchivePlate, "settings"}}, {"bell_minigame", {Kind::Bell, "properties"}},
        {"picture_minigame", {Kind::Picture, "properties"}},
    };
    int blocks = 0;
    // Starting from the document and not from a certain scene means that a block is found wherever
    // it stands, also directly below the quest element, as in some of the cases below.
    WalkTree(quest, [&](const mw::core::CSettingsGroup& node) {
        if (!mw::core::CFixedString88("minigame_block").Equals(node.GetName()))
            return;
        const auto found = kinds.find(game::test::Text(node, "minigame"));
        if (found == kinds.end())
            return;
        // The block is counted before its file is looked for, so the result says how many blocks
        // were recognised, not how many were sound. Other minigames have returned already and do
        // not count.
        ++blocks;
        std::string path = "properties/minigames/cave_chest_game.xml";
        if (found->second.key != nullptr)
        {
            const std::string value = Argument(node, found->second.key);
            // Bell and picture values are used from the data folder on, the others from the
            // minigames folder. So "bell_minigame.xml" alone is enough for neither of the first
            // two: it is looked for directly in data, where it is not found.
            path = found->second.kind == Kind::Bell || found->second.kind == Kind::Picture
                       ? value
                       : "properties/minigames/" + value;
        }
        // A value left out gives an empty path for bell and picture, and the bare folder name for
        // abacus and plates. Neither is a regular file, so both are reported as missing.
        const bool exists = !path.empty() && std::filesystem::is_regular_file(data / path);
        EXPECT_TRUE(exists) << found->first << " reads \"" << path << "\", which is no file";
        if (exists)
        {
            // The file is classified by its content, independent of the block. Without this
            // comparison an abacus block that names the bell's settings would pass, because the
            // file is fine by the bell's rule.
            EXPECT_EQ(CheckDemoFile(data / path, sounds), found->second.kind) << found->first << " reads " << path;
            CheckSceneLayout(node, found->second.kind, data / path);
        }
    });
    return blocks;
}

// The failures the checks report on a quest document, caught instead of
// failing the test.
size_t FailuresFollowing(const std::string& quest)
{
    // The cases below need to show that a broken quest is noticed, which in the ordinary way would
    // fail the test. Here the failures are collected and counted instead: zero means that the
    // checks accepted the quest.
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    testing::TestPartResultArray failures;
    {
        // While catcher lives, failures on this thread go into the array; its destructor puts the
        // normal reporter back. The inner braces end its life before the count is read, and
        // everything that can fail, the parse and the sound list included, has to stay within
        // them.
        testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        mw::core::CSettings doc;
        RootOf(doc, quest);
        // The document is passed and not its first child, so that the walk has the same starting
        // point as for the real quest file.
        FollowQuestBlocks(doc, data, DemoSoundIds());
    }
    return static_cast<size_t>(failures.size());
}

// A scene with an archive plate block: plate n shows its true face when
// `trueFaces[n-1]` is '1'; plates listed in `noArea` have no click area.
std::string PlateScene(const std::string& trueFaces, const std::set<int>& noArea = {})
{
    // The three lists are built side by side under shared ids and become the groups of false
    // faces, true faces and click areas.
    std::string faces;
    std::string trueClips;
    std::string areas;
    // Plates are counted from 1 here, hence the p - 1 in the string, which must have sixteen
    // characters. "1001000011000001" puts the plates 1, 4, 9, 10 and 16 on their true faces.
    for (int p = 1; p <= 16; ++p)
    {
        const std::string id = (p < 10 ? "0" : "") + std::to_string(p);
        // The flag goes on the false face: hiding it is what lets the true one be seen. A plate
        // marked '0' gets a clip without any flag, written exactly like the clip in the list of
        // true faces.
        faces += "<clip id=\"" + id + "\"" + (trueFaces[p - 1] == '1' ? " object_flags=\"2\"" : "") + "/>";
        trueClips += "<clip id=\"" + id + "\"/>";
        if (noArea.count(p) == 0)
            areas += "<area id=\"" + id + "\"/>";
    }
    // The false faces come first among the groups. A case below that removes the text of one clip
    // depends on this order, as the same text appears again among the true faces.
    return "<quest><scene_content><objects><group id=\"plates_false\">" + faces + "</group><group id=\"plate_areas\">" +
           areas +
           "</group><group id=\"plates_true\">" + trueClips +
           "</group><area id=\"plate_break\"/><group id=\"plate_look\"><image id=\"over\"/><image id=\"press\"/>"
           "</group></objects><scripts><minigame_block minigame=\"archive_plate\"><arguments>"
           "<arg key=\"settings\" value=\"archive_plate.xml\"/><arg key=\"false_group\" value=\"plates_false\"/>"
           "<arg key=\"true_group\" value=\"plates_true\"/><arg key=\"break_area\" value=\"plate_break\"/>"
           "<arg key=\"button_group\" value=\"plate_look\"/>"
           "<arg key=\"click_areas\" value=\"plate_areas\"/></arguments></minigame_block></scripts>"
           "</scene_content></quest>";
}

// A scene with the demo's bell block and the objects its file names; the
// bell `noRinging` (1..5) lacks its ringing look.
std::string BellScene(int noRinging = 0)
{
    std::string objects = "<area id=\"bell_drop_area\"/><group id=\"bell_drop_button\"><image id=\"normal\"/>"
                          "<image id=\"down\"/></group>";
    // The ids are the ones the demo's bell file uses, so they must be changed together with that
    // file. No bell has the number 0, so the default leaves every ringing look in place.
    for (int b = 1; b <= 5; ++b)
        objects += "<area id=\"bell_area_" + std::to_string(b) + "\"/><group id=\"bell_" + std::to_string(b) +
                   "\"><clip id=\"01\"/>" + (b == noRinging ? "" : "<clip id=\"02\"/>") + "</group>";
    return "<quest><scene_content><objects>" + objects +
           "</objects><scripts><minigame_block minigame=\"bell_minigame\"><arguments>"
           "<arg key=\"properties\" value=\"properties/minigames/bell_minigame.xml\"/></arguments>"
           "</minigame_block></scripts></scene_content></quest>";
}

// The demo's reef picture scene with its beasts' group holding the given
// ids, and the text `from` (when given) replaced by `to`.
std::string PictureScene(const std::vector<const char*>& beasts, const std::string& from = "",
                         const std::string& to = "")
{
    // This scene is cut out of the demo's quest as text and not built by hand, so a case changes
    // one thing in a scene that is otherwise the real one. The searches depend on how that file is
    // written, down to the quotes and the attribute order.
    const std::string quest = ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/quest.xml");
    const size_t scene = quest.find("<scene_content guid=\"MPicture\">");
    const size_t begin = quest.find("<objects>", scene);
    // The cut begins with the opening objects tag and stops before the closing one, which is why
    // the closing tag is written again when the new document is put together.
    std::string objects = quest.substr(begin, quest.find("</objects>", begin) - begin);
    const size_t group = objects.find("<group id=\"pic_beasts\"");
    // One past the end of the group's opening tag, so the tag with its other attributes is kept
    // and only the content is exchanged.
    const size_t inside = objects.find('>', group) + 1;
    std::string list;
    for (const char* id : beasts)
        list += std::string("<clip id=\"") + id + "\"/>";
    // The content is taken to end at the first closing group tag, which holds as long as the group
    // of beasts has no group inside it.
    objects.replace(inside, objects.find("</group>", inside) - inside, list);
    // Only the first place where the text occurs is changed. The text has to be there: if it is
    // not found, replace() throws, and a case with an outdated text cannot pass by accident.
    if (!from.empty())
        objects.replace(objects.find(from), from.size(), to);
    return "<quest><scene_content>" + objects +
           "</objects><scripts><minigame_block minigame=\"picture_minigame\"><arguments>"
           "<arg key=\"properties\" value=\"properties/minigames/picture_minigame.xml\"/></arguments>"
           "</minigame_block></scripts></scene_content></quest>";
}

// An abacus block whose scene holds the given objects.
std::string AbacusScene(const std::string& objects)
{
    // Only the objects vary. The settings are the demo's own file, so what is tested is whether
    // the scene has the image that this file names.
    return "<quest><scene_content><objects>" + objects +
           "</objects><scripts><minigame_block minigame=\"abacus_game\"><arguments>"
           "<arg key=\"settings\" value=\"abacus_game.xml\"/></arguments></minigame_block></scripts>"
           "</scene_content></quest>";
}

TEST(DemoMinigameData, TheQuestsBlocksNameSettingsOfTheirOwnKind)
{
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    const std::set<std::string> sounds = DemoSoundIds();
    const std::string bytes = ReadFile(data / "properties/quest.xml");
    mw::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlFromMemory(bytes.data(), bytes.size()));
    // The demo's own quest first. Failures in it count directly against this test, and the number
    // of blocks is left aside because other tests see to it that each kind occurs.
    FollowQuestBlocks(quest, data, sounds);

    // Blocks that read the demo's files right, and three that do not.
    mw::core::CSettings good;
    // Three blocks are to be followed. The abacus has a wrong file name that is overruled by the
    // later argument, the cave chest needs no argument at all, and the bell's scene lists no
    // objects, so its layout is not examined. The witch_lock block is none of these kinds and is
    // passed over.
    RootOf(good, R"(<quest><scene><objects><image id="abacus_note"/></objects><scripts>
        <minigame_block minigame="abacus_game"><arguments><arg key="settings" value="nothing.xml"/>
          <arg key="settings" value="abacus_game.xml"/></arguments></minigame_block>
        <minigame_block minigame="cave_chest"/>
        <minigame_block minigame="witch_lock"/></scripts></scene>
      <scene><scripts><minigame_block minigame="bell_minigame"><arguments>
          <arg key="properties" value="properties/minigames/bell_minigame.xml"/></arguments></minigame_block>
      </scripts></scene></quest>)");
    EXPECT_EQ(FollowQuestBlocks(good, data, sounds), 3);
    // Works on its own copy and removes the first occurrence only; erase() throws if the text is
    // not in it. For plate 7, which is '0' in the string used, the first such clip is the false
    // face, so the true one remains.
    auto without = [](std::string xml, const std::string& part) { return xml.erase(xml.find(part), part.size()); };
    struct Case
    {
        const char* what;
        std::string quest;
        // True when the checks should report nothing at all. The number of failures is not
        // compared, since one mistake may be reported several times.
        bool sound;
    };
    const std::vector<Case> cases = {
        {"the bell's path is whole, not a name below the minigames' folder",
         R"(<quest><minigame_block minigame="bell_minigame"><arguments><arg key="properties" value="bell_minigame.xml"/>
            </arguments></minigame_block></quest>)",
         false},
        {"a file of another kind",
         R"(<quest><minigame_block minigame="abacus_game"><arguments><arg key="settings" value="bell_minigame.xml"/>
            </arguments></minigame_block></quest>)",
         false},
        {"no settings at all", R"(<quest><minigame_block minigame="picture_minigame"/></quest>)", false},
        {"plates to turn, each with its area", PlateScene("1001000011000001"), true},
        {"every plate already on its false face", PlateScene("0000000000000000"), false},
        {"a plate on its true face without an area", PlateScene("1001000011000001", {4}), false},
        {"a plate without an area already right", PlateScene("1001000011000001", {5}), true},
        {"a plate's false face missing", without(PlateScene("1001000011000001"), "<clip id=\"07\"/>"), false},
        {"no break button", without(PlateScene("1001000011000001"), "<area id=\"plate_break\"/>"), false},
        {"the bells and the lever the file names", BellScene(), true},
        {"a bell without its ringing look", BellScene(3), false},
        {"no lever", without(BellScene(), "<area id=\"bell_drop_area\"/>"), false},
        {"the beasts the key turns through", PictureScene({"01", "02", "03", "04"}), true},
        {"no beast \"02\" for the win", PictureScene({"01", "03"}), false},
        {"the lock's area is a picture", PictureScene({"02"}, "<area id=\"pic_lock_area\"", "<image id=\"pic_lock_area\""),
         false},
        {"a stone without its look going down", PictureScene({"02"}, "id=\"5_down\"", "id=\"5_sunk\""), false},
        {"the note the abacus leaves to the scene", AbacusScene("<image id=\"abacus_note\"/>"), true},
        {"no note", AbacusScene("<image id=\"abacus_memo\"/>"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailuresFollowing(c.quest) == 0, c.sound) << c.what;
}

// ---- The jigsaw ("puzzle_game"): every piece must have a place it can be
// carried to (inside the field between the side margins, no corner on the
// HUD's area), must be reachable where it lies scattered, and must name the
// objects and sounds the puzzle uses.

using Polygon = std::vector<std::pair<float, float>>;

// Even-odd, with the outline counted in, as the scene's areas are hit.
bool Inside(const Polygon& polygon, float x, float y)
{
    // Counts the edges that a ray from the point to the right crosses: an odd number means inside.
    // For the made-up HUD from (0, 860) to (1920, 1080) and the point (400, 900), only the right
    // edge is crossed, at x = 1920, so the point is inside.
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the outline. With no corners
    // the loop body never runs and the answer is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        const auto [xi, yi] = polygon[i];
        const auto [xj, yj] = polygon[j];
        // Within the box around the edge and on its line, tested by an exact comparison of the two
        // products. Such a point counts as inside at once; the crossing count alone would treat
        // opposite sides of the outline differently.
        const bool onEdge = std::min(xi, xj) <= x && x <= std::max(xi, xj) && std::min(yi, yj) <= y &&
                            y <= std::max(yi, yj) && (xj - xi) * (y - yi) == (yj - yi) * (x - xi);
        if (onEdge)
            return true;
        // The first condition holds only if the edge ends lie on different sides of the height y,
        // so yi and yj differ and the division is never by zero. A corner exactly at that height
        // is counted for one side only, not twice.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Numbers that are missing or unreadable stay 0, so an empty text gives (0, 0) and no error. For a
// scene size this means a field in which nothing fits.
std::pair<float, float> Pair(const std::string& text)
{
    float a = 0.0f, b = 0.0f;
    std::sscanf(text.c_str(), "%f %f", &a, &b);
    return {a, b};
}

// What keeps the jigsaw of the block (its scene's content) from being won,
// read from its settings document; empty when nothing does.
std::vector<std::string> JigsawFaults(const mw::core::CSettingsGroup& content, const mw::core::CSettingsGroup& settings,
                                      int sceneW, int sceneH, const std::set<std::string>& sounds)
{
    using game::test::Int;
    using game::test::Text;
    const mw::core::CFixedString88 id("id");
    std::vector<std::string> faults;
    // Both elements are searched for at any depth, so the caller can pass the document itself and
    // the name of its root does not matter.
    const mw::core::CSettingsGroup* values = settings.FindChild(mw::core::CFixedString88("settings"), true);
    const mw::core::CSettingsGroup* nodes = settings.FindChild(mw::core::CFixedString88("puzzle_nodes"), true);
    // The only early end. Everything below reads from these two, while all later faults are
    // collected so that one run shows them together.
    if (!values || !nodes)
        return {"no \"settings\" or no \"puzzle_nodes\" element"};
    if (Int(*values, "fault") <= 0)
        faults.push_back("no snap distance");
    const int radius = Int(*values, "rand_radius");
    if (radius <= 0)
        faults.push_back("no scatter radius: the pieces lie on one another");
    for (const char* key : {"take_sound", "put_sound", "right_sound"})
        if (sounds.count(Text(*values, key)) == 0)
            faults.push_back(std::string(key) + " names no sound");
    const mw::core::CSettingsGroup& objects = content.GetChild(mw::core::CFixedString88("objects"));
    Polygon hud;
    if (const mw::core::CSettingsGroup* area =
            objects.FindChildByValue(mw::core::CFixedString88("area"), id, "hud_area"))
        for (const auto& point : area->GetChildren())
            hud.push_back(Pair(Text(*point, "offset")));
    // Fewer than three points enclose nothing. The check goes on regardless, and allowed() leaves
    // the HUD out only if there is no point at all.
    if (hud.size() < 3)
        faults.push_back("no \"hud_area\"");
    const mw::core::CSettingsGroup* places =
        objects.FindChildByValue(mw::core::CFixedString88("group"), id, Text(*values, "right_place_group"));
    if (!places)
        faults.push_back("no right-place group");
    // Whether a piece of that half size centred there lies in the field, clear of the HUD.
    auto allowed = [&](float x, float y, float hw, float hh) {
        // The whole piece must lie within the field, not just its centre; touching the margin is
        // accepted. In a scene 1920 wide the field runs from 240 to 1680: a piece of half width
        // 100 at x = 300 begins at 200 and is refused, one at 500 begins at 400 and fits.
        if (x - hw < 240.0f || x + hw > float(sceneW) - 240.0f || y - hh < 0.0f || y + hh > float(sceneH))
            return false;
        // The four corners are tried, and one of them on the HUD is enough to refuse the spot. A
        // piece of half size 100 at (500, 800) has its lower corners at y = 900, below the HUD's
        // upper edge at 860.
        for (const float cx : {x - hw, x + hw})
            for (const float cy : {y - hh, y + hh})
                if (!hud.empty() && Inside(hud, cx, cy))
                    return false;
        return true;
    };
    const auto [rx, ry] = Pair(Text(*values, "rand_pos"));
    int loose = 0;
    int number = 0;
    for (const auto& node : nodes->GetChildren())
    {
        // Counted before anything can skip the node, because the number also names the right-place
        // clip: the second piece always belongs to "02", even if the first is fixed or missing.
        ++number;
        const std::string piece = Text(*node, "id");
        const mw::core::CSettingsGroup* group = objects.FindChildByValue(mw::core::CFixedString88("group"), id, piece);
        if (!group)
        {
            faults.push_back(piece + " is no group of the scene");
            // Without its group the piece is given up here and not counted as loose either;
            // further faults about it would only repeat this one.
            continue;
        }
        for (const char* marker : {"on", "azure", "press"})
        {
            // The settings say what each marker is called, and the group has to have a direct
            // child with that id. The element is not asked for, so image and clip are both
            // accepted.
            const auto& children = group->GetChildren();
            if (std::none_of(children.begin(), children.end(),
                             [&](const auto& child) { return Text(*child, "id") == Text(*values, marker); }))
                faults.push_back(piece + " has no marker " + marker);
        }
        const std::string place = (number < 10 ? "0" : "") + std::to_string(number);
        if (places && !places->FindChildByValue(mw::core::CFixedString88("clip"), id, place))
            faults.push_back("no right-place clip " + place);
        // Halved as whole numbers and only then turned into a float, so an odd size loses its
        // half: 201 gives 100.
        const float hw = float(int(game::test::Int(*node, "xsize") / 2));
        const float hh = float(int(game::test::Int(*node, "ysize") / 2));
        const auto [ex, ey] = Pair(Text(*node, "end_pos"));
        // Fixed pieces are checked too, as this stands before they are passed over.
        if (!allowed(ex, ey, hw, hh))
            faults.push_back(piece + " cannot be carried to its place");
        // A fixed piece is never scattered, so the rest of the loop does not concern it and it
        // does not count as something to solve.
        if (Text(*node, "fixed") == "true")
            continue;
        ++loose;
        // Wherever it is scattered it can be clicked: off the HUD, on the screen.
        const float r = float(radius);
        // The four extreme corners of the square a piece is scattered in; the upper end is one
        // less, as the range leaves it out. Around (1300, 400) with radius 150 that is x 1150 to
        // 1449 and y 250 to 549, well clear of a HUD at 860. Around y = 700 the lowest piece
        // centre is 849, its corners are at 949 and the spot is refused. One piece can add up to
        // four faults here.
        for (const float x : {rx - r, rx + r - 1.0f})
            for (const float y : {ry - r, ry + r - 1.0f})
                if (!allowed(x, y, hw, hh))
                    faults.push_back(piece + " may lie where it cannot be taken");
    }
    if (loose == 0)
        faults.push_back("no piece to put in place: the puzzle is never solved");
    return faults;
}

// The jigsaw blocks of a quest document, each checked with the settings file
// it names (below data/properties/minigames/, or given as text by name).
std::vector<std::string> JigsawFaultsOf(const mw::core::CSettingsGroup& quest,
                                        const std::map<std::string, std::string>& files = {})
{
    // Collected over all jigsaw blocks of the quest, each fault headed by the name of its settings
    // file.
    std::vector<std::string> faults;
    const std::set<std::string> sounds = DemoSoundIds();
    WalkTree(quest, [&](const mw::core::CSettingsGroup& node) {
        if (!mw::core::CFixedString88("minigame_block").Equals(node.GetName()) ||
            game::test::Text(node, "minigame") != "puzzle_game")
            return;
        const mw::core::CSettingsGroup* scripts = node.GetParent();
        const mw::core::CSettingsGroup* content = scripts ? scripts->GetParent() : nullptr;
        if (!content)
            return;
        // A scene's content and its size are kept in different elements that share a guid. If no
        // scene has this guid, the size becomes 0 by 0 and every piece is reported as having no
        // place.
        const std::string guid = game::test::Text(*content, "guid");
        const mw::core::CSettingsGroup* scene = quest.FindChildByValue(
            mw::core::CFixedString88("scene"), mw::core::CFixedString88("guid"), guid, true);
        const auto [w, h] = scene ? Pair(game::test::Text(*scene, "size")) : std::pair<float, float>{0, 0};
        const std::string name = Argument(node, "settings");
        // A text given under that name goes before the file on disk, which lets a test supply
        // settings that the demo does not ship. Such a text is loaded as it is and has to bring
        // its own XML declaration.
        const auto given = files.find(name);
        const std::string bytes =
            given != files.end() ? given->second
                                 : ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames" / name);
        mw::core::CSettings doc;
        doc.LoadXmlFromMemory(bytes.data(), bytes.size());
        for (const std::string& fault : JigsawFaults(*content, doc, int(w), int(h), sounds))
            faults.push_back(name + ": " + fault);
    });
    return faults;
}

TEST(DemoMinigameData, EveryJigsawPieceHasAPlaceItCanBeCarriedTo)
{
    const std::string bytes = ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/quest.xml");
    mw::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlFromMemory(bytes.data(), bytes.size()));
    // Counted separately because a quest without any jigsaw has no faults either, and the check
    // below would then pass without having looked at a single piece.
    size_t blocks = 0;
    WalkTree(quest, [&](const mw::core::CSettingsGroup& node) {
        blocks += game::test::Text(node, "minigame") == "puzzle_game";
    });
    EXPECT_GE(blocks, 1u);
    const std::vector<std::string> faults = JigsawFaultsOf(quest);
    // The message is evaluated only when the expectation fails, and then there is at least one
    // fault, so front() is never called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();

    // A scene of two pieces and the settings that make it winnable or not.
    const std::string scene = R"(<quest><Structure><scene guid="MJ" size="1920 1080"/></Structure>
        <scene_content guid="MJ"><objects>
        <area id="hud_area"><point offset="0 860"/><point offset="1920 860"/><point offset="1920 1080"/>
          <point offset="0 1080"/></area>
        <group id="a"><image id="on"/><clip id="azure"/><image id="press"/></group>
        <group id="b"><image id="on"/><clip id="azure"/><image id="press"/></group>
        <group id="places"><clip id="01"/><clip id="02"/></group></objects>
        <scripts><minigame_block minigame="puzzle_game"><arguments><arg key="settings" value="j.xml"/></arguments>
        </minigame_block></scripts></scene_content></quest>)";
    // The fixed part holds all that a winnable puzzle needs except the scatter, which comes in
    // through values, and the places, which come with the attributes of the two pieces. The sound
    // has to be one that the demo really declares, as the ids are read from its sound file.
    auto settings = [](const std::string& values, const std::string& a, const std::string& b) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><puzzle><settings fault=\"40\" take_sound=\"click\" "
               "put_sound=\"click\" right_sound=\"click\" "
               "on=\"on\" azure=\"azure\" press=\"press\" right_place_group=\"places\" " +
               values + "/><puzzle_nodes><piece id=\"a\" xsize=\"200\" ysize=\"200\" " + a +
               "/><piece id=\"b\" xsize=\"200\" ysize=\"200\" " + b + "/></puzzle_nodes></puzzle>";
    };
    const std::string scatter = "rand_pos=\"1300 400\" rand_radius=\"150\"";
    // Replaces the first occurrence only. Turning id="b" into id="c" makes the settings speak of a
    // piece that the scene does not have, while piece a stays loose, so the missing group is the
    // only fault.
    auto without = [](std::string xml, const std::string& part, const std::string& with) {
        return xml.replace(xml.find(part), part.size(), with);
    };
    struct Case
    {
        const char* what;
        std::string file;
        bool winnable;
    };
    const Case cases[] = {
        {"both placed in the field", settings(scatter, "end_pos=\"500 400\"", "end_pos=\"800 400\""), true},
        {"a place past the left margin", settings(scatter, "end_pos=\"300 400\"", "end_pos=\"800 400\""), false},
        {"a place with a corner on the HUD", settings(scatter, "end_pos=\"500 800\"", "end_pos=\"800 400\""), false},
        {"scattered under the HUD", settings("rand_pos=\"1300 700\" rand_radius=\"150\"", "end_pos=\"500 400\"",
                                             "end_pos=\"800 400\""),
         false},
        {"no scatter radius", settings("rand_pos=\"1300 400\"", "end_pos=\"500 400\"", "end_pos=\"800 400\""), false},
        {"every piece fixed",
         settings(scatter, "end_pos=\"500 400\" fixed=\"true\"", "end_pos=\"800 400\" fixed=\"true\""), false},
        {"a piece the scene has not",
         without(settings(scatter, "end_pos=\"500 400\"", "end_pos=\"800 400\""), "id=\"b\"", "id=\"c\""), false},
    };
    for (const Case& c : cases)
    {
        mw::core::CSettings doc;
        RootOf(doc, scene);
        const std::vector<std::string> found = JigsawFaultsOf(doc, {{"j.xml", c.file}});
        // The list can be empty here although the row fails, namely when a fault was expected and
        // none was found, so front() is asked for only if there is one.
        EXPECT_EQ(found.empty(), c.winnable) << c.what << (found.empty() ? "" : ": " + found.front());
    }
}
// The blocks that are played on their scene's own objects: every cycle
// animation's group makes steps of a clip and an area with exactly one
// picture shown, and its sounds are declared; every pick-ten block has ten
// things to find, each with the clip of its id in the paired clip group.
TEST(DemoMinigameData, TheMillModelsStepsAndTheCellarsTenThingsAreAllThere)
{
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    const std::set<std::string> sounds = DemoSoundIds();
    const std::string bytes = ReadFile(data / "properties/quest.xml");
    mw::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlFromMemory(bytes.data(), bytes.size()));
    // Looks at direct children only and takes the first with that id, whatever its element is.
    // Both returns need the same pointer type, or the type of the lambda could not be deduced;
    // hence the casts, also on null.
    auto childOf = [](const mw::core::CSettingsGroup& group, const std::string& id) {
        for (const auto& child : group.GetChildren())
            if (game::test::Text(*child, "id") == id)
                return static_cast<const mw::core::CSettingsGroup*>(child.get());
        return static_cast<const mw::core::CSettingsGroup*>(nullptr);
    };
    auto shown = [](const mw::core::CSettingsGroup& object) {
        return game::test::Text(object, "object_flags").find('2') == std::string::npos;
    };
    int cycles = 0, picks = 0;
    // The assertions inside this function leave only the visit of the current block. The walk
    // continues, so a broken block does not hide the state of those after it.
    WalkTree(quest, [&](const mw::core::CSettingsGroup& block) {
        if (!mw::core::CFixedString88("minigame_block").Equals(block.GetName()))
            return;
        const std::string type = game::test::Text(block, "minigame");
        if (type == "cycle_animation")
        {
            ++cycles;
            const mw::core::CSettingsGroup* group = SceneObject(block, "group", Argument(block, "group"));
            ASSERT_NE(group, nullptr) << Argument(block, "group");
            // An upper limit for the steps, since groups may also hold "final" pictures. Three
            // steps with a final picture each are nine children, which gives 4, and the loop then
            // ends at the missing fourth pair.
            const size_t steps = group->GetChildren().size() / 2;
            int pictures = 0;
            for (size_t i = 1; i <= steps; ++i)
            {
                const std::string n = std::to_string(i);
                const mw::core::CSettingsGroup* clip = childOf(*group, "clip" + n);
                const mw::core::CSettingsGroup* area = childOf(*group, "area" + n);
                const mw::core::CSettingsGroup* picture = childOf(*group, "final" + n);
                if (!clip || !area)
                    break;
                EXPECT_TRUE(mw::core::CFixedString88("clip").Equals(clip->GetName())) << n;
                EXPECT_TRUE(mw::core::CFixedString88("area").Equals(area->GetName())) << n;
                // A step that has a final picture is judged by that one and not by its clip. The
                // sum over all steps must be exactly 1: with none the animation would start blank,
                // with two it would show two states at once.
                pictures += shown(picture ? *picture : *clip);
                EXPECT_TRUE(sounds.count(Argument(block, ("sound" + n).c_str()))) << "sound" << n;
            }
            EXPECT_EQ(pictures, 1);
        }
        else if (type == "pick_ten_game")
        {
            ++picks;
            const mw::core::CSettingsGroup* finds = SceneObject(block, "group", Argument(block, "click_group"));
            const mw::core::CSettingsGroup* clips = SceneObject(block, "group", Argument(block, "clip_group"));
            ASSERT_TRUE(finds && clips);
            int left = 0;
            for (const auto& find : finds->GetChildren())
            {
                const std::string id = game::test::Text(*find, "id");
                const mw::core::CSettingsGroup* clip = childOf(*clips, id);
                // An assertion, because the next two lines use the clip.
                ASSERT_NE(clip, nullptr) << id;
                EXPECT_TRUE(mw::core::CFixedString88("clip").Equals(clip->GetName())) << id;
                // The clip paired with a thing has to be hidden at the start, while the thing
                // itself may be either.
                EXPECT_FALSE(shown(*clip)) << id;
                // Only things that are shown are counted, so the group may have more children than
                // ten as long as exactly ten can be seen.
                left += shown(*find);
            }
            EXPECT_EQ(left, 10);
            EXPECT_NE(SceneObject(block, "clip", Argument(block, "effect_clip")), nullptr);
            EXPECT_NE(SceneObject(block, "clip", Argument(block, "sign_clip")), nullptr);
        }
    });
    EXPECT_GE(cycles, 1);
    EXPECT_GE(picks, 1);
}

// mg24a: the ordered sequences. The fountain's four buttons carry the
// places 1 to 4 once each on areas of its scene; the pixie stones' six
// signs are different numbers that stones of the scene carry, so both
// orders can be pressed, and neither is pressed before the player starts.
TEST(DemoMinigameData, TheFountainsAndThePixieStonesOrdersCanBePressed)
{
    const std::filesystem::path data = std::filesystem::path(MW_SOURCE_DIR) / "data";
    const std::set<std::string> sounds = DemoSoundIds();
    const std::string bytes = ReadFile(data / "properties/quest.xml");
    mw::core::CSettings quest;
    ASSERT_TRUE(quest.LoadXmlFromMemory(bytes.data(), bytes.size()));
    // The return type is written out so that the lambda gives a reference to the root in doc; left
    // to deduction it would be a copy. The caller's doc must outlive it.
    auto load = [&](mw::core::CSettings& doc, const std::string& file) -> const mw::core::CSettingsGroup& {
        const std::string xml = ReadFile(data / "properties/minigames" / file);
        EXPECT_TRUE(doc.LoadXmlFromMemory(xml.data(), xml.size())) << file;
        return doc.GetFirstChild();
    };
    int fountains = 0, pixies = 0;
    WalkTree(quest, [&](const mw::core::CSettingsGroup& block) {
        if (!mw::core::CFixedString88("minigame_block").Equals(block.GetName()))
            return;
        const std::string type = game::test::Text(block, "minigame");
        // Each block gets a document of its own, declared out here so that it lasts as long as the
        // root taken from it in either branch.
        mw::core::CSettings doc;
        if (type == "archive_fountain")
        {
            ++fountains;
            const mw::core::CSettingsGroup& root = load(doc, "archive_fountain_game.xml");
            std::vector<int> seqs;
            for (const auto& button : root.GetChildren())
            {
                // A text that is no number becomes 0, which the comparison below does not accept.
                seqs.push_back(std::atoi(game::test::Text(*button, "seq").c_str()));
                EXPECT_NE(SceneObject(block, "area", game::test::Text(*button, "area")), nullptr)
                    << game::test::Text(*button, "area");
            }
            // Sorted because the buttons may be listed in any order. The comparison with 1, 2, 3,
            // 4 then finds a missing place, a repeated one and a wrong number of buttons together:
            // 1, 2, 2, 4 fails.
            std::sort(seqs.begin(), seqs.end());
            EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 4}));
            EXPECT_NE(SceneObject(block, "group", game::test::Text(root, "reset_button_group")), nullptr);
            for (const char* key : {"sound_on_move", "sound_on_click", "reset_sound_move", "reset_sound_click"})
                EXPECT_TRUE(sounds.count(game::test::Text(root, key))) << key;
        }
        else if (type == "pixie_stone")
        {
            ++pixies;
            const mw::core::CSettingsGroup& root = load(doc, Argument(block, "settings"));
            std::set<int> carried;
            const mw::core::CSettingsGroup* stones = SceneObject(block, "group", Argument(block, "click_areas"));
            const mw::core::CSettingsGroup* casts = SceneObject(block, "group", Argument(block, "cast_normal_clips"));
            ASSERT_TRUE(stones && casts);
            for (const auto& stone : stones->GetChildren())
            {
                const std::string id = game::test::Text(*stone, "id");
                // Guards the substr() below, which takes the last two characters and needs the id
                // to have them.
                ASSERT_GE(id.size(), 2u);
                EXPECT_NE(casts->FindChildByValue(mw::core::CFixedString88("clip"), mw::core::CFixedString88("id"), id,
                                                  false),
                          nullptr)
                    << id;
                // The number a stone carries is the end of its id, read as decimal, so an id
                // ending in "08" carries 8. There may be more stones than the order uses.
                carried.insert(std::atoi(id.substr(id.size() - 2).c_str()));
            }
            std::vector<int> solution;
            for (const auto& sign : root.GetChildren())
                solution.push_back(std::atoi(game::test::Text(*sign, "num").c_str()));
            // The count is asserted first, and the set then shows that no sign is repeated: five
            // different numbers among six signs would give a size of 5.
            ASSERT_EQ(solution.size(), 6u);
            EXPECT_EQ(std::set<int>(solution.begin(), solution.end()).size(), 6u) << "a sign twice";
            for (int n : solution)
                EXPECT_TRUE(carried.count(n)) << "no stone carries " << n;
            for (const char* key : {"sound_symbol_move", "sound_symbol_click", "sound_reset_move", "sound_reset_click"})
                EXPECT_TRUE(sounds.count(game::test::Text(root, key))) << key;
        }
    });
    // Exactly one of each, unlike the mill and the cellar above: none would mean that nothing was
    // checked.
    EXPECT_EQ(fountains, 1);
    EXPECT_EQ(pixies, 1);
}

} // namespace

// The kitchen tiles: of all 8! ways the tiles can stand, exactly one lights
// every chip (the numbers beside each chip match its own), and it is not the
// start, where tile n stands in place n.
TEST(DemoMinigameData, TheKitchenTilesLightEveryChipInOneArrangementOnly)
{
    const std::string bytes = ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames/kitchen_game.xml");
    mw::core::CSettings doc;
    ASSERT_TRUE(doc.LoadXmlFromMemory(bytes.data(), bytes.size()));
    const mw::core::CSettingsGroup& root = doc.GetFirstChild();
    // Reads one group into pairs of left and right number, in document order. That order is the
    // numbering used below, both for the tiles and for the chips.
    auto numbers = [&root](const char* group) {
        std::vector<std::array<int, 2>> out;
        for (const auto& child : root.GetChild(mw::core::CFixedString88(group)).GetChildren())
            out.push_back({game::test::Int(*child, "left_ind"), game::test::Int(*child, "right_ind")});
        return out;
    };
    const std::vector<std::array<int, 2>> tiles = numbers("Details");
    const std::vector<std::array<int, 2>> chips = numbers("Chips");
    ASSERT_EQ(tiles.size(), 8u);
    ASSERT_EQ(chips.size(), 12u);
    // place[s] is the tile standing in place s. It must begin in ascending order, since
    // next_permutation only goes upwards and says false after the last arrangement; from any other
    // beginning some of the 8! = 40320 would be left out.
    std::array<int, 8> place{0, 1, 2, 3, 4, 5, 6, 7};
    auto allLit = [&](const std::array<int, 8>& in) {
        for (int r = 0; r < 4; ++r)
        {
            const auto& first = tiles[size_t(in[size_t(r)])];
            const auto& second = tiles[size_t(in[size_t(r + 4)])];
            if (first[0] != chips[size_t(r)][1] || first[1] != chips[size_t(r + 4)][0] ||
                second[0] != chips[size_t(r + 4)][1] || second[1] != chips[size_t(r + 8)][0])
                return false;
        }
        return true;
    };
    EXPECT_FALSE(allLit(place)) << "the start is solved already";
    int solutions = 0;
    // The test stands at the end of the loop so that the first arrangement is counted like all
    // others.
    do
        solutions += allLit(place) ? 1 : 0;
    while (std::next_permutation(place.begin(), place.end()));
    EXPECT_EQ(solutions, 1);
}

// The sliding parts: the demo's start is twelve balls once each, not the
// solved board, and the solved board is reached from it by balls rolling
// along the grooves onto empty places.
TEST(DemoMinigameData, TheCabinetsBallsReachTheirTargetRowsFromTheStart)
{
    const std::string bytes =
        ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames/temp_bed_game.xml");
    mw::core::CSettings doc;
    ASSERT_TRUE(doc.LoadXmlFromMemory(bytes.data(), bytes.size()));
    std::vector<int32_t> start;
    for (const auto& child : doc.GetFirstChild().GetChildren())
        start.push_back(game::test::Int(*child, "value"));
    // Sixteen places have to be there before the list is used, because the moves below index it
    // with the places 0 to 15.
    ASSERT_EQ(start.size(), 16u);
    game::CArrangement board;
    ASSERT_TRUE(board.Reset(12, start));
    const std::array<int32_t, 16>& target = game::CBedroomGame::Target();
    // A start that matched would make the search succeed without moving a ball.
    ASSERT_FALSE(board.Matches(target));
    // A step: a ball onto a neighbouring empty place (a roll is a row of steps).
    std::vector<game::test::ArrangementMove> steps;
    // Every groove is met from both of its ends; taking it only from the lower place to the higher
    // one enters it once. The pair is enough for both directions, as a step exchanges what stands
    // in the two places.
    for (int32_t place = 0; place < 16; ++place)
        for (int32_t next : game::CBedroomGame::Neighbours(place))
            if (place < next)
                steps.push_back({{place, next}});
    // A negative entry is an empty place. Exactly one of the two must be empty: two balls cannot
    // pass through each other, and exchanging two empty places changes nothing.
    const auto oneEmpty = [&steps](const std::vector<int32_t>& at, size_t m) {
        return (at[size_t(steps[m][0][0])] < 0) != (at[size_t(steps[m][0][1])] < 0);
    };
    // The search tries the steps from the start until the target rows stand or the limit of two
    // million is met. The message therefore tells "bounded", where the question stays open, from
    // "unreachable", where all that could be reached was seen.
    const game::test::Reachability r = game::test::SearchArrangements(
        12, start, steps,
        [&target](const std::vector<int32_t>& at) { return std::equal(at.begin(), at.end(), target.begin()); },
        2000000, oneEmpty);
    EXPECT_TRUE(r.m_Reached) << (r.m_Bounded ? "bounded" : "unreachable") << " after " << r.m_Seen;
    // A target within three single steps would be hardly a puzzle, so more are demanded.
    EXPECT_GT(r.m_Moves, 3);
}

// The shells in the pond: a gem clip for each of the four pairs and a gem
// place for each of the eight shells, each inside its own shell.
TEST(DemoMinigameData, TheShellsHaveAGemForEveryPairAndAPlaceInEveryShell)
{
    const std::string bytes =
        ReadFile(std::filesystem::path(MW_SOURCE_DIR) / "data/properties/minigames/underwater_shells.xml");
    mw::core::CSettings doc;
    ASSERT_TRUE(doc.LoadXmlFromMemory(bytes.data(), bytes.size()));
    const mw::core::CSettingsGroup& root = doc.GetFirstChild();
    EXPECT_EQ(root.GetChild(mw::core::CFixedString88("Textures")).GetChildren().size(), 4u);
    const auto& places = root.GetChild(mw::core::CFixedString88("Positions")).GetChildren();
    ASSERT_EQ(places.size(), 8u);
    // The shells stand in two rows of four, 280 apart, 190 x 130 each (quest.xml).
    for (size_t c = 0; c < places.size(); ++c)
    {
        float x = 0, y = 0;
        // Both numbers must be read. With only one, the other would keep its 0 and the comparison
        // below would report a wrong place instead of a bad value.
        ASSERT_EQ(std::sscanf(places[c]->GetValue(mw::core::CFixedString88("val")).c_str(), "%f %f", &x, &y), 2);
        // The centre of shell c: the column is c % 4, and the first four make the upper row. Shell
        // 5 has column 1 and the lower row, so its centre is (480 + 280, 800) = (760, 800).
        const float cx = 480.0f + 280.0f * float(c % 4), cy = c < 4 ? 560.0f : 800.0f;
        // Half of the 190 by 130 a shell measures. The gem place of shell 5 must lie between 665
        // and 855 across and between 735 and 865 down, the borders themselves excluded.
        EXPECT_LT(std::abs(x - cx), 95.0f) << c;
        EXPECT_LT(std::abs(y - cy), 65.0f) << c;
    }
}
