// The notepad's panel: the button and the open book, their layout, the
// pages and their drawing, page flips, and the input while closed and open.

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/Clip.h"
#include "anim/ClipLibrary.h"
#include "anim/ClipTemplate.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/hud/Bezier.h"
#include "game/hud/Hud.h"
#include "game/hud/HudLog.h"
#include "game/hud/Notepad.h"
#include "game/shell/GameWindow.h"
#include "game/story/Tutorial.h"
#include "graphics/Font.h"
#include "graphics/FontManager.h"
#include "graphics/Renderer.h"
#include "graphics/SurfaceDraw.h"
#include "graphics/TextDraw.h"
#include "graphics/TextureManager.h"
#include "gui/CursorManager.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;
using mw::core::CPointF;

// The point in design units that Place adds its offsets to, and the origin RelativeCorner measures
// from. A picture placed at {5.5, -82} gets the design position (965.5, 458).
constexpr CPointF kDesignCentre{960.0f, 540.0f};
// An angle in radians, about 3 degrees. Besides turning the bookmarks, the close tab and the right
// column's strike clips, it is the angle InBookmarkStrip undoes, so changing it moves a hit area
// as well as the pictures.
constexpr float kTilt = 0.05233333f;
constexpr int32_t kPointerCursor = 100;
constexpr int32_t kHandCursor = 101;
// Length of a page flip. Update stops m_FlipTimer exactly at this value, so a timer below it means
// a flip is running.
constexpr int32_t kFlipMs = 500;
// Once the flip timer has passed this point, half of kFlipMs, the page number changes while the
// page turn clip is still being drawn.
constexpr int32_t kFlipTurnMs = 250;
// Text height in design units after which a column counts as full. The task that crosses the limit
// still belongs to the column it started in; the next task opens the new one.
constexpr int32_t kColumnHeight = 520;
constexpr int32_t kTaskGap = 15;
constexpr int32_t kEventNotebookOpen = 1;
constexpr int32_t kEventNotebookClose = 2;
constexpr int32_t kEventTaskBookmark = 12;

// One row per button state. SetButtonState uses the state's number as the index here and
// LoadResources fills m_ButtonClips in the same order, so rows must keep the order of the button
// state constants.
struct ButtonStateDef
{
    const char* clip;
    // How long the state is protected from pointer changes, in milliseconds. Zero means no hold:
    // OnMouseMove may replace the state at once.
    int32_t holdMs;
};
constexpr ButtonStateDef kButtonStates[7] = {
    {"game_screen_notepad_normal", 0},        {"game_screen_notepad_open", 300},
    {"game_screen_notepad_normal_over", 0},   {"game_screen_notepad_close", 300},
    {"game_screen_notepad_news_passive", 0},  {"game_screen_notepad_news_receive", 3000},
    {"game_screen_notepad_news_over", 1500},
};
// Offsets of the bookmark centres from the design centre. The index is also the page kind the
// bookmark opens, so reordering entries would tie pictures to the wrong pages.
constexpr CPointF kBookmarkPositions[4] = {{-609.5f, -345.0f}, {-615.5f, -204.5f}, {-618.5f, -63.0f}, {-622.0f, 78.0f}};
// The label clips of bookmarks 0 to 3.
constexpr const char* kBookmarkLabels[4] = {"notepad_bookmark1", "notepad_bookmark4", "notepad_bookmark2",
                                            "notepad_bookmark3"};
constexpr CPointF kBackground{5.5f, -82.0f};
constexpr CPointF kPatch{-528.0f, -106.5f};
constexpr CPointF kCloseTab{650.0f, -361.5f};
constexpr CPointF kVoiceBack{654.0f, -252.5f};
constexpr CPointF kVoiceIconNormal{635.0f, -252.5f};
constexpr CPointF kVoiceIconHovered{665.0f, -252.5f};
constexpr CPointF kPreviousCorner{-538.0f, 207.5f};
constexpr CPointF kNextCorner{538.0f, 210.5f};
constexpr CPointF kPageTurn{-2.0f, 0.0f};
// Design points where the strike clips' columns start.
constexpr CPointF kStrikeOrigins[2] = {{475.0f, 163.0f}, {1054.0f, 165.0f}};
// The bookmark strip: a tilted rectangle centred at a design point.
constexpr CPointF kStripCentre{303.0f, 415.0f};
// Half sizes in design units, compared with the distance from the strip's centre after the tilt
// has been undone.
constexpr float kStripHalfWidth = 50.0f;
constexpr float kStripHalfHeight = 325.0f;
// The button's corners in design units from the visible screen's left edge.
constexpr CPointF kButtonQuad[4] = {{73.0f, 958.0f}, {162.0f, 925.0f}, {240.0f, 1035.0f}, {128.0f, 1065.0f}};
const mw::graphics::CColor kPageNumberColor{0, 0, 0, 255};
const mw::graphics::CColor kTaskColor{20, 0, 60, 255};

// Brings the string's hash up to date before it is used as a key, so the clip, texture and sound
// lookups here get a name whose hash matches its text.
CFixedString88 Hashed(const char* text)
{
    CFixedString88 name(text);
    name.UpdateHash();
    return name;
}

CFixedString88 Hashed(const std::string& text) { return Hashed(text.c_str()); }

void PlaySound(const char* type) { mw::sound::CAudioManager::GetInstance().Play(Hashed(type)); }

void SetCursor(int32_t id) { mw::gui::CCursorManager::GetInstance().SetCursor(id); }

// A clip of the library's, loaded into a GUI placement; one that the data
// lacks stays empty.
void LoadClip(CSelfScalingClip& clip, const std::string& name)
{
    // The placement is created before the lookup, so a clip the library lacks still has had its
    // rectangle requested and can go through the same layout calls as the others.
    clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    if (mw::misc::anim::CClipLibrary::GetInstance().FindClip(Hashed(name)))
        clip.Load(Hashed(name));
    else
        mw::core::CLog::GetInstance().Print("game", 2, "the notepad has no clip \"%s\"", name.c_str());
}

void LoadTexture(CSelfScalingTexture& texture, const std::string& name)
{
    texture.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    if (mw::graphics::CTextureManager::GetInstance().GetSurface(Hashed(name)))
        texture.Load(Hashed(name));
    else
        mw::core::CLog::GetInstance().Print("game", 2, "the notepad has no picture \"%s\"", name.c_str());
}

// The rotation is set on each call, so leaving out the angle turns an object back upright rather
// than keeping its earlier tilt.
void Place(CSelfScalingRenderObject& object, CPointF relative, float angle = 0.0f)
{
    object.SetRotation(angle);
    object.SetPosition(kDesignCentre + relative);
}

// Tests against the rectangle as drawn, in screen pixels, not the logical one in design units. An
// object without a rectangle, or with one that is not ready, contains no point.
bool Contains(const CSelfScalingRenderObject& object, CPointF point)
{
    const CSelfScalingRect* rect = object.GetRect();
    return rect && rect->IsReady() && rect->GetDrawn().Contains(point.x, point.y);
}

