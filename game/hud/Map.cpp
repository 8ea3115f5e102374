/*
 * Runs the map page, from its settings and layout to hovering, travel, progress and saved state.
 * LoadSettings builds m_Locations, SetLevel binds them to the quest's scenes by id, and Refresh
 * then works out the current location and the task flags from those bindings. OnMouseMove chooses
 * m_Hovered and OnClick acts on that choice. m_Hovered, m_Current and the saved slots all refer to
 * locations by index, so the order of the list matters.
 */
#include "game/hud/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "anim/Clip.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/HudLog.h"
#include "game/hud/Hud.h"
#include "game/hud/InventoryInterface.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SceneViewManager.h"
#include "graphics/FontManager.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/StateBuffer.h"

namespace game
{
namespace
{

constexpr char kChannel[] = "game";
constexpr char kSettingsPath[] = "properties/map_settings.xml";
constexpr char kBonusLevel[] = "CE";
// Seeing this scene once makes the main game's map show its locations.
constexpr char kFirstScene[] = "ms_bedroom_bed";
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;
constexpr int32_t kMarkersFadeMs = 500;
// Scenes looked at per passage list by the reach tests.
constexpr size_t kReachWidth = 10;
constexpr int32_t kReachDepth = 4;
constexpr size_t kNeighbourWidth = 16;
// The slider's knob: its left end and travel, design units from the centre.
constexpr float kKnobLeft = -625.0f;
constexpr float kKnobTravel = 350.0f;
constexpr float kKnobY = -380.0f;
// Screen pixels (times the scale) within which a location is hovered.
constexpr float kHoverDistance = 50.0f;

mw::core::CFixedString88 Hashed(const char* text)
{
    mw::core::CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

// Numbers of the settings file read as the runtime's atoi does.
int32_t AtoI(const std::string& text)
{
    // Text that doesn't begin with a number gives 0, and anything after the digits is ignored.
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

const std::string& ValueOf(const mw::core::CSettingsGroup& node, const char* key)
{
    return node.GetValue(mw::core::CFixedString88(key));
}

// A GUI placement at an offset from the design centre, with the content of the name.
void PlaceGui(CSelfScalingRenderObject& piece, const char* name, mw::core::CPointF offset)
{
    // The rect has to exist before GetRect is dereferenced below. An empty name skips the load but
    // still gives a placement, so a location without a texture has a rect.
    piece.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    if (name && *name)
        piece.Load(Hashed(name));
    piece.GetRect()->SetRelativePosition(offset);
    piece.GetRect()->SetPositionKnown();
}

bool SameId(const mw::core::CFixedString88& a, const mw::core::CFixedString88& b)
{
    // Compares the characters, so the result doesn't depend on UpdateHash having been called.
    return a.view() == b.view();
}

} // namespace

// The bonus chapter starts with m_NotYet false, so MarkSceneVisited counts its scenes from the
// start.
CMap::CMap(bool bonusChapter) : m_BonusChapter(bonusChapter), m_NotYet(!bonusChapter)
{
    PlaceGui(m_Background, bonusChapter ? "screens_map_ce_map_background" : "screens_map_background", {0.0f, 0.0f});
    PlaceGui(m_Pling, "map_pling", {0.0f, 0.0f});
    PlaceGui(m_Legend, "map_legend", {0.0f, 0.0f});
    PlaceGui(m_MorphClip, "map_morph_text", {0.0f, 0.0f});
    m_Glow = std::make_shared<mw::misc::anim::CClip>();
    m_Glow->Load(Hashed("map_buttom_glow"), true);
    // Both checkbox pictures share one place, which lets the mouse code test m_Unticked whichever
    // state is shown.
    PlaceGui(m_Ticked, "screens_map_checkbox_checked", {-630.5f, 300.0f});
    PlaceGui(m_Unticked, "screens_map_checkbox", {-630.5f, 300.0f});
    m_Markers.Show();
    PlaceGui(m_Slider, "map_slider", {140.0f, 60.0f});
    PlaceGui(m_Knob, "map_sliderer", {kKnobLeft, kKnobY});
    PlaceGui(m_CloseNormal, "screens_map_close_normal", {630.5f, -395.0f});
    PlaceGui(m_CloseOver, "screens_map_close_overed", {630.5f, -395.0f});
    m_Font = mw::core::CFontManager::GetInstance().FindFont("font20_sign");
    const char* signature[3] = {"screens_map_signature01", "screens_map_signature_tile", "screens_map_signature02"};
    for (int i = 0; i < 3; ++i)
        m_Signature[i] = mw::graphics::CTextureManager::GetInstance().GetSurface(Hashed(signature[i]));

    mw::core::CSettings settings;
    if (settings.LoadXml(kSettingsPath))
        LoadSettings(settings);
    // These two write into the knob's and the morph piece's content, so they come after the pieces
    // are placed.
    UpdateKnob();
    UpdateMorphText();
}

CMap::~CMap() = default;

void CMap::LoadSettings(const mw::core::CSettingsGroup& document)
{
    m_Locations.clear();
    // Both are indices into the list just cleared.
    m_Hovered = -1;
    m_Current = -1;
    size_t dropped = 0;
    for (const auto& entry : document.GetFirstChild().GetChildren())
    {
        const std::string& level = ValueOf(*entry, "level");
        // Keeps the entries of this chapter: "CE" ones for the bonus chapter, all others for the
        // main game.
        if ((level == kBonusLevel) != m_BonusChapter)
            continue;
        if (m_Locations.size() == size_t(kMaxLocations))
        {
            // Counted here so that one log line covers them all. The limit also keeps LoadState's
            // slot index in range.
            ++dropped;
            continue;
        }
        auto location = std::make_unique<CLocation>();
        CLocation& l = *location;
        l.level.Assign(level.c_str());
        l.level.UpdateHash();
        l.sceneId.Assign(ValueOf(*entry, "scene_id").c_str());
        l.sceneId.UpdateHash();
        l.posX = AtoI(ValueOf(*entry, "posx"));
        l.posY = AtoI(ValueOf(*entry, "posy"));
        // The settings count from the design's top-left corner and placements from its centre:
        // 1160, 440 becomes 200, -100.
        const mw::core::CPointF offset{float(l.posX) - 960.0f, float(l.posY) - 540.0f};
        PlaceGui(l.small, ValueOf(*entry, "texture_small").c_str(), offset);
        PlaceGui(l.big, ValueOf(*entry, "texture_big").c_str(), offset);
        if (const char16_t* name = mw::core::CStringTable::GetInstance().GetString(AtoI(ValueOf(*entry, "string_id"))))
            l.name = name;
        const std::string& arrows = ValueOf(*entry, "arrows_clip");
        l.hasArrows = !arrows.empty();
        if (l.hasArrows)
            PlaceGui(l.arrows, arrows.c_str(), {0.0f, 0.0f});
        // The sign sits 20 units right of and 20 above the location's point: 1160, 440 gives 220,
        // -120.
        PlaceGui(l.sign, "map_sign", {float(l.posX) - 940.0f, float(l.posY) - 560.0f});
        l.sign.Restart();
        size_t extraMembers = 0;
        for (const auto& member : entry->GetChildren())
        {
            if (l.memberIds.size() == size_t(kMaxMembers))
            {
                ++extraMembers;
                continue;
            }
            mw::core::CFixedString88 id(ValueOf(*member, "id").c_str());
            id.UpdateHash();
            l.memberIds.push_back(id);
        }
        // Runs parallel to memberIds, index for index. The entries stay null until SetLevel finds
        // the scenes, and stay so for ids the quest lacks.
        l.memberScenes.assign(l.memberIds.size(), nullptr);
        if (extraMembers > 0)
            mw::core::CLog::GetInstance().Print(kChannel, 2, "%s: location %s has %zu scenes past the first %d, left out",
                                                kSettingsPath, l.sceneId.c_str(), extraMembers, kMaxMembers);
        // Applies the screen size known so far; a later Resize repeats it. Arrows may have no
        // rect, which ResizePiece allows for.
        ResizePiece(l.small);
        ResizePiece(l.big);
        ResizePiece(l.arrows);
        ResizePiece(l.sign);
        m_Locations.push_back(std::move(location));
    }
    if (dropped > 0)
        mw::core::CLog::GetInstance().Print(kChannel, 2, "%s: %zu locations past the first %d, left out", kSettingsPath,
                                            dropped, kMaxLocations);
}

// Keeps the quest, inventory and window by address and binds the locations to the quest's scenes.
// Call it again whenever the quest is replaced, since the scene pointers come from it.
void CMap::SetLevel(qe::CQuest& quest, CInventoryInterface* inventory, CGameWindow* window)
{
    m_Quest = &quest;
    m_Inventory = inventory;
    m_Window = window;
    m_Hovered = -1;
    for (auto& location : m_Locations)
    {
        CLocation& l = *location;
        // Cleared before the level test, so that a location of another level doesn't keep scenes
        // of the former quest. With a null scene it has no task and can't be reached.
        l.scene = nullptr;
        std::fill(l.memberScenes.begin(), l.memberScenes.end(), nullptr);
        if (!SameId(l.level, quest.GetId()))
            continue;
        l.scene = quest.FindScene(l.sceneId);
        for (size_t m = 0; m < l.memberIds.size(); ++m)
            l.memberScenes[m] = quest.FindScene(l.memberIds[m]);
        ReportUnboundMembers(l);
    }
}

void CMap::ReportUnboundMembers(const CLocation& location) const
{
    for (size_t m = 0; m < location.memberIds.size(); ++m)
        if (!location.memberScenes[m])
            mw::core::ShowMessageFormat("", "MS [ %s ] is exist in QE? Edit map_settings.xml",
                                        location.memberIds[m].c_str());
}

qe::CScene* CMap::ShownMainScene() const
{
    return m_Window ? m_Window->GetSceneViewManager().GetMainView().GetScene() : nullptr;
}

bool CMap::IsLocationScene(const CLocation& location, const qe::CScene* scene) const
{
    // Unbound members are null, so without this test a null scene would match them.
    if (!scene)
        return false;
    if (location.scene == scene)
        return true;
    return std::find(location.memberScenes.begin(), location.memberScenes.end(), scene) !=
           location.memberScenes.end();
}

// Searches depth first through scenes and miniscenes. Nothing records where it has been, so
// passages that lead back in a circle are ended by the depth limit alone.
bool CMap::Reach(const qe::CScene* from, const qe::CScene* to, int32_t depth)
{
    if (!from || !to)
        return false;
    qe::CScene* scenes[kReachWidth];
    qe::CScene* miniscenes[kReachWidth];
    const size_t sceneCount = from->GetAvailableScenes(scenes, kReachWidth);
    const size_t miniCount = from->GetAvailableMiniscenes(miniscenes, kReachWidth);
    // Both lists are checked before going deeper, so a direct neighbour is found without
    // recursion.
    if (std::find(scenes, scenes + sceneCount, to) != scenes + sceneCount ||
        std::find(miniscenes, miniscenes + miniCount, to) != miniscenes + miniCount)
        return true;
    // The first call has depth 0 and the last level that still looks at its neighbours is 5, so a
    // target up to six passages away is found. With up to 20 branches a step, each extra level can
    // multiply the work by 20.
    if (depth > kReachDepth)
        return false;
    for (size_t i = 0; i < sceneCount; ++i)
        if (Reach(scenes[i], to, depth + 1))
            return true;
    for (size_t i = 0; i < miniCount; ++i)
        if (Reach(miniscenes[i], to, depth + 1))
            return true;
    return false;
}

// True when a visited location on the current location's level has a passage straight to the
// target. It may start from the main scene or a member scene, and needn't be the current location.
// Without a current location nothing is reachable.
bool CMap::Reachable(size_t index) const
{
    if (m_Current < 0 || !m_Locations[index]->scene)
        return false;
    const qe::CScene* target = m_Locations[index]->scene;
    const mw::core::CFixedString88& level = m_Locations[size_t(m_Current)]->level;
    auto leadsThere = [target](const qe::CScene* scene) {
        // Member scenes are null where the quest lacks the id.
        if (!scene)
            return false;
        qe::CScene* neighbours[kNeighbourWidth];
        const size_t count = scene->GetAvailableScenes(neighbours, kNeighbourWidth);
        return std::find(neighbours, neighbours + count, target) != neighbours + count;
    };
    for (const auto& location : m_Locations)
    {
        if (!location->visited || !SameId(location->level, level))
            continue;
        if (leadsThere(location->scene))
            return true;
        for (const qe::CScene* member : location->memberScenes)
            if (leadsThere(member))
                return true;
    }
    return false;
}

// Matches main scenes alone, so a passage into a member scene gives -1, as a null scene does.
int32_t CMap::FindLocationOfScene(const qe::CScene* scene) const
{
    for (size_t i = 0; i < m_Locations.size(); ++i)
        if (scene && m_Locations[i]->scene == scene)
            return int32_t(i);
    return -1;
}

// Follows passages through unvisited locations until one has a task. If A and B are unvisited, A
// has no task but leads to B, and B has one, the answer for A is true. It reads hasTask of other
// locations, so Refresh must have computed them first.
bool CMap::LeadsToTask(size_t index, std::vector<bool>& examined) const
{
    const CLocation& l = *m_Locations[index];
    // A visited location ends the path, even if it has a task itself.
    if (l.visited)
        return false;
    if (l.hasTask)
        return true;
    // Marked before its neighbours are followed, so two locations that lead to each other don't
    // recurse forever.
    examined[index] = true;
    if (!l.scene)
        return false;
    qe::CScene* neighbours[kNeighbourWidth];
    const size_t count = l.scene->GetAvailableScenes(neighbours, kNeighbourWidth);
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t next = FindLocationOfScene(neighbours[i]);
        if (next >= 0 && !examined[size_t(next)] && LeadsToTask(size_t(next), examined))
            return true;
    }
    return false;
}

// Asks the location's scenes for a hint target, first with an empty item name and then with the
// path of each inventory item. The first hit ends the search. A location without a bound scene has
// no task.
bool CMap::ComputeHasTask(const CLocation& location) const
{
    qe::CScene* scene = location.scene;
    if (!scene)
        return false;
    const mw::core::CFixedString88 noItem;
    if (scene->FindHintTarget(noItem, true))
        return true;
    // Members that can't be reached from the main scene are left out. The list is built once
    // because Reach is costly and each item goes through it again.
    std::vector<qe::CScene*> reachable;
    for (qe::CScene* member : location.memberScenes)
        if (member && Reach(scene, member, 0))
            reachable.push_back(member);
    for (qe::CScene* member : reachable)
        if (member->FindHintTarget(noItem, true))
            return true;
    // Without an inventory, just the searches with an empty item name count.
    if (!m_Inventory)
        return false;
    for (uint32_t i = 0; i < m_Inventory->GetItemCount(); ++i)
    {
        const qe::CSceneObject* item = m_Inventory->GetItem(int32_t(i));
        if (!item)
            continue;
        const mw::core::CFixedString88 path = item->GetPath();
        if (scene->FindHintTarget(path, true))
            return true;
        for (qe::CScene* member : reachable)
            if (member->FindHintTarget(path, true))
                return true;
    }
    return false;
}

// Works in two passes: the first finds the current location and the tasks, the second derives
// newTask from them. It has to run again after visits, inventory or the shown scene change, as the
// results are stored and not updated elsewhere.
void CMap::Refresh()
{
    m_Current = -1;
    const qe::CScene* shown = ShownMainScene();
    for (size_t i = 0; i < m_Locations.size(); ++i)
    {
        CLocation& l = *m_Locations[i];
        // A hidden location can't become the current one, and its scenes aren't searched.
        if (l.hidden)
            continue;
        // The first match in list order wins if a scene belongs to several locations.
        if (m_Current < 0 && IsLocationScene(l, shown))
            m_Current = int32_t(i);
        l.hasTask = ComputeHasTask(l);
        if (l.visited)
            ReportUnboundMembers(l);
    }
    if (m_Current >= 0)
    {
        const CLocation& current = *m_Locations[size_t(m_Current)];
        // 20 units left of and 20 below the location's point, in the settings' coordinates: 1160,
        // 440 gives 1140, 460.
        m_PlingAt = {float(current.posX) - 20.0f, float(current.posY) + 20.0f};
        m_Pling.SetPosition(m_PlingAt);
        ResizePiece(m_Pling);
    }
    for (size_t i = 0; i < m_Locations.size(); ++i)
    {
        // Each search needs fresh marks; those left by an earlier one would cut off paths that are
        // open from this start.
        std::vector<bool> examined(m_Locations.size(), false);
        m_Locations[i]->newTask = Reachable(i) && LeadsToTask(i, examined);
    }
    int32_t notes = 0;
    int32_t notesMax = 0;
    // Without a window the legend reads "0 / 0".
    if (m_Window)
        m_Window->GetHud().GetFloatWindowCounts(CHud::FloatWindowNotes, notes, notesMax);
    char text[32];
    std::snprintf(text, sizeof(text), "%i / %i", int(notes), int(notesMax));
    m_NotesText = text;
    if (mw::misc::anim::CClip* legend = m_Legend.GetClip())
        SetTextOfNamedTextObjects(*legend, "notes_count", m_NotesText);
}

// Resets the travel result that OnClick leaves in m_Travelled. The tasks aren't recomputed here;
// that is left to Refresh.
void CMap::Open()
{
    m_Open = true;
    m_Travelled = false;
    m_Hovered = -1;
    // Where the places the player may travel to lie.
    LogHudLine("map opened");
    for (const auto& location : m_Locations)
        if (!location->hidden && location->visited && location->small.GetRect())
            LogHudBox(("map location " + std::string(location->sceneId.c_str())).c_str(),
                      location->small.GetRect()->GetDrawn());
}

void CMap::ResizePiece(CSelfScalingRenderObject& piece)
{
    if (piece.GetRect())
        piece.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
}

void CMap::Resize(int32_t width, int32_t height, float scale)
{
    // Stored as well as passed on, because AnchorOf computes with them and LoadSettings sizes new
    // pieces by them.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    for (CSelfScalingRenderObject* piece :
         std::initializer_list<CSelfScalingRenderObject*>{&m_Background, &m_Pling, &m_Legend, &m_MorphClip, &m_Ticked,
                                                          &m_Unticked, &m_Slider, &m_Knob, &m_CloseNormal,
                                                          &m_CloseOver})
        ResizePiece(*piece);
    for (auto& location : m_Locations)
    {
        ResizePiece(location->small);
        ResizePiece(location->big);
        ResizePiece(location->arrows);
        ResizePiece(location->sign);
    }
}

void CMap::Update(int32_t ms)
{
    // A negative time counts as 0; cast as it is, -1 would become 4294967295 ms.
    const uint32_t elapsed = uint32_t(std::max(0, ms));
    m_Pling.Update(elapsed);
    for (auto& location : m_Locations)
    {
        // The sign's animation stands still while the location has no task.
        if (location->hasTask)
            location->sign.Update(elapsed);
        if (location->hasArrows)
            location->arrows.Update(elapsed);
    }
    m_Glow->Update();
    m_Legend.Update(elapsed);
    m_MorphClip.Update(elapsed);
    m_Markers.Update(elapsed);
}

// On a 960 by 540 screen at scale 0.5, a location at 1160, 440 lands on 480 + 100 = 580 and 270 -
// 50 = 220.
mw::core::CPointF CMap::AnchorOf(const CLocation& location) const
{
    // The small texture's drawn centre, known even when it has no surface.
    return {float(m_ScreenWidth) * 0.5f + (float(location.posX) - 960.0f) * m_Scale,
            float(m_ScreenHeight) * 0.5f + (float(location.posY) - 540.0f) * m_Scale};
}

namespace
{

bool OnPiece(const CSelfScalingRenderObject& piece, mw::core::CPointF point)
{
    const CSelfScalingRect* rect = piece.GetRect();
    // A piece without a rect, or whose rect isn't ready, counts as not hit.
    return rect && rect->IsReady() && rect->GetDrawn().Contains(point.x, point.y);
}

} // namespace

bool CMap::OnMouseMove(mw::core::CPointF point)
{
    const bool closeHovered = OnPiece(m_CloseNormal, point);
    // Compared with the state of the last move, so the sound plays on entering the button and not
    // on each move over it.
    if (closeHovered && !m_CloseHovered)
        PlayHudSound("button_over");
    m_CloseHovered = closeHovered;
    const bool checkboxHovered = OnPiece(m_Unticked, point);
    if (checkboxHovered && !m_CheckboxHovered)
        PlayHudSound("button_over");
    m_CheckboxHovered = checkboxHovered;

    // Locations are picked at full marker alpha; during a fade m_Pointer and m_Hovered keep their
    // last values.
    if (m_Markers.GetAlpha() >= 255)
    {
        m_Pointer = point;
        int32_t winner = -1;
        // The limit doubles as the first best, so the nearest location inside it wins. At scale
        // 0.5 it is 25 pixels: of two at 20 and 12 the second wins, and at equal distance the
        // earlier one stays.
        float best = kHoverDistance * m_Scale;
        for (size_t i = 0; i < m_Locations.size(); ++i)
        {
            const CLocation& l = *m_Locations[i];
            // Locked locations are not skipped, since a click on one shows its text.
            if (l.hidden || !l.visited)
                continue;
            const mw::core::CPointF d = AnchorOf(l) - point;
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance < best)
            {
                best = distance;
                winner = int32_t(i);
            }
        }
        // Leaving a location also plays the sound, as the winner then changes to -1.
        if (winner != m_Hovered)
            PlayHudSound("map_over");
        m_Hovered = winner;
    }
    const bool hand = m_Hovered >= 0 || m_CloseHovered || m_CheckboxHovered;
    mw::gui::CCursorManager::GetInstance().SetCursor(hand ? kHandCursor : kPointerCursor);
    return true;
}

