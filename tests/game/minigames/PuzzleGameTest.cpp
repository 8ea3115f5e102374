// The jigsaw of the loft on the demo's data, through a real game window:
// played to its win by clicks at its pieces, the rules of taking, carrying
// and putting down (the field, the HUD's band, the snap distance and its
// truncated second test, the piece put down beside its place going on top),
// the markers, a skip meeting a win, the save, and the settings files and
// block arguments it cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/PuzzleGame.h"
#include "game/shell/GameCursor.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "graphics/Renderer.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/game/minigames/DemoMinigameWindow.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

class JigsawWindowTest : public DemoMinigameWindowTest
{
protected:
    // The scraps in the loft clicked: the jigsaw on top.
    void OpenJigsaw()
    {
        ASSERT_TRUE(Open("ms_jigsaw"));
        Frame();
        ASSERT_NE(Jigsaw(), nullptr);
        m_Block = Jigsaw()->GetBlock();
    }
    // A new game of Level2 in a new window, at the loft.
    void Restart()
    {
        ASSERT_TRUE(NewWindow({"Level2"}).StartNewGame());
        Frame();
        RunScripts();
        ASSERT_EQ(Top(), kLoft);
    }
    // The jigsaw of the loft; null once it has gone.
    CPuzzleGame* Jigsaw() const { return MinigameOf<CPuzzleGame>("BJigsaw"); }
    const CPuzzleGame::SPiece& Piece(int index) const { return Jigsaw()->GetPieces()[size_t(index)]; }
    int IndexOf(const char* id) const
    {
        const auto& pieces = Jigsaw()->GetPieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (CFixedString88(id).Equals(pieces[i].object->GetId()))
                return int(i);
        return -1;
    }
    CPointF Screen(CPointF scene) const { return ScreenOf(scene.x, scene.y); }
    // Takes the piece where no other covers it, carries it so that it lands
    // at the scene point and puts it down, by the window's mouse handlers.
    void Carry(const char* id, CPointF landing)
    {
        const int index = IndexOf(id);
        ASSERT_GE(index, 0) << id;
        CPointF at;
        ASSERT_TRUE(UncoveredPoint(index, at)) << id << " is covered";
        const CPointF pointer = landing - (Piece(index).position - at);
        ClickScene(at.x, at.y);
        ASSERT_EQ(Jigsaw()->GetHeld(), index) << id;
        ClickScene(pointer.x, pointer.y);
        ASSERT_EQ(Jigsaw()->GetHeld(), -1) << id;
    }
    // "scene/object" or "scene/group/child".
    bool Shown(const std::string& path) const
    {
        const size_t cut = path.find('/', path.find('/') + 1);
        qe::CSceneObject* object =
            m_Window->GetLevelQuest()->FindObjectByPath(CFixedString88(path.substr(0, cut).c_str()));
        if (cut != std::string::npos)
            object = FindChildOf(object, path.substr(cut + 1));
        return object && !object->HasStateFlag(qe::StateHidden);
    }
    bool MarkerShown(int index, const char* marker) const
    {
        qe::CSceneObject* child = FindChildOf(Piece(index).object, marker);
        return child && !child->HasStateFlag(qe::StateHidden);
    }

    // A point of the piece's picture that no piece above it covers; false when none.
    bool UncoveredPoint(int index, CPointF& point) const
    {
        const auto& pieces = Jigsaw()->GetPieces();
        auto inBox = [](const CPuzzleGame::SPiece& piece, CPointF p, float margin) {
            return std::abs(p.x - piece.position.x) < piece.size.x / 2 - margin &&
                   std::abs(p.y - piece.position.y) < piece.size.y / 2 - margin;
        };
        const CPuzzleGame::SPiece& piece = pieces[size_t(index)];
        for (float dy = -90; dy <= 90; dy += 10)
            for (float dx = -80; dx <= 80; dx += 10)
            {
                const CPointF p{piece.position.x + dx, piece.position.y + dy};
                bool covered = false;
                for (size_t above = size_t(index) + 1; above < pieces.size(); ++above)
                    covered = covered || (!pieces[above].fixed && inBox(pieces[above], p, -4));
                if (!covered)
                {
                    point = p;
                    return true;
                }
            }
        return false;
    }
    // The topmost piece that can still be taken; -1 for none.
    int TopmostLoose() const
    {
        for (int i = int(Jigsaw()->GetPieces().size()) - 1; i >= 0; --i)
            if (!Piece(i).fixed)
                return i;
        return -1;
    }
    int32_t Cursor() const { return mw::gui::CCursorManager::GetInstance().GetCursor(); }
    int32_t Progress() { return m_Window->GetHud().GetNotepad().GetMap().GetProgress(); }