// Left and top edges of a placement as offsets from the design centre.
CPointF RelativeCorner(const CSelfScalingRenderObject& object)
{
    // Example: a logical centre at (350, 195) with a size of 100 by 60 has its corner at (300,
    // 165), which gives the offset (-660, -375). Without a rectangle the result is zero, the same
    // as a corner at the design centre.
    const CSelfScalingRect* rect = object.GetRect();
    if (!rect)
        return {};
    const CScreenPlacement& logical = rect->GetLogical();
    return {logical.centre.x - logical.width / 2.0f - kDesignCentre.x,
            logical.centre.y - logical.height / 2.0f - kDesignCentre.y};
}

// Twice the signed area of the triangle a, b, p. The sign tells on which side of the line from a
// to b the point lies, and zero means it is on the line.
float Cross(CPointF a, CPointF b, CPointF p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

} // namespace

// Fills the fixed pictures once by name. The note and memorial clips get just a placement here,
// because their content depends on the page shown and is loaded by RefreshNotePage and
// RefreshMemorialPage.
void CNotepad::LoadResources()
{
    for (size_t i = 0; i < m_ButtonClips.size(); ++i)
        LoadClip(m_ButtonClips[i], kButtonStates[i].clip);
    LoadClip(m_Background, "notepad_back");
    m_NoteClip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    for (CSelfScalingClip& clip : m_MemorialClips)
        clip.CreateRect(CSelfScalingRenderObject::PlacementGUI, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        // The picture names count from 01 while the arrays count from 0, so index 0 asks for
        // "screens_notepad_bookmark01_normal".
        const std::string number = "0" + std::to_string(i + 1);
        LoadTexture(m_BookmarksNormal[size_t(i)], "screens_notepad_bookmark" + number + "_normal");
        LoadTexture(m_BookmarksHovered[size_t(i)], "screens_notepad_bookmark" + number + "_press");
        // The spelling is a lookup key. If it does not match the library, LoadClip leaves the clip
        // empty and a log line is the only sign.
        LoadClip(m_BookmarksActive[size_t(i)], "game_screeens_noterpad_bookmark" + number + "_on");
        LoadClip(m_BookmarkLabels[size_t(i)], kBookmarkLabels[i]);
    }
    LoadTexture(m_Patch, "screens_notepad_patch");
    // In the two-element tab arrays index 0 is the normal look and index 1 the hovered one. Render
    // picks between them with the hover flags.
    LoadTexture(m_CloseTab[0], "screens_notepad_bookmark05_normal");
    LoadTexture(m_CloseTab[1], "screens_notepad_bookmark05_press");
    LoadTexture(m_VoiceTabBack[0], "screens_notepad_bookmark06_back");
    LoadTexture(m_VoiceTabBack[1], "screens_notepad_bookmark07_back");
    LoadTexture(m_VoiceIconOff[0], "screens_notepad_bookmark06_on");
    LoadTexture(m_VoiceIconOff[1], "screens_notepad_bookmark07_on");
    LoadTexture(m_VoiceIconOn[0], "screens_notepad_bookmark06_normal");
    LoadTexture(m_VoiceIconOn[1], "screens_notepad_bookmark07_normal");
    // The order fixes what the numbers in m_CornerStates mean: 0 normal, 1 hovered and 3
    // unavailable. RefreshCornerStates writes those values and RenderPageFrame uses them as
    // indexes.
    const char* cornerStates[4] = {"_normal", "_on", "_press", "_off"};
    for (size_t i = 0; i < 4; ++i)
    {
        LoadTexture(m_PreviousCorner[i], std::string("screens_notepad_button01") + cornerStates[i]);
        LoadTexture(m_NextCorner[i], std::string("screens_notepad_button02") + cornerStates[i]);
    }
    LoadClip(m_PageTurnClips[0], "notepad_previous");
    LoadClip(m_PageTurnClips[1], "notepad_next");
    // The bullet and the two fonts are kept as pointers that may be null. The drawing code tests
    // the bullet and the page font before use, and PlaceStrikeClips falls back to a fixed line
    // step without the task font.
    m_Bullet = mw::graphics::CTextureManager::GetInstance().GetSurface(Hashed("screens_notepad_marker01"));
    m_PageFont = mw::core::CFontManager::GetInstance().FindFont("font36");
    m_TaskFont = mw::core::CFontManager::GetInstance().FindFont("font30");
    if (const auto* strike = mw::misc::anim::CClipLibrary::GetInstance().FindClip(Hashed("game_screens_noterpad_task_delete02")))
        m_ShortStrikeWidth = strike->Width;
}

// Gives the objects positions relative to the design centre; the conversion to pixels depends on
// the screen passed in Resize. The strike clips are not placed here, since their places follow
// from the task pages.
void CNotepad::Layout()
{
    Place(m_Background, kBackground);
    Place(m_NoteClip, {});
    for (CSelfScalingClip& clip : m_MemorialClips)
        Place(clip, {});
    for (size_t i = 0; i < 4; ++i)
    {
        Place(m_BookmarksNormal[i], kBookmarkPositions[i], kTilt);
        Place(m_BookmarksHovered[i], kBookmarkPositions[i], kTilt);
        Place(m_BookmarksActive[i], kBookmarkPositions[i], kTilt);
        if (mw::misc::anim::CClip* clip = m_BookmarksActive[i].GetClip())
            clip->Play();
        // A starting place only. While the book is open, Update calls PlaceBookmarkLabels each
        // frame, which shifts the labels according to the active and hovered bookmark.
        Place(m_BookmarkLabels[i], kBookmarkPositions[i], kTilt);
    }
    Place(m_Patch, kPatch);
    for (CSelfScalingTexture& tab : m_CloseTab)
        Place(tab, kCloseTab, kTilt);
    for (CSelfScalingTexture& back : m_VoiceTabBack)
        Place(back, kVoiceBack);
    Place(m_VoiceIconOff[0], kVoiceIconNormal);
    Place(m_VoiceIconOn[0], kVoiceIconNormal);
    Place(m_VoiceIconOff[1], kVoiceIconHovered);
    Place(m_VoiceIconOn[1], kVoiceIconHovered);
    for (size_t i = 0; i < 4; ++i)
    {
        Place(m_PreviousCorner[i], kPreviousCorner);
        Place(m_NextCorner[i], kNextCorner);
    }
    for (CSelfScalingClip& clip : m_PageTurnClips)
        Place(clip, kPageTurn);
    PlaceButton();
}

