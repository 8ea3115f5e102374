/*
 * Gives the cursor manager a table of eight cursors and decides which cursor shows. On each Update
 * the hover kind and the object under the pointer are read from the view's scene, ChooseCursor
 * turns them into a cursor id, and Select passes that id to the manager and remembers it. The
 * table must be registered before its ids are selected, which the constructor takes care of.
 */
#include "game/shell/GameCursor.h"

#include <string_view>

#include "game/minigames/MinigamesManager.h"
#include "gui/CursorManager.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/scripts/AvailableBlocks.h"

namespace game
{
namespace
{

// Id, cursor image, icon image (empty for none), in id order.
struct SGameCursor
{
    int32_t id;
    const char* cursor;
    const char* icon;
};

constexpr SGameCursor kGameCursors[CGameCursor::kGameCursorCount] = {
    {CGameCursor::kCursorItemWanted, "gui_cursors_pointer_item", "gui_cursors_icon_gear"},
    {CGameCursor::kCursorItemUsable, "gui_cursors_pointer_gear", "gui_cursors_icon_gear_anim"},
    {CGameCursor::kCursorHandPoint, "gui_cursors_hand_point", "gui_cursors_icon_hand_point"},
    {CGameCursor::kCursorHandFist, "gui_cursors_hand_fist", "gui_cursors_icon_hand_fist"},
    {CGameCursor::kCursorMiniscene, "gui_cursors_magnifier", "gui_cursors_icon_magnifier"},
    {CGameCursor::kCursorMinigame, "gui_cursors_magnifier_puzzle", "gui_cursors_icon_puzzle"},
    {CGameCursor::kCursorTarget, "gui_cursors_target", ""},
    {CGameCursor::kCursorBubble, "gui_cursors_bubble", ""},
};

} // namespace

bool RegisterGameCursors()
{
    // The static's initialiser runs on the first call and its result is kept, so a refused table
    // is not offered again and later calls return the same false.
    static const bool added = [] {
        mw::gui::CCursorManager::CursorTable table;
        for (int32_t i = 0; i < CGameCursor::kGameCursorCount; ++i)
        {
            mw::gui::CCursorManager::CCursor& entry = table.entries[size_t(i)];
            entry.id = kGameCursors[i].id;
            entry.imageName.Assign(kGameCursors[i].cursor);
            entry.imageName.UpdateHash();
            entry.attachmentName.Assign(kGameCursors[i].icon);
            entry.attachmentName.UpdateHash();
        }
        // An index, not a count: eight cursors give 7.
        table.lastEntry = CGameCursor::kGameCursorCount - 1;
        return mw::gui::CCursorManager::GetInstance().AddCursors(table);
    }();
    return added;
}

CGameCursor::CGameCursor()
{
    RegisterGameCursors();
}

void CGameCursor::Select(int32_t id)
{
    m_Cursor = id;
    mw::gui::CCursorManager::GetInstance().SetCursor(id);
}

int32_t CGameCursor::ChooseCursor(int kind, std::string_view objectId, bool minigamePassage)
{
    // Tested before the kind, so such an id gives the hand even over a passage or for a kind the
    // switch does not know.
    if (objectId.find("cursor_finger") != std::string_view::npos)
        return kCursorHand;
    switch (kind)
    {
    case qe::scripts::kHoverNothing:
        return kCursorArrow;
    case qe::scripts::kHoverWantsItem:
        return kCursorItemWanted;
    case qe::scripts::kHoverUseItem:
        return kCursorItemUsable;
    case qe::scripts::kHoverHand:
        return kCursorHand;
    case qe::scripts::kHoverPassage:
        return kCursorArrow;
    case qe::scripts::kHoverMiniscenePassage:
        return minigamePassage ? kCursorMinigame : kCursorMiniscene;
    default:
        return kKeepCursor;
    }
}

void CGameCursor::Update(qe::CSceneView& view)
{
    qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    qe::CSceneObject* object = nullptr;
    const int kind = scene->GetHoverTarget(object);
    // Points into the object's own id without copying, so the object has to stay alive until
    // ChooseCursor returns.
    std::string_view objectId;
    if (object)
        objectId = std::string_view(static_cast<const char*>(object->GetId().RawChars()), object->GetId().Length());
    bool minigamePassage = false;
    // The target scene is looked up for miniscene passages alone; without a manager or a target
    // the flag stays false and the plain magnifier is chosen.
    if (kind == qe::scripts::kHoverMiniscenePassage && m_Minigames)
        if (qe::CScene* target = scene->GetHoverScene())
            minigamePassage = m_Minigames->HasMinigameOnScene(*target);
    const int32_t id = ChooseCursor(kind, objectId, minigamePassage);
    if (id != kKeepCursor)
        Select(id);
}

void CGameCursor::ShowBusy()
{
    Select(kCursorBusy);
}

} // namespace game