    qe::scripts::CMinigameBlock* m_Block = nullptr;
};

TEST_F(JigsawWindowTest, PutTogetherByClicksTheDrawingIsWholeAndTheLoftComesBack)
{
    OpenJigsaw();
    CPuzzleGame& jigsaw = *Jigsaw();
    ASSERT_EQ(jigsaw.GetPieces().size(), 6u);
    // The top-left piece starts in its place, with its glow; the others lie loose.
    const int first = IndexOf("jig_piece_1");
    EXPECT_TRUE(Piece(first).fixed);
    EXPECT_EQ(Piece(first).object->GetPosition(), (CPointF{500, 362}));
    EXPECT_TRUE(MarkerShown(first, "azure"));
    EXPECT_TRUE(Shown("ms_jigsaw/jig_places/01"));
    EXPECT_FALSE(Shown("ms_jigsaw/jig_places/02"));
    for (const auto& piece : jigsaw.GetPieces())
    {
        EXPECT_TRUE(piece.object->HasStateFlag(qe::StateHidden)) << "the puzzle draws its pieces itself";
        if (!piece.fixed)
        {
            EXPECT_GE(piece.position.x, 1360.0f - 200.0f);
            EXPECT_LT(piece.position.x, 1360.0f + 200.0f);
        }
    }
    // The hub's help text is the puzzle's.
    EXPECT_TRUE(Window().GetHud().IsInMinigameMode());

    // Topmost first, each to its place, a few units off.
    for (int i = int(jigsaw.GetPieces().size()) - 1; i >= 0; --i)
    {
        if (Piece(i).fixed)
            continue;
        const std::string id = qe::scripts::CharsOf(Piece(i).object->GetId());
        const CPointF end = Piece(i).end;
        Carry(id.c_str(), {end.x + 12, end.y - 9});
        const int index = IndexOf(id.c_str());
        EXPECT_TRUE(Piece(index).fixed) << id;
        EXPECT_EQ(Piece(index).object->GetPosition(), end) << id << " snapped onto its place";
        const std::string place = "ms_jigsaw/jig_places/0" + id.substr(id.size() - 1);
        EXPECT_TRUE(Shown(place)) << place;
        Frame();
    }
    EXPECT_GE(jigsaw.GetFinishMs(), 0) << "every piece is in place";
    EXPECT_FALSE(m_Block->IsDone());
    Run(1100);
    RunScripts();
    Frame();
    EXPECT_TRUE(m_Block->IsDone());
    EXPECT_EQ(Jigsaw(), nullptr);
    // The reward: the drawing whole, the line said, and back to the loft.
    EXPECT_TRUE(Shown("ms_jigsaw/jig_whole"));
    EXPECT_EQ(Window().GetHud().GetDescriptionLine().GetText(), mw::core::CStringTable::GetInstance().GetString(1342));
    EXPECT_EQ(Top(), "s_mill_loft");
    EXPECT_FALSE(Window().GetHud().IsInMinigameMode());
    for (int n = 1; n <= 6; ++n)
    {
        const std::string piece = "ms_jigsaw/jig_piece_" + std::to_string(n);
        EXPECT_TRUE(Shown(piece)) << piece << " stays in the scene, in its place";
    }
}