void CNotepad::Resize(int32_t width, int32_t height, float scale)
{
    // The scale is a divisor in PlaceButton and in the hit tests, so a zero or negative size is
    // refused and the previous screen values stay in force.
    if (width <= 0 || height <= 0 || scale <= 0.0f)
        return;
    // Stored before anything is placed, because PlaceButton, PaginateTasks and GetButtonPoint
    // below read these members and not the parameters.
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Scale = scale;
    auto screen = [&](CSelfScalingRenderObject& object) { object.SetScreen(width, height, scale); };
    for (CSelfScalingClip& clip : m_ButtonClips)
        screen(clip);
    screen(m_Background);
    screen(m_NoteClip);
    for (size_t i = 0; i < 4; ++i)
    {
        screen(m_BookmarksNormal[i]);
        screen(m_BookmarksHovered[i]);
        screen(m_BookmarksActive[i]);
        screen(m_BookmarkLabels[i]);
        screen(m_PreviousCorner[i]);
        screen(m_NextCorner[i]);
    }
    for (size_t i = 0; i < 2; ++i)
    {
        screen(m_MemorialClips[i]);
        screen(m_CloseTab[i]);
        screen(m_VoiceTabBack[i]);
        screen(m_VoiceIconOff[i]);
        screen(m_VoiceIconOn[i]);
        screen(m_PageTurnClips[i]);
    }
    screen(m_Patch);
    for (int32_t i = 0; i < kStrikeClipCount; ++i)
        if (m_StrikeUsed[size_t(i)])
            screen(*m_StrikePool[size_t(i)]);
    PlaceButton();
    // Places the visible strike clips again for the new screen, as a side effect of working out
    // the pages.
    PaginateTasks();
    m_TutorialPages.Resize(width, height, scale);
    m_Map.Resize(width, height, scale);
    // The closed button's hit area is a slanted quad: its middle, 40 units square.
    CScreenPlacement button;
    // On a screen with scale 0.5 outside maxiscene mode the middle is (75.375, 497.875) and the
    // logged box is 20 pixels wide and high.
    const CPointF centre = GetButtonPoint();
    button.rectWidth = button.rectHeight = 40.0f * scale;
    button.left = centre.x - button.rectWidth / 2.0f;
    button.top = centre.y - button.rectHeight / 2.0f;
    LogHudBox("hud notepad_button", button);
}

// The mode changes where the button is drawn and also where IsInsideButton and GetButtonPoint look
// for it. The latter two read the flag on each call, but the clips have to be placed again when it
// changes.
void CNotepad::EnterMaxisceneMode()
{
    if (m_MaxisceneMode)
        return;
    m_MaxisceneMode = true;
    PlaceButton();
}

void CNotepad::LeaveMaxisceneMode()
{
    if (!m_MaxisceneMode)
        return;
    m_MaxisceneMode = false;
    PlaceButton();
}

void CNotepad::PlaceButton()
{
    // The width, in design units, whose left edge the button clings to. A screen 1440 pixels wide
    // at scale 1 gives 1440; a 1920 one gives 1920, unless maxiscene mode fixes it at 1440.
    const float visible = m_MaxisceneMode ? 1440.0f : float(m_ScreenWidth) / m_Scale;
    for (CSelfScalingClip& clip : m_ButtonClips)
    {
        const CSelfScalingRect* rect = clip.GetRect();
        const float width = rect ? rect->GetLogical().width : 0.0f;
        const float height = rect ? rect->GetLogical().height : 0.0f;
        // Puts the clip's left edge on the visible left edge and its bottom at design height 1080.
        // With a 300 by 200 clip and a visible width of 1920 the offset is (-810, 440), so the
        // centre is at (150, 980).
        Place(clip, {width / 2.0f - visible / 2.0f, 540.0f - height / 2.0f});
    }
}

// Switches the button's clip and starts its hold time. A repeated state is ignored so that
// frequent mouse moves do not restart the animation; force restarts it anyway, as the opening
// click needs. A state outside the table is ignored even with force, which keeps the index in
// range.
void CNotepad::SetButtonState(int32_t state, bool force)
{
    if (state < ButtonNormal || state > ButtonNewsOver || (!force && state == m_ButtonState))
        return;
    m_ButtonState = state;
    m_ButtonStateMs = 0;
    m_ButtonHoldMs = kButtonStates[state].holdMs;
    m_ButtonClips[size_t(state)].Restart();
}

// A point is inside the slanted quad when it lies on the same side of the four edges. Each product
// compares an edge's sign with that of the first, so the corner order may run either way round; a
// point exactly on an edge gives zero and counts as outside.
bool CNotepad::IsInsideButton(CPointF point) const
{
    float shift = 0.0f;
    if (m_MaxisceneMode)
        shift = std::trunc(250.0f - (1920.0f - float(m_ScreenWidth) / m_Scale) / 2.0f);
    CPointF quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {kButtonQuad[i].x + shift, kButtonQuad[i].y};
    const CPointF p{point.x / m_Scale, point.y / m_Scale};
    const float base = Cross(quad[2], quad[3], p);
    return base * Cross(quad[3], quad[0], p) >= 0.001f && base * Cross(quad[0], quad[1], p) >= 0.001f &&
           base * Cross(quad[1], quad[2], p) >= 0.001f;
}

// The mean of the four corners, in screen pixels. Unshifted and at scale 1 that is (150.75,
// 995.75).
CPointF CNotepad::GetButtonPoint() const
{
    float shift = 0.0f;
    if (m_MaxisceneMode)
        shift = std::trunc(250.0f - (1920.0f - float(m_ScreenWidth) / m_Scale) / 2.0f);
    CPointF sum;
    for (const CPointF& corner : kButtonQuad)
        sum = sum + corner;
    return {(sum.x / 4.0f + shift) * m_Scale, sum.y / 4.0f * m_Scale};
}

// The placement of the clip for the current state, so the result can change with the button's
// state. The pointer refers to the clip's own rectangle and is null without one.
const CScreenPlacement* CNotepad::GetButtonPlacement() const
{
    const CSelfScalingRect* rect = m_ButtonClips[size_t(m_ButtonState)].GetRect();
    return rect ? &rect->GetDrawn() : nullptr;
}

const CScreenPlacement* CNotepad::GetBookPlacement() const
{
    return m_Background.GetRect() ? &m_Background.GetRect()->GetDrawn() : nullptr;
}

// Reports the normal picture's rectangle even when the active or hovered one is drawn. OnMouseMove
// tests the same rectangle, so this is the area that reacts. An index outside 0 to 3 gives null.
const CScreenPlacement* CNotepad::GetBookmarkPlacement(int32_t bookmark) const
{
    if (bookmark < 0 || bookmark > 3 || !m_BookmarksNormal[size_t(bookmark)].GetRect())
        return nullptr;
    return &m_BookmarksNormal[size_t(bookmark)].GetRect()->GetDrawn();
}

const CScreenPlacement* CNotepad::GetCloseTabPlacement() const
{
    return m_CloseTab[0].GetRect() ? &m_CloseTab[0].GetRect()->GetDrawn() : nullptr;
}

const CScreenPlacement* CNotepad::GetCornerPlacement(bool next) const
{
    const CSelfScalingTexture& corner = next ? m_NextCorner[0] : m_PreviousCorner[0];
    return corner.GetRect() ? &corner.GetRect()->GetDrawn() : nullptr;
}

// Pages.