// Handles the checkbox first, then closing, then travel. Just the checkbox and background are
// tested at the given point; the close button and the location come from the last OnMouseMove,
// which therefore has to run before the click.
bool CMap::OnClick(mw::core::CPointF point)
{
    if (OnPiece(m_Unticked, point))
    {
        if (m_MarkersShown)
            m_Markers.FadeOut(kMarkersFadeMs);
        else
            m_Markers.FadeIn(kMarkersFadeMs);
        PlayHudSound("map_check");
        m_MarkersShown = !m_MarkersShown;
        return true;
    }
    if (m_CloseHovered)
        PlayHudSound("button_press");
    // Doesn't return here, so a location still hovered is handled below as well.
    if (!OnPiece(m_Background, point) || m_CloseHovered)
        m_Open = false;
    if (m_Hovered < 0 || size_t(m_Hovered) >= m_Locations.size())
        return true;
    CLocation& l = *m_Locations[size_t(m_Hovered)];
    // A locked location shows its own text and returns before the travel step, so m_Travelled
    // stays as it was.
    if (l.locked)
    {
        if (m_Window)
            m_Window->GetHud().GetDescriptionLine().SetText(l.lockedText);
        PlayHudSound("button_disabled");
        return true;
    }
    m_Open = false;
    // Choosing the place already shown, by its main or a member scene, closes the map without
    // opening the scene again.
    if (!IsLocationScene(l, ShownMainScene()))
    {
        PlayHudSound("steps_plain_sand");
        if (m_Window)
        {
            CSceneViewManager& views = m_Window->GetSceneViewManager();
            views.CloseAllMiniscenes();
            views.OpenSceneByName(l.sceneId, false);
        }
    }
    m_Travelled = true;
    if (m_Window)
        m_Window->GetHud().GetDescriptionLine().Hide();
    return true;
}