TEST_F(JigsawWindowTest, APieceIsTakenCarriedWithinItsFieldAndPutDownBesideItsPlaceOnTop)
{
    OpenJigsaw();
    CPuzzleGame& jigsaw = *Jigsaw();
    // A piece below another, taken where nothing covers it.
    int index = -1;
    CPointF at;
    for (int i = 1; i < 5 && index < 0; ++i)
        if (!Piece(i).fixed && UncoveredPoint(i, at))
            index = i;
    ASSERT_GE(index, 0) << "every lower piece is covered";
    const std::string id = qe::scripts::CharsOf(Piece(index).object->GetId());
    const CPointF grab = Piece(index).position - at;
    // Taking lets the click through.
    EXPECT_FALSE(jigsaw.OnMouseClick(Screen(at)));
    ASSERT_EQ(jigsaw.GetHeld(), index);
    EXPECT_TRUE(MarkerShown(index, "press"));
    EXPECT_EQ(Cursor(), CGameCursor::kCursorHandFist);
    EXPECT_TRUE(jigsaw.OnMouseMove(Screen({1000, 500})));
    const CPointF carried = jigsaw.GetCarried().GetPosition();
    EXPECT_EQ(carried, Screen(CPointF{1000, 500} + grab));

    // Moves that would take it past the side margins, above the top, into
    // the HUD's band at the foot or below the foot: the piece stays.
    struct Refused
    {
        const char* what;
        CPointF pointer;
    };
    const Refused refused[] = {
        {"past the left margin", {300 - grab.x, 500}},     {"past the right margin", {1600 - grab.x, 500}},
        {"above the top", {1000, 100 - grab.y}},           {"a corner in the HUD's band", {1000, 820 - grab.y}},
        {"below the foot", {1000, 1000 - grab.y}},
    };
    for (const Refused& r : refused)
    {
        EXPECT_TRUE(jigsaw.OnMouseMove(Screen(r.pointer))) << r.what;
        EXPECT_EQ(jigsaw.GetCarried().GetPosition(), carried) << r.what;
        EXPECT_EQ(Cursor(), CGameCursor::kCursorHandFist) << r.what;
    }

    // Put down far from its place: the click is taken, the piece stays where
    // it was let go and goes on top of the others.
    EXPECT_TRUE(jigsaw.OnMouseClick(Screen({1400, 200})));
    EXPECT_EQ(jigsaw.GetHeld(), -1);
    const int now = IndexOf(id.c_str());
    EXPECT_EQ(now, int(jigsaw.GetPieces().size()) - 1);
    EXPECT_FALSE(Piece(now).fixed);
    EXPECT_EQ(Piece(now).position, (CPointF{1000, 500} + grab));
    EXPECT_FALSE(MarkerShown(now, "press"));
    EXPECT_EQ(jigsaw.GetFinishMs(), -1);
    // It is now the one a click at that spot finds.
    EXPECT_FALSE(jigsaw.OnMouseClick(Screen({1000, 500})));
    EXPECT_EQ(jigsaw.GetHeld(), now);
    EXPECT_TRUE(jigsaw.OnMouseClick(Screen({1000, 500})));

    // The piece that moved down into its drawing place still lights its own
    // place when it snaps, and the piece on top keeps its place dark.
    const std::string next = qe::scripts::CharsOf(Piece(index).object->GetId());
    Carry(next.c_str(), Piece(index).end);
    ASSERT_TRUE(Piece(IndexOf(next.c_str())).fixed);
    EXPECT_TRUE(Shown("ms_jigsaw/jig_places/0" + next.substr(next.size() - 1))) << next;
    EXPECT_FALSE(Shown("ms_jigsaw/jig_places/0" + id.substr(id.size() - 1))) << id;
}