void CNotepad::PaginateTasks()
{
    // Walks the list twice: the first pass counts the columns of the whole list, and the second
    // finds which tasks fall on the page shown, which it can do only once that page has been
    // clamped.
    const int32_t count = int32_t(m_Tasks.size());
    // The full columns decide the page count, which bounds the page shown.
    int32_t column = 1;
    int32_t height = 0;
    for (const CNotepadTask& task : m_Tasks)
    {
        height += task.textHeight + kTaskGap;
        if (height > kColumnHeight)
        {
            ++column;
            height = 0;
        }
    }
    // Two columns make a page: 1 or 2 columns give 1 page, 3 or 4 give 2. An empty list still has
    // 1 page, which keeps the clamp's range valid.
    m_TaskPageCount = (column - 1) / 2 + 1;
    // Tasks may have been dropped since the last call, so the page shown is pulled back into range
    // before its tasks are looked up.
    m_TaskPage = std::clamp(m_TaskPage, 1, m_TaskPageCount);

    // 500 stands for "none found yet". A first index left at 500 fails the comparisons with the
    // task count in the drawing, placing and update code, which then do nothing for this page.
    m_FirstVisible = 500;
    m_LastVisible = 500;
    column = 1;
    height = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Page p shows columns 2p - 1 and 2p, so page 2 shows columns 3 and 4. The comparison with
        // i lets just the first matching task set the index.
        if ((column == 2 * m_TaskPage - 1 || column == 2 * m_TaskPage) && m_FirstVisible > i)
            m_FirstVisible = i;
        height += m_Tasks[size_t(i)].textHeight + kTaskGap;
        // With three tasks 200 high, the running height goes 215, 430, 645. The third crosses 520
        // and closes column 1, so a fourth task would start column 2.
        if (height > kColumnHeight)
        {
            ++column;
            height = 0;
            // The column has already been advanced, so column - 1 is the one just closed. On page
            // 1 this task ends the page when it closes column 2.
            if (column - 1 >= 2 * m_TaskPage && m_LastVisible > i)
                m_LastVisible = i;
        }
    }
    // The page's second column never filled up, so the page runs to the end of the list. For an
    // empty list this gives -1, and the loops over visible tasks do not run.
    if (m_LastVisible == 500)
        m_LastVisible = count - 1;
    PlaceStrikeClips();
}

// Lays one strike clip over each text line of the visible tasks. It repeats the column walk of
// PaginateTasks and RenderTaskPage; the three must agree on the gap, the limit and when a column
// ends, or the strokes drift away from their text.
void CNotepad::PlaceStrikeClips()
{
    if (m_FirstVisible >= int32_t(m_Tasks.size()))
        return;
    // Distance between two text lines in design units, used to step from one strike clip of a task
    // to the next.
    const int32_t step = m_TaskFont ? m_TaskFont->GetPixHeight() + m_TaskFont->GetLineGap() : 30;
    int32_t column = 0;
    int32_t height = 0;
    for (int32_t i = m_FirstVisible; i <= m_LastVisible && i < int32_t(m_Tasks.size()); ++i)
    {
        const CNotepadTask& task = m_Tasks[size_t(i)];
        for (int32_t k = 0; k < task.strikeCount; ++k)
        {
            CSelfScalingClip& clip = *m_StrikePool[size_t(task.strikeClips[size_t(k)])];
            const CSelfScalingRect* rect = clip.GetRect();
            const float width = rect ? rect->GetLogical().width : 0.0f;
            const mw::misc::anim::CClip* anim = clip.GetClip();
            const float templateHeight = anim ? anim->GetTemplateRect().Height : 0.0f;
            const CPointF origin = kStrikeOrigins[column];
            clip.SetRotation(column == 0 ? 0.0f : kTilt);
            clip.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
            // The position is a centre, so half the width is added to put the stroke's left end 50
            // units left of the column origin. For the first column, line k = 1, a step of 36 and
            // a template height of 80, y is 163 + 36 + 20 - 10 = 209.
            clip.SetPosition({origin.x - 50.0f + width / 2.0f,
                              origin.y + float(height + k * step) + templateHeight / 4.0f - 10.0f});
        }
        height += task.textHeight + kTaskGap;
        // Only the step from the left to the right column is handled, as m_LastVisible already
        // ends the loop when the right column is full. The index into kStrikeOrigins therefore
        // stays at 0 or 1.
        if (column == 0 && height > kColumnHeight)
        {
            column = 1;
            height = 0;
        }
    }
}

// Starts the strokes over completed tasks and marks them for removal. They stay in the list so
// that the player sees them struck out; LeaveTaskPage drops them when the page is left.
void CNotepad::StrikeCompletedTasks()
{
    bool any = false;
    for (CNotepadTask& task : m_Tasks)
    {
        if (!task.completed)
            continue;
        any = true;
        task.removed = true;
        for (int32_t k = 0; k < task.strikeCount; ++k)
            m_StrikePool[size_t(task.strikeClips[size_t(k)])]->Restart();
    }
    // One sound covers the whole batch, however many tasks were completed, and it is held back
    // while the opening of the book is still pending.
    if (any && !m_OpenPending)
        PlaySound("hog_list");
}

void CNotepad::LeaveTaskPage()
{
    m_TaskNews = false;
    if (m_Hud)
        m_Hud->GetScrollButton().ClearNews();
    // A dropped task gives its strike clips back to the pool.
    for (CNotepadTask& task : m_Tasks)
        if (task.removed)
            ReleaseStrikeClips(task);
    m_Tasks.erase(std::remove_if(m_Tasks.begin(), m_Tasks.end(), [](const CNotepadTask& t) { return t.removed; }),
                  m_Tasks.end());
    // Erasing shifts the remaining tasks, so the visible range and the page count are worked out
    // anew before anything indexes the list again.
    PaginateTasks();
}

void CNotepad::RefreshNotePage()
{
    // Pages count from 1 and notes from 0, so page 1 shows m_Notes[0]. A page outside the list
    // leaves the clip as it was.
    if (m_NotePage < 1 || m_NotePage > GetNoteCount())
        return;
    m_NoteClip.Load(m_Notes[size_t(m_NotePage - 1)]);
    m_NoteClip.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
    Place(m_NoteClip, {});
}

// Shows two memorials per page, one on each side. Page 2 takes entries 2 and 3, with "_left" and
// "_right" added to their names to find the clips.
void CNotepad::RefreshMemorialPage()
{
    const int32_t count = GetMemorialCount();
    if (count == 0 || m_MemorialPage > (count - 1) / 2 + 1 || m_MemorialPage < 1)
        return;
    const size_t left = size_t(2 * m_MemorialPage - 2);
    m_MemorialClips[0].Load(Hashed(std::string(m_Memorials[left].c_str()) + "_left"));
    // With an odd count the last page has no right-hand entry, and the right clip keeps its
    // earlier content. Render therefore skips that clip on such a page.
    if (left + 1 < size_t(count))
        m_MemorialClips[1].Load(Hashed(std::string(m_Memorials[left + 1].c_str()) + "_right"));
    for (CSelfScalingClip& clip : m_MemorialClips)
    {
        clip.SetScreen(m_ScreenWidth, m_ScreenHeight, m_Scale);
        Place(clip, {});
    }
}

// Brings the shown content in line with the page numbers. Update calls it in the middle of a flip
// and ChooseBookmark after switching kinds; the map has nothing to refresh here.
void CNotepad::RefreshPageContent()
{
    if (m_PageKind == PageNotes)
        RefreshNotePage();
    else if (m_PageKind == PageMemorials)
        RefreshMemorialPage();
    else if (m_PageKind == PageTasks)
        PaginateTasks();
}