// Marks each location that has the scene as its main or a member scene. While m_NotYet holds,
// other scenes are ignored; kFirstScene clears it and goes on, so its own location is marked in
// the same call.
void CMap::MarkSceneVisited(qe::CScene& scene)
{
    if (m_NotYet)
    {
        if (scene.GetId().view() != kFirstScene)
            return;
        m_NotYet = false;
    }
    for (auto& location : m_Locations)
        if (!location->visited && IsLocationScene(*location, &scene))
            location->visited = true;
}

// Locks the first location whose main scene id matches; member ids aren't compared. An unknown id
// changes nothing, though the call is still recorded.
void CMap::LockScene(const mw::core::CFixedString& sceneId, int32_t textId)
{
    CMemberCalls::Record("Map.LockScene", std::string(CallText(sceneId)) + "," + std::to_string(textId));
    for (auto& location : m_Locations)
        if (location->sceneId.view() == std::string_view(static_cast<const char*>(sceneId.RawChars()), sceneId.Length()))
        {
            location->locked = true;
            location->lockedText = textId;
            return;
        }
}

void CMap::UnlockScene(const mw::core::CFixedString& sceneId)
{
    CMemberCalls::Record("Map.UnlockScene", CallText(sceneId));
    for (auto& location : m_Locations)
        if (location->sceneId.view() == std::string_view(static_cast<const char*>(sceneId.RawChars()), sceneId.Length()))
        {
            location->locked = false;
            location->lockedText = 0;
            return;
        }
}

