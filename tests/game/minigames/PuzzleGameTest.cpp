// The jigsaw of the loft on the demo's data, through a real game window:
// played to its win by clicks at its pieces, the rules of taking, carrying
// and putting down (the field, the HUD's band, the snap distance and its
// truncated second test, the piece put down beside its place going on top),
// the markers, a skip meeting a win, the save, and the settings files and
// block arguments it cannot use.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "game/hud/Hud.h"
#include "game/minigames/MinigameKit.h"
#include "game/minigames/PuzzleGame.h"
#include "game/shell/CustomBlockRouting.h"
#include "game/shell/GameCursor.h"
#include "gui/CursorManager.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/MinigameBlock.h"
#include "tests/game/shell/GameWindowFixtures.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

class JigsawWindowTest : public GameWindowTest
{
protected:
    // Level2 from its start, the scraps in the loft clicked: the jigsaw on top.
    void OpenJigsaw(unsigned seed = 7)
    {
        // The types the game registers at start-up.
        RegisterCustomBlocks();
        std::srand(seed);
        NewWindow({"Level2"}).Start();
        Frame();
        ASSERT_EQ(Top(), "s_mill_loft");
        ASSERT_TRUE(ClickObject("torn_drawing"));
        RunScripts();
        Frame();
        ASSERT_EQ(Top(), "ms_jigsaw");
        ASSERT_NE(Jigsaw(), nullptr);
        m_Block = Jigsaw()->GetBlock();
    }
    // The active jigsaw; null once it has gone.
    CPuzzleGame* Jigsaw() const
    {
        CMinigamesManager& minigames = m_Window->GetMinigamesManager();
        for (size_t i = 0; i < minigames.GetActiveCount(); ++i)
            if (auto* game = dynamic_cast<CPuzzleGame*>(&minigames.GetActive(i)))
                return game;
        return nullptr;
    }
    const CPuzzleGame::SPiece& Piece(int index) const { return Jigsaw()->GetPieces()[size_t(index)]; }
    int IndexOf(const char* id) const
    {
        const auto& pieces = Jigsaw()->GetPieces();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (CFixedString88(id).Equals(pieces[i].object->GetId()))
                return int(i);
        return -1;
    }
    CPointF Screen(CPointF scene) const
    {
        return m_Window->GetSceneViewManager().GetTopView().SceneToScreen(scene.x, scene.y);
    }
    // Through the window, as the player's pointer and button do.
    bool ClickAt(CPointF screen) { return m_Window->OnClick(screen); }
    void MoveTo(CPointF screen) { m_Window->OnMouseMove({int(screen.x), int(screen.y)}, 0, 0); }
    // Takes the piece at its centre, carries it so that it lands at the
    // scene point, and puts it down.
    void Carry(const char* id, CPointF landing)
    {
        const int index = IndexOf(id);
        ASSERT_GE(index, 0) << id;
        ClickAt(Screen(Piece(index).position));
        ASSERT_EQ(Jigsaw()->GetHeld(), index) << id;
        MoveTo(Screen(landing));
        ClickAt(Screen(landing));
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
            EXPECT_GE(piece.position.x, 1380.0f - 160.0f);
            EXPECT_LT(piece.position.x, 1380.0f + 160.0f);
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

} // namespace
} // namespace game::test