void CNotepad::RefreshCornerStates()
{
    m_CornerStates = {0, 0};
    // The hover state is written first so that the checks below can overwrite it: a corner that
    // leads nowhere looks unavailable even under the pointer.
    if (m_HoveredCorner == 0 || m_HoveredCorner == 1)
        m_CornerStates[size_t(m_HoveredCorner)] = 1;
    const int32_t notes = GetNoteCount();
    const int32_t memorials = GetMemorialCount();
    // Rounds up to whole pages: 3 memorials give 2 and 4 also give 2. For none, integer division
    // turns -1 / 2 into 0, so the result is 1.
    const int32_t memorialPages = (memorials - 1) / 2 + 1;
    if (m_PageKind == PageNotes)
    {
        if (m_NotePage == 1 || notes == 0)
            m_CornerStates[0] = 3;
        if (m_NotePage == notes || notes == 0)
            m_CornerStates[1] = 3;
    }
    else if (m_PageKind == PageMemorials)
    {
        if (m_MemorialPage == 1 || memorials == 0)
            m_CornerStates[0] = 3;
        if (m_MemorialPage >= memorialPages || memorials == 0)
            m_CornerStates[1] = 3;
    }
    else if (m_PageKind == PageTasks)
    {
        if (m_TaskPage == 1)
            m_CornerStates[0] = 3;
        if (m_TaskPage >= m_TaskPageCount)
            m_CornerStates[1] = 3;
    }
}

// Slides each label along its bookmark by setting its distance from the bookmark's left edge. The
// height of the first bookmark serves for the four of them.
void CNotepad::PlaceBookmarkLabels()
{
    const CSelfScalingRect* first = m_BookmarksNormal[0].GetRect();
    const float halfHeight = first ? first->GetLogical().height / 2.0f : 0.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        const CPointF corner = RelativeCorner(m_BookmarksNormal[size_t(i)]);
        // The active bookmark is checked first, so its distance wins if it is also marked as
        // hovered.
        const float inset = i == m_PageKind ? 66.0f : i == m_HoveredBookmark ? 42.0f : 83.0f;
        Place(m_BookmarkLabels[size_t(i)], {corner.x + inset, corner.y + halfHeight}, kTilt);
    }
}

// The single place that knows the page limits for turning. OnMouseMove uses it to decide which
// corners react and TurnPage to refuse a turn, so a corner that lights up also works when clicked.
bool CNotepad::CanTurn(bool forward) const
{
    const int32_t memorialPages = (GetMemorialCount() - 1) / 2 + 1;
    switch (m_PageKind)
    {
    case PageNotes:
        return forward ? m_NotePage < GetNoteCount() : m_NotePage > 1;
    case PageMemorials:
        return forward ? m_MemorialPage < memorialPages : m_MemorialPage > 1;
    case PageTasks:
        return forward ? m_TaskPage < m_TaskPageCount : m_TaskPage > 1;
    default:
        return false;
    }
}

// Only starts the flip. The page number stays unchanged until Update has carried the timer past
// kFlipTurnMs, which lets the turning clip cover the change of content.
void CNotepad::TurnPage(bool forward)
{
    if (!CanTurn(forward))
        return;
    m_FlipTimer = 0;
    // 1 is forward and 0 is back. Update sets -1 once the page has changed, so one flip changes
    // the number once.
    m_FlipDirection = forward ? 1 : 0;
    PlaySound("notepad_scroll");
    m_PageTurnClips[forward ? 1 : 0].Restart();
    // The voice belongs to the page being left. Update may start the next note's voice when the
    // flip ends.
    StopNoteVoice();
    m_TutorialPages.EndVisibleTime();
}

// Drawing.

void CNotepad::Render(mw::graphics::CRenderer& renderer)
{
    // The button is drawn whether or not the book is open, and first, so the book covers it where
    // they overlap.
    m_ButtonClips[size_t(m_ButtonState)].Render(renderer);
    if (!m_Open)
        return;
    // An open map replaces the book entirely: pages, bookmarks and tutorial are not drawn until it
    // closes.
    if (m_Map.IsOpen())
    {
        m_Map.Render(renderer);
        return;
    }
    m_Background.Render(renderer);
    RenderBookmarks(renderer);
    if (m_PageKind == PageNotes)
    {
        if (m_NotePage >= 1 && m_NotePage <= GetNoteCount())
            m_NoteClip.Render(renderer);
        RenderPageFrame(renderer);
        const size_t hovered = m_VoiceTabHovered ? 1 : 0;
        m_VoiceTabBack[hovered].Render(renderer);
        (m_VoiceToggle ? m_VoiceIconOn : m_VoiceIconOff)[hovered].Render(renderer);
    }
    else if (m_PageKind == PageMemorials)
    {
        const int32_t count = GetMemorialCount();
        if (count > 0)
            m_MemorialClips[0].Render(renderer);
        // Leaves the right side blank on the last page of an odd count. With 3 memorials page 1
        // draws both clips and page 2 just the left one.
        if (count > 0 && (count % 2 == 0 || m_MemorialPage != (count - 1) / 2 + 1))
            m_MemorialClips[1].Render(renderer);
        RenderPageFrame(renderer);
    }
    else if (m_PageKind == PageTasks)
        RenderTaskPage(renderer);
    m_CloseTab[m_CloseHovered ? 1 : 0].Render(renderer);
    if (IsFlipping())
        for (CSelfScalingClip& clip : m_PageTurnClips)
            clip.Render(renderer);
    m_TutorialPages.Render(renderer);
}

// The labels are drawn after the four bookmarks so that no bookmark hides a neighbour's label, and
// the patch comes last, on top of both.
void CNotepad::RenderBookmarks(mw::graphics::CRenderer& renderer)
{
    for (int32_t i = 0; i < 4; ++i)
    {
        if (i == m_PageKind)
            m_BookmarksActive[size_t(i)].Render(renderer);
        else if (i == m_HoveredBookmark)
            m_BookmarksHovered[size_t(i)].Render(renderer);
        else
            m_BookmarksNormal[size_t(i)].Render(renderer);
    }
    for (CSelfScalingClip& label : m_BookmarkLabels)
        label.Render(renderer);
    m_Patch.Render(renderer);
}

// Sets the curve that the next DrawTextAlongBezier call follows, using one shared list of points.
// The list has to be cleared and refilled for each task, or points of the previous one would
// remain.
void CNotepad::SetTaskLineCurve(int32_t column, int32_t row) const
{
    // Flattens the curve towards the bottom of the column. Row 0 gives 1, row 5 gives (10/15)
    // squared, about 0.44, and row 15 gives 0, a straight line. The row counts tasks, not lines of
    // text.
    const float k = std::pow(float(15 - row) / 15.0f, 2.0f);
    ClearBezierPoints();
    if (column == 0)
    {
        AddBezierPoint(0.0f, 0.0f);
        AddBezierPoint(370.0f, -20.0f * k);
        AddBezierPoint(420.0f, -30.0f * k);
        AddBezierPoint(450.0f, 50.0f * k);
    }
    else
    {
        AddBezierPoint(0.0f, -5.0f * k);
        AddBezierPoint(50.0f, -25.0f * k);
        AddBezierPoint(110.0f, 0.0f);
        AddBezierPoint(450.0f, 20.0f * k);
    }
}