void CMap::AddProgress(int32_t n)
{
    CMemberCalls::Record("Map.AddProgress", n);
    // Added in 64 bits, so that 2000000000 + 2000000000 is cut to the maximum and doesn't overflow
    // first.
    m_Progress = int32_t(std::min<int64_t>(int64_t(m_Progress) + n, m_ProgressMax));
    UpdateKnob();
}

void CMap::SetProgressMax(int32_t max, bool shown)
{
    // A maximum of 0 or less would divide by zero in the knob's place and text.
    if (max > 0)
        m_ProgressMax = max;
    else
        mw::core::CLog::GetInstance().Print(kChannel, 2, "map page: progress maximum %d refused, %d kept", int(max),
                                            int(m_ProgressMax));
    m_ProgressShown = shown;
    // A smaller maximum pulls the progress down with it: 80 with a new maximum of 50 becomes 50.
    m_Progress = std::min(m_Progress, m_ProgressMax);
    UpdateKnob();
}

void CMap::UpdateKnob()
{
    // Widened because progress x 350 passes the 32-bit limit above about 6.1 million.
    const int64_t progress = m_Progress;
    // The division drops the fraction: 1 of 3 gives 116 units, so the knob stands at -509 and the
    // text below reads "33%". m_ProgressMax must not be 0, which SetProgressMax upholds.
    m_KnobOffsetX = kKnobLeft + float(progress * int64_t(kKnobTravel) / m_ProgressMax);
    if (CSelfScalingRect* rect = m_Knob.GetRect())
    {
        rect->SetRelativePosition({m_KnobOffsetX, kKnobY});
        // The rect is recomputed before the knob is told, so that OnPlacementChanged finds the new
        // place.
        rect->Recompute();
        m_Knob.OnPlacementChanged();
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%d%c", int(progress * 100 / m_ProgressMax), '%');
    m_KnobText = text;
    if (mw::misc::anim::CClip* clip = m_Knob.GetClip())
        SetTextOfNamedTextObjects(*clip, "text", m_KnobText);
}

std::string CMap::GetProgressText() const
{
    if (!m_ProgressShown)
        return {};
    char text[64];
    std::snprintf(text, sizeof(text), "Progress: %d/%d", int(m_Progress), int(m_ProgressMax));
    return text;
}

void CMap::AddMorph()
{
    ++m_MorphsFound;
    UpdateMorphText();
}

void CMap::SetMorphTotal(int32_t total)
{
    m_MorphsTotal = total;
    UpdateMorphText();
}

void CMap::UpdateMorphText()
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", int(m_MorphsFound), int(m_MorphsTotal));
    m_MorphText = text;
    if (mw::misc::anim::CClip* clip = m_MorphClip.GetClip())
        SetTextOfNamedTextObjects(*clip, "text", m_MorphText);
}