TEST_F(JigsawWindowTest, APieceSnapsAtTheSnapDistanceWhileTheSolvedTestWantsLess)
{
    OpenJigsaw();
    CPuzzleGame& jigsaw = *Jigsaw();
    ASSERT_EQ(jigsaw.GetFault(), 40);
    struct Case
    {
        const char* what;
        CPointF offset;
        bool fixed;
        bool placed;
    };
    // Each on the topmost loose piece, taken at its centre.
    const Case cases[] = {
        {"just within", {0, 39}, true, true},
        {"exactly at the distance: snaps, yet not counted placed", {24, 32}, true, false},
        {"just beyond", {-41, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        const int index = TopmostLoose();
        ASSERT_GE(index, 0) << c.what;
        const std::string id = qe::scripts::CharsOf(Piece(index).object->GetId());
        Carry(id.c_str(), Piece(index).end + c.offset);
        const CPuzzleGame::SPiece& piece = Piece(IndexOf(id.c_str()));
        EXPECT_EQ(piece.fixed, c.fixed) << c.what;
        EXPECT_EQ(piece.placed, c.placed) << c.what;
        EXPECT_EQ(piece.object->GetPosition(), c.fixed ? piece.end : piece.end + c.offset) << c.what;
        EXPECT_EQ(MarkerShown(IndexOf(id.c_str()), "azure"), c.placed) << c.what;
    }
}

TEST_F(JigsawWindowTest, OnlyThePieceUnderThePointerShowsItsHoverAndPlacedPiecesKeepTheirs)
{
    OpenJigsaw();
    CPuzzleGame& jigsaw = *Jigsaw();
    const int top = TopmostLoose();
    const int fixed = IndexOf("jig_piece_1");
    EXPECT_TRUE(jigsaw.OnMouseMove(Screen(Piece(top).position)));
    EXPECT_EQ(Cursor(), CGameCursor::kCursorHandPoint);
    for (int i = 0; i < int(jigsaw.GetPieces().size()); ++i)
        EXPECT_EQ(MarkerShown(i, "on"), i == top) << i;
    EXPECT_TRUE(MarkerShown(fixed, "azure"));
    // Over the piece in place: nothing to take there.
    EXPECT_TRUE(jigsaw.OnMouseMove(Screen(Piece(fixed).end)));
    EXPECT_EQ(Cursor(), CGameCursor::kCursorArrow);
    for (int i = 0; i < int(jigsaw.GetPieces().size()); ++i)
        EXPECT_FALSE(MarkerShown(i, "on")) << i;
    EXPECT_TRUE(MarkerShown(fixed, "azure"));
}

TEST_F(JigsawWindowTest, LeavingThePuzzleWithAPieceInHandLaysItBack)
{
    OpenJigsaw();
    CPuzzleGame* jigsaw = Jigsaw();
    const int top = TopmostLoose();
    const CPointF lying = Piece(top).position;
    jigsaw->OnMouseClick(Screen(lying));
    jigsaw->OnMouseMove(Screen({1000, 500}));
    ASSERT_EQ(jigsaw->GetHeld(), top);
    Window().GetSceneViewManager().CloseMinisceneByName(CFixedString88("ms_jigsaw"));
    Run(1000);
    RunScripts();
    ASSERT_EQ(Top(), "s_mill_loft");
    EXPECT_EQ(jigsaw->GetHeld(), -1);
    EXPECT_EQ(jigsaw->GetPieces()[size_t(top)].position, lying);
    EXPECT_EQ(jigsaw->GetPieces()[size_t(top)].object->GetPosition(), lying);
    EXPECT_TRUE(FindChildOf(jigsaw->GetPieces()[size_t(top)].object, "press")->HasStateFlag(qe::StateHidden));
}

// The puzzle draws its pieces itself: the loose and fixed ones where they
// lie, the held one on the pointer, each with only the markers it shows.
TEST_F(JigsawWindowTest, PiecesAreDrawnWhereTheyLieOrOnThePointerWithTheirShownMarkersOnly)
{
    OpenJigsaw();
    CPuzzleGame& jigsaw = *Jigsaw();
    mw::graphics::CRenderer& renderer = m_Screen->Renderer();
    auto draw = [&] {
        EXPECT_TRUE(renderer.BeginFrame());
        jigsaw.Render(renderer);
        std::vector<uint32_t> pixels = m_Screen->ReadPixels();
        renderer.EndFrame();
        return pixels;
    };
    auto at = [&](const std::vector<uint32_t>& pixels, CPointF scene) {
        const CPointF p = Screen(scene);
        return m_Screen->At(pixels, unsigned(p.x), unsigned(p.y));
    };
    const int top = TopmostLoose();
    const CPointF lying = Piece(top).position;
    // Inside the piece's box on its left edge, where the hover rim runs.
    const CPointF rim{lying.x - Piece(top).size.x / 2 + 4, lying.y};
    const std::vector<uint32_t> plain = draw();
    EXPECT_NE(at(plain, lying), 0u) << "a loose piece";
    EXPECT_NE(at(plain, Piece(IndexOf("jig_piece_1")).end), 0u) << "the piece in place";
    EXPECT_EQ(at(plain, {800, 150}), 0u) << "the puzzle draws nothing else";
    SetShown(FindChildOf(Piece(top).object, "on"), true);
    const std::vector<uint32_t> hovered = draw();
    EXPECT_NE(at(hovered, rim), at(plain, rim)) << "a shown marker is drawn, a hidden one is not";
    SetShown(FindChildOf(Piece(top).object, "on"), false);

    jigsaw.OnMouseClick(Screen(lying));
    jigsaw.OnMouseMove(Screen({800, 480}));
    ASSERT_EQ(jigsaw.GetHeld(), top);
    const std::vector<uint32_t> held = draw();
    EXPECT_NE(at(held, {800, 480}), 0u) << "the held piece rides on the pointer";
    EXPECT_EQ(at(plain, {800, 480}), 0u);
}

// A skip ends in one completion whenever it comes: mid-game with a piece in
// hand, again while the puzzle finishes, or together with the winning put-down.
TEST_F(JigsawWindowTest, SkipsEndInOneCompletionAlsoWhenTheyMeetAWin)
{
    for (const bool win : {false, true})
    {
        if (win)
            Restart();
        OpenJigsaw();
        CPuzzleGame* jigsaw = Jigsaw();
        const int32_t before = Progress();
        if (win)
        {
            for (int index = TopmostLoose(); index >= 0; index = TopmostLoose())
            {
                const std::string id = qe::scripts::CharsOf(Piece(index).object->GetId());
                Carry(id.c_str(), Piece(index).end);
            }
            ASSERT_EQ(jigsaw->GetFinishMs(), 0);
        }
        else
        {
            jigsaw->OnMouseClick(Screen(Piece(TopmostLoose()).position));
            ASSERT_GE(jigsaw->GetHeld(), 0);
        }
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_EQ(jigsaw->GetHeld(), -1) << win;
        EXPECT_EQ(jigsaw->GetFinishMs(), 0) << win;
        for (size_t i = 0; i < jigsaw->GetPieces().size(); ++i)
        {
            const CPuzzleGame::SPiece& piece = jigsaw->GetPieces()[i];
            EXPECT_TRUE(piece.fixed) << win << " " << i;
            EXPECT_EQ(piece.object->GetPosition(), piece.end) << win << " " << i;
            EXPECT_FALSE(piece.object->HasStateFlag(qe::StateHidden)) << win << " " << i;
            EXPECT_TRUE(MarkerShown(int(i), "azure")) << win << " " << i;
        }
        Run(600);
        // Skips while it finishes neither restart nor repeat the ending.
        Window().GetMinigamesManager().SkipByName(CFixedString88("mill_jigsaw"));
        Window().GetMinigamesManager().SkipActiveMinigame();
        EXPECT_GE(jigsaw->GetFinishMs(), 600) << win;
        Run(500);
        RunScripts();
        Frame();
        EXPECT_TRUE(m_Block->IsDone()) << win;
        EXPECT_EQ(Jigsaw(), nullptr) << win;
        EXPECT_EQ(Progress(), before + 1) << win;
        // Nothing is left counting as running: the game is at rest again.
        EXPECT_FALSE(Window().GetCurrentQuest()->IsScriptRunning()) << win;
        EXPECT_EQ(Top(), "s_mill_loft") << win;
    }
}

TEST_F(JigsawWindowTest, NothingIsSavedAndARestoredGameLaysThePuzzleOutAfresh)
{
    OpenJigsaw();
    const int top = TopmostLoose();
    const std::string id = qe::scripts::CharsOf(Piece(top).object->GetId());
    Carry(id.c_str(), Piece(top).end);
    RunScripts();
    CPuzzleGame* jigsaw = Jigsaw();
    qe::CStateWriter own;
    own.Allocate(CMinigame::kMaxStateBytes);
    jigsaw->SaveState(own);
    EXPECT_EQ(own.GetLength(), 0u);

    // The minigames' section: the jigsaw's entry is its header alone; bytes
    // behind that header are refused.
    CMinigamesManager& minigames = Window().GetMinigamesManager();
    qe::CStateWriter section;
    section.Allocate(size_t(minigames.GetMaxSaveSize()));
    minigames.SaveState(section);
    std::vector<uint8_t> bytes(section.GetData(), section.GetData() + section.GetLength());
    {
        qe::CStateReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(minigames.LoadState(reader));
    }
    size_t at = 4;
    for (size_t i = 0; i < minigames.GetMinigameCount(); ++i)
    {
        const uint32_t header = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                                uint32_t(bytes[at + 3]) << 24;
        if (&minigames.GetMinigame(i) == jigsaw)
        {
            EXPECT_EQ(header & 0xFFFFu, 0u);
            bytes[at] = 4;
            bytes.insert(bytes.begin() + std::ptrdiff_t(at + 4), {1, 0, 0, 0});
            break;
        }
        at += 4 + (header & 0xFFFFu);
    }
    {
        qe::CStateReader reader(bytes.data(), bytes.size());
        EXPECT_FALSE(minigames.LoadState(reader));
    }

    // Through the game's save: the restored puzzle starts again from its file.
    ASSERT_TRUE(Window().Serialize());
    NewWindow({"Level2"}).Start();
    EXPECT_NE(Log().find("game restored Level2"), std::string::npos);
    Frame();
    RunScripts();
    OpenJigsaw();
    int fixed = 0;
    for (const auto& piece : Jigsaw()->GetPieces())
        fixed += piece.fixed ? 1 : 0;
    EXPECT_EQ(fixed, 1) << "only the piece the file fixes";
    EXPECT_FALSE(Piece(IndexOf(id.c_str())).fixed);
}

} // namespace
} // namespace game::test