void CNotepad::RenderTaskPage(mw::graphics::CRenderer& renderer)
{
    if (m_Tasks.empty() || m_FirstVisible >= int32_t(m_Tasks.size()))
    {
        RenderPageFrame(renderer);
        return;
    }
    const CScreenPlacement& back = m_Background.GetRect()->GetDrawn();
    renderer.PushState();
    // From here until PopState coordinates are design units, which is why the background's pixel
    // position is divided by the scale. With scale 0.5 and the background at pixel 100, the left
    // column starts at 200 + 200 = 400.
    renderer.MultiplyTransform(mw::core::MakeScaleMatrix(m_Scale, m_Scale));
    const CPointF origins[2] = {{back.left / m_Scale + 200.0f, back.top / m_Scale + 100.0f},
                                {back.left / m_Scale + 800.0f, back.top / m_Scale + 100.0f}};
    int32_t column = 0;
    int32_t height = 0;
    int32_t row = 0;
    for (int32_t i = m_FirstVisible; i <= m_LastVisible && i < int32_t(m_Tasks.size()); ++i)
    {
        const CNotepadTask& task = m_Tasks[size_t(i)];
        // A task with a parent is moved 20 units to the right, bullet included, and its text box
        // is narrowed by the same amount so the right edge stays in line.
        const int32_t indent = task.parent.IsEmpty() ? 0 : 20;
        const CPointF origin = origins[column];
        if (m_Bullet)
            mw::graphics::DrawSurfaceAt(renderer, m_Bullet,
                                        origin.x - 10.0f - float(m_Bullet->GetWidth()) + float(indent),
                                        origin.y + float(height), 0, mw::graphics::kColorWhite);
        SetTaskLineCurve(column, row);
        const mw::graphics::TextBox box{int32_t(origin.x) + indent, int32_t(origin.y) + height, 430 - indent,
                                        task.textHeight};
        const char16_t* text = mw::core::CStringTable::GetInstance().GetString(task.stringId);
        DrawTextAlongBezier(renderer, m_TaskFont, text ? std::u16string(text) : std::u16string(), box,
                            mw::graphics::TextWordWrap, &kTaskColor, nullptr, true);
        height += task.textHeight + kTaskGap;
        ++row;
        // Must match the column change in PlaceStrikeClips. The row starts again at 0 because the
        // right column has its own curves, strongest at the top.
        if (column == 0 && height > kColumnHeight)
        {
            column = 1;
            height = 0;
            row = 0;
        }
    }
    renderer.PopState();
    // The strikes are drawn after PopState because the clips apply the screen's scale themselves
    // and would otherwise be scaled twice. Coming after the text, they lie on top of it.
    for (int32_t i = m_FirstVisible; i <= m_LastVisible && i < int32_t(m_Tasks.size()); ++i)
    {
        const CNotepadTask& task = m_Tasks[size_t(i)];
        if (task.completed)
            for (int32_t k = 0; k < task.strikeCount; ++k)
                m_StrikePool[size_t(task.strikeClips[size_t(k)])]->Render(renderer);
    }
    RenderPageFrame(renderer);
}

void CNotepad::RenderPageFrame(mw::graphics::CRenderer& renderer)
{
    CSelfScalingTexture& previous = m_PreviousCorner[size_t(m_CornerStates[0])];
    CSelfScalingTexture& next = m_NextCorner[size_t(m_CornerStates[1])];
    previous.Render(renderer);
    next.Render(renderer);
    if (!m_PageFont || !previous.GetRect() || !next.GetRect())
        return;
    const int32_t page = m_PageKind == PageNotes       ? m_NotePage
                         : m_PageKind == PageMemorials ? m_MemorialPage
                         : m_PageKind == PageTasks     ? m_TaskPage
                                                       : 1;
    const CScreenPlacement& left = previous.GetRect()->GetDrawn();
    const CScreenPlacement& right = next.GetRect()->GetDrawn();
    // Each flip page carries two printed numbers: page 1 shows 1 and 2, page 3 shows 5 and 6.
    const std::u16string first = mw::core::AnsiToWide(std::to_string(2 * page - 1));
    const std::u16string second = mw::core::AnsiToWide(std::to_string(2 * page));
    mw::graphics::DrawTextAlignedString(renderer, m_PageFont, first, left.left + 115.0f * m_Scale,
                                        left.top + 37.0f * m_Scale, 0, 0, 0, &kPageNumberColor);
    // Mirrors the left number: 115 scaled units in from the right end of the next corner. The
    // width is taken from the previous corner, so the two pictures are treated as equally wide.
    mw::graphics::DrawTextAlignedString(renderer, m_PageFont, second,
                                        right.left - 115.0f * m_Scale + left.rectWidth,
                                        right.top + 37.0f * m_Scale, 0, 0, 0, &kPageNumberColor);
}

// Opening and closing.

void CNotepad::DropItemInHand()
{
    if (m_Hud)
        m_Hud->GetItemInHand().Drop();
}

void CNotepad::HideDescription()
{
    if (m_Hud)
        m_Hud->GetDescriptionLine().Hide();
}

// Shows the book at once, without the button's opening animation; a click on the button reaches
// this through Update after the hold. The item in hand is dropped even if the book then refuses to
// open for lack of notes or an unknown page kind.
void CNotepad::Open(int32_t pageKind)
{
    DropItemInHand();
    if (m_Notes.empty() || pageKind < PageNotes || pageKind > PageMap)
        return;
    m_Map.Refresh();
    HideDescription();
    RaiseEvent(kEventNotebookOpen);
    m_Open = true;
    m_MemorialNews = false;
    m_NoteNews = false;
    RefreshCornerStates();
    m_OpenedOnce = true;
    if (pageKind == PageNotes)
        m_TutorialPages.ShowPage(0, true);
    else if (pageKind == PageTasks)
        m_TutorialPages.Complete(1);
    m_PageKind = pageKind;
    // Depends on m_PageKind, which has just been set, since each kind has its own page limits.
    RefreshCornerStates();
    if (pageKind == PageMap)
    {
        // Remembers that there is no page underneath the map, so that closing the map closes the
        // book too.
        m_OpenedOnMap = true;
        m_Map.Open();
    }
    else if (pageKind == PageTasks)
    {
        PaginateTasks();
        StrikeCompletedTasks();
    }
    LogPage("opened", pageKind);
}

// Resets the book to the notes page, with hover marks cleared, so the next opening starts from a
// known state. Page numbers within each kind are kept.
void CNotepad::Close()
{
    if (m_PageKind != PageMap)
        PlaySound("notepad_open_close");
    m_Open = false;
    StopNoteVoice();
    if (m_ButtonState != ButtonNormal)
        SetButtonState(ButtonClose, false);
    // The page kind has to be tested before it is reset below, otherwise completed tasks would
    // never be dropped on closing.
    if (m_PageKind == PageTasks)
        LeaveTaskPage();
    m_PageKind = PageNotes;
    m_OpenedOnMap = false;
    m_HoveredBookmark = -1;
    m_HoveredCorner = -1;
    LogHudLine("notepad closed");
}

void CNotepad::CloseByTab()
{
    PlaySound("window_open_close");
    RaiseEvent(kEventNotebookClose);
    Close();
    StopNoteVoice();
    m_TutorialPages.Dismiss();
    m_TutorialPages.Complete(2);
}

// Input.

bool CNotepad::InBackground(CPointF point) const { return Contains(m_Background, point); }