// Hidden and locked flags stay, so a hidden location still can't be hovered and a locked one still
// refuses travel.
void CMap::RevealAllScenes()
{
    m_NotYet = false;
    for (auto& location : m_Locations)
        location->visited = true;
}

void CMap::SaveState(qe::CStateWriter& writer) const
{
    // Writes kMaxLocations slots, with zeros past the end of the list, so the length doesn't
    // depend on the settings. Slots carry no id: reordering the locations would hand the flags of
    // older saves to other places.
    for (size_t i = 0; i < size_t(kMaxLocations); ++i)
    {
        const CLocation* l = i < m_Locations.size() ? m_Locations[i].get() : nullptr;
        writer.WriteUInt(l && l->visited ? 1 : 0);
        writer.WriteUInt(l && l->hidden ? 1 : 0);
        writer.WriteUInt(l && l->locked ? 1 : 0);
        writer.WriteUInt(l ? uint32_t(l->lockedText) : 0);
    }
    // The morph total and the progress maximum aren't saved; they come from SetMorphTotal and
    // SetProgressMax.
    writer.WriteUInt(uint32_t(m_MorphsFound));
    writer.WriteUInt(uint32_t(m_Progress));
    writer.WriteUInt(m_NotYet ? 1 : 0);
}

// Reads in the order SaveState writes. Everything goes into locals first, so a state cut short
// returns false and leaves the page as it was.
bool CMap::LoadState(qe::CStateReader& reader)
{
    struct Slot
    {
        uint32_t visited, hidden, locked, lockedText;
    };
    Slot slots[kMaxLocations];
    for (Slot& slot : slots)
    {
        slot.visited = reader.ReadUInt();
        slot.hidden = reader.ReadUInt();
        slot.locked = reader.ReadUInt();
        slot.lockedText = reader.ReadUInt();
    }
    const int32_t morphs = reader.ReadInt();
    // Clamped below to the maximum in force now, so SetProgressMax has to come before the load: a
    // saved 80 under a maximum of 50 becomes 50.
    const int32_t progress = reader.ReadInt();
    const uint32_t notYet = reader.ReadUInt();
    if (reader.Failed())
    {
        mw::core::CLog::GetInstance().Print(kChannel, 3, "map page: the saved state is cut short");
        return false;
    }
    for (size_t i = 0; i < m_Locations.size(); ++i)
    {
        CLocation& l = *m_Locations[i];
        l.visited = slots[i].visited != 0;
        l.hidden = slots[i].hidden != 0;
        l.locked = slots[i].locked != 0;
        l.lockedText = int32_t(slots[i].lockedText);
    }
    m_MorphsFound = morphs;
    // A damaged value never puts the knob outside the slider.
    m_Progress = std::clamp(progress, 0, m_ProgressMax);
    m_NotYet = notYet != 0;
    // The location hovered until now may be hidden or unvisited in the loaded state.
    m_Hovered = -1;
    // The knob's place and both texts are derived, not saved, so they are rebuilt here.
    UpdateKnob();
    UpdateMorphText();
    return true;
}

} // namespace game