// Divides the book into a left half that turns back and a right half that turns forward, in screen
// pixels.
float CNotepad::BackgroundCentreX() const
{
    return m_Background.GetRect() ? m_Background.GetRect()->GetDrawn().centre.x : 0.0f;
}

bool CNotepad::InBookmarkStrip(CPointF point) const
{
    // The point in design units, turned back by the strip's tilt about its centre.
    const float x = (point.x - float(m_ScreenWidth) / 2.0f) / m_Scale + kDesignCentre.x - kStripCentre.x;
    const float y = (point.y - float(m_ScreenHeight) / 2.0f) / m_Scale + kDesignCentre.y - kStripCentre.y;
    const float c = std::cos(-kTilt);
    const float s = std::sin(-kTilt);
    // For that point u is about 40 and v about -318, so it is inside, although 57 units sideways
    // would have missed an upright strip 50 units to each side.
    const float u = x * c - y * s;
    const float v = x * s + y * c;
    return std::fabs(u) <= kStripHalfWidth && std::fabs(v) <= kStripHalfHeight;
}

// Routes a click and returns whether the notepad used it. Once the book is open the tutorial is
// asked first, then the map, then the page itself; with the book closed only the button reacts.
bool CNotepad::OnClick(CPointF point)
{
    // Clicks are swallowed during a flip, so neither the page nor its kind can change by a click
    // while a page number change is still due.
    if (IsFlipping())
        return true;
    if (!m_Open)
    {
        if (m_Notes.empty() || !IsInsideButton(point))
            return false;
        PlaySound("notepad_open_close");
        RaiseEvent(kEventNotebookOpen);
        // The book does not open here. Update calls Open when the button's opening clip has been
        // held for its 300 ms; with 16 ms frames that is the 19th, at 304 ms.
        m_OpenPending = true;
        SetButtonState(ButtonOpen, true);
        DropItemInHand();
        if (!m_Window || m_Window->GetTutorial().GetMode() != 2)
            m_TutorialPages.Disable();
        m_VoiceToggle = false;
        // The range test must come first, as it protects the index into m_Heard. The list runs
        // parallel to the notes, so page 1 is entry 0.
        if (m_NotePage >= 1 && m_NotePage <= GetNoteCount() && !m_Heard[size_t(m_NotePage - 1)])
            PlayNoteVoice();
        m_TutorialPages.ShowPage(0, true);
        return true;
    }
    if (m_TutorialPages.OnClick(point))
    {
        if (m_TutorialPages.IsSkipDialogRequested())
            // The game has no dialogs to ask with yet: the label stays unanswered.
            mw::core::CLog::GetInstance().Print("game", 2, "the tutorial's skip dialog is not available");
        return true;
    }
    if (m_Map.IsOpen())
    {
        OnMapClick(point);
        return true;
    }
    return OnOpenClick(point);
}

// Passes the click on and acts only if it closed the map. After travelling the whole book closes;
// otherwise the page underneath comes back with the voice or strikes it would have had on being
// chosen.
void CNotepad::OnMapClick(CPointF point)
{
    m_Map.OnClick(point);
    if (m_Map.IsOpen())
        return;
    if (m_Map.HasTravelled())
    {
        Close();
        return;
    }
    PlaySound("notepad_open_close");
    if (m_PageKind == PageNotes)
    {
        if (m_NotePage >= 1 && m_NotePage <= GetNoteCount() && !m_Heard[size_t(m_NotePage - 1)])
            PlayNoteVoice();
    }
    else if (m_PageKind == PageTasks)
    {
        PaginateTasks();
        StrikeCompletedTasks();
    }
    else if (m_PageKind == PageMap && m_OpenedOnMap)
        Close();
}

// The checks run from the most specific target to the least: close tab, voice tab, bookmark,
// corner, then the open page or the space outside. Bookmarks and corners rely on the hover set by
// the last OnMouseMove.
bool CNotepad::OnOpenClick(CPointF point)
{
    if (m_CloseHovered && Contains(m_CloseTab[0], point))
    {
        CloseByTab();
        return true;
    }
    if (m_PageKind == PageNotes && Contains(m_VoiceTabBack[0], point))
    {
        m_VoiceToggle = !m_VoiceToggle;
        if (m_VoiceToggle)
            PlayNoteVoice();
        else
            StopNoteVoice();
        PlaySound("notepad_open_close");
        m_TutorialPages.Complete(0);
        return true;
    }
    if (m_HoveredBookmark >= 0)
    {
        ChooseBookmark(m_HoveredBookmark);
        return true;
    }
    if (m_HoveredCorner < 0)
    {
        // A click in the strip that hit no bookmark does not turn the page. It brings up tutorial
        // page 2 if none is showing.
        if (InBackground(point) && InBookmarkStrip(point))
        {
            if (m_TutorialPages.GetCurrentPage() == CNotepadTutorialPages::kNoPage)
                m_TutorialPages.ShowPage(2, true);
        }
        else if (!InBackground(point))
        {
            StopNoteVoice();
            CloseByTab();
        }
        else
            TurnPage(point.x >= BackgroundCentreX());
        return true;
    }
    const bool forward = m_HoveredCorner == 1 && point.x >= BackgroundCentreX();
    TurnPage(forward);
    return true;
}

// Page kinds and bookmark indexes share their numbers, so the bookmark can be stored as the kind
// directly. The steps for leaving the old page run before m_PageKind changes, those for the new
// one after.
void CNotepad::ChooseBookmark(int32_t bookmark)
{
    PlaySound("notepad_open_close");
    StopNoteVoice();
    if (bookmark == PageNotes && m_NotePage >= 1 && m_NotePage <= GetNoteCount() &&
        !m_Heard[size_t(m_NotePage - 1)])
        PlayNoteVoice();
    if (m_PageKind == PageTasks)
    {
        LeaveTaskPage();
        m_TutorialPages.Complete(1);
    }
    // The map lies over the current page instead of replacing it. Keeping the old kind lets
    // OnMapClick return to that page when the map closes.
    if (bookmark != PageMap)
        m_PageKind = bookmark;
    m_HoveredBookmark = -1;
    RefreshCornerStates();
    if (bookmark == PageMap)
    {
        m_Map.Refresh();
        m_MapPageSeen = true;
        m_Map.Open();
    }
    else if (m_PageKind == PageTasks)
    {
        m_TaskPageSeen = true;
        m_TutorialPages.Complete(1);
        RaiseEvent(kEventTaskBookmark);
        PaginateTasks();
        StrikeCompletedTasks();
    }
    RefreshPageContent();
    m_TutorialPages.Dismiss();
    m_TutorialPages.ShowPage(0, m_PageKind == PageNotes);
    LogPage("shows", bookmark);
}

// With the book closed, returns whether the pointer is on the button. With it open, each hover
// sound plays on entering an area, found by comparing with the flag from the previous move.
bool CNotepad::OnMouseMove(CPointF point)
{
    if (!m_Open)
    {
        const bool inside = IsInsideButton(point);
        const bool holding = m_ButtonHoldMs > 0;
        if (inside)
        {
            if (!m_ButtonHovered)
                PlaySound("button_tasks_over");
            SetCursor(kHandCursor);
        }
        m_ButtonHovered = inside;
        // A timed state such as opening or fresh news plays out before the pointer may change it.
        // After that, unread news takes precedence over the hover look.
        if (!holding)
            SetButtonState(HasNews() ? ButtonNewsPassive : inside ? ButtonNormalOver : ButtonNormal, false);
        return inside;
    }
    // Starts from the plain pointer; the hits below replace it with the hand, so leaving an area
    // needs no code of its own.
    SetCursor(kPointerCursor);
    if (m_Map.IsOpen())
        return m_Map.OnMouseMove(point);
    const bool closeHovered = Contains(m_CloseTab[0], point);
    if (closeHovered)
    {
        if (!m_CloseHovered)
            PlaySound("button_tasks_over");
        SetCursor(kHandCursor);
    }
    m_CloseHovered = closeHovered;
    const bool voiceHovered = m_PageKind == PageNotes && Contains(m_VoiceTabBack[0], point);
    if (voiceHovered)
    {
        if (!m_VoiceTabHovered)
            PlaySound("button_tasks_over");
        SetCursor(kHandCursor);
    }
    m_VoiceTabHovered = voiceHovered;
    // Bookmarks are tested from the last to the first and the first hit wins, so where two
    // rectangles overlap the higher index is chosen. The active bookmark is passed over and cannot
    // be hovered.
    if (InBookmarkStrip(point))
        for (int32_t i = 3; i >= 0; --i)
        {
            if (i == m_PageKind || !Contains(m_BookmarksNormal[size_t(i)], point))
                continue;
            SetCursor(kHandCursor);
            if (m_HoveredBookmark != i)
            {
                m_HoveredBookmark = i;
                PlaySound("button_tasks_over");
                RefreshCornerStates();
            }
            return true;
        }
    if (m_TutorialPages.OnMouseMove(point))
        return true;
    m_HoveredBookmark = -1;
    int32_t corner = -1;
    // A corner reacts only if there is a page in its direction, which keeps the hand cursor and
    // sound away from corners shown as unavailable.
    if (CanTurn(false) && Contains(m_PreviousCorner[0], point))
        corner = 0;
    else if (CanTurn(true) && Contains(m_NextCorner[0], point))
        corner = 1;
    if (corner >= 0)
    {
        if (m_HoveredCorner < 0)
            PlaySound("button_over");
        SetCursor(kHandCursor);
    }
    m_HoveredCorner = corner;
    RefreshCornerStates();
    return true;
}

// Frames.

void CNotepad::Update(int32_t ms)
{
    // A negative step is treated as no time passing, so the timers cannot run backwards and the
    // unsigned conversions below stay valid.
    ms = std::max(ms, 0);
    if (m_FlipTimer < kFlipMs)
    {
        m_FlipTimer = std::min(kFlipMs, m_FlipTimer + ms);
        // Tests for having passed the point rather than hitting it, so long frames are covered. A
        // single step of 600 ms brings the timer to 500, changes the page here and also ends the
        // flip below.
        if (m_FlipDirection != -1 && m_FlipTimer > kFlipTurnMs)
        {
            const int32_t by = m_FlipDirection == 1 ? 1 : -1;
            if (m_PageKind == PageNotes)
                m_NotePage += by;
            else if (m_PageKind == PageMemorials)
                m_MemorialPage += by;
            else if (m_PageKind == PageTasks)
                m_TaskPage += by;
            // The new content has to be loaded after the number changes, and before the corners
            // are refreshed, since for tasks it also recalculates the page count they depend on.
            RefreshPageContent();
            m_FlipDirection = -1;
            RefreshCornerStates();
        }
        if (m_FlipTimer >= kFlipMs)
        {
            m_FlipDirection = -1;
            // After a flip a note that has not been heard starts its voice by itself. For heard
            // notes and other page kinds the voice switch goes back to off.
            const bool unheard = m_NotePage >= 1 && m_NotePage <= GetNoteCount() && !m_Heard[size_t(m_NotePage - 1)];
            if (m_PageKind != PageNotes || !unheard)
                m_VoiceToggle = false;
            else if (m_Open)
                PlayNoteVoice();
        }
    }
    // A negative value means that no voice is being timed. The count runs only on the notes page
    // of an open book, and passing below zero stops the voice and switches the tab off.
    if (m_Open && m_PageKind == PageNotes && m_VoiceLeftMs >= 0)
    {
        m_VoiceLeftMs -= ms;
        if (m_VoiceLeftMs < 0)
        {
            StopNoteVoice();
            m_VoiceToggle = false;
        }
    }
    // -1 marks the pause as not running. The clamp makes a long step end on exactly that value.
    if (m_SoundPauseMs != -1)
        m_SoundPauseMs = std::max(-1, m_SoundPauseMs - ms);
    for (CSelfScalingClip& clip : m_BookmarksActive)
        clip.Update(uint32_t(ms));

    m_ButtonStateMs += ms;
    // The hold ends on the first step past its length. Clearing it makes this run once per state
    // and lets OnMouseMove change the button again.
    if (m_ButtonHoldMs > 0 && m_ButtonStateMs > m_ButtonHoldMs)
    {
        m_ButtonHoldMs = 0;
        if (m_OpenPending)
        {
            // Cleared before Open, which matters if strikes are started there:
            // StrikeCompletedTasks stays silent while an opening is pending.
            m_OpenPending = false;
            Open(PageNotes);
        }
        // The two timed news states settle into the passive one, which has no hold and stays until
        // something else changes it.
        if (m_ButtonState == ButtonNewsReceive || m_ButtonState == ButtonNewsOver)
            SetButtonState(ButtonNewsPassive, false);
    }
    if (m_FirstVisible < int32_t(m_Tasks.size()))
        for (int32_t i = m_FirstVisible; i <= m_LastVisible && i < int32_t(m_Tasks.size()); ++i)
            for (int32_t k = 0; k < m_Tasks[size_t(i)].strikeCount; ++k)
                m_StrikePool[size_t(m_Tasks[size_t(i)].strikeClips[size_t(k)])]->Update(uint32_t(ms));
    m_ButtonClips[size_t(m_ButtonState)].Update(uint32_t(ms));
    for (CSelfScalingClip& clip : m_PageTurnClips)
        clip.Update(uint32_t(ms));

    if (!m_Open)
        return;
    PlaceBookmarkLabels();
    if (m_Map.IsOpen())
    {
        m_Map.Update(ms);
        return;
    }
    // A book opened straight on the map has no page on which the tutorial could be shown.
    if (m_OpenedOnMap)
        return;
    m_TutorialPages.Update(ms);
    if (m_TutorialPages.TakeChanged())
        ChooseTutorialPage();
}

// Picks the next hint in a fixed order: page 0 while on the notes, page 1 as long as the task page
// has not been visited, then page 2. Pages already done are skipped, and if none fits nothing is
// shown.
void CNotepad::ChooseTutorialPage()
{
    if (!m_TutorialPages.IsPageDone(0) && m_PageKind == PageNotes)
        m_TutorialPages.ShowPage(0, true);
    else if (!m_TaskPageSeen && !m_TutorialPages.IsPageDone(1) && m_PageKind != PageTasks)
        m_TutorialPages.ShowPage(1, true);
    else if (!m_TutorialPages.IsPageDone(2))
        m_TutorialPages.ShowPage(2, true);
}

} // namespace game
