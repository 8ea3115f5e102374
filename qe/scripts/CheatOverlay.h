#pragma once

#include <vector>

#include "qe/scripts/Cheat.h"

namespace mw::graphics
{
class CFont;
class CRenderer;
} // namespace mw::graphics

namespace qe::scripts
{

class CActionBlock;
class CBlockBase;
class CMinigameBlock;
class CSceneBlock;
class CSceneScripts;

// A developer aid over one scene: a small square beside the object of every
// action block and passage that has reported its availability, white while
// the block is available and red while it is not, with the block's id in a
// tooltip under the pointer; a click on a square runs the block at once,
// whatever its state. Markers are kept up whether the overlay is shown or
// not; the enabled flag only switches drawing, hover and clicks. Owned by the
// scene's scripts. Main thread only.
class CCheatOverlay
{
public:
    // The name of the tooltips' font.
    static constexpr const char* kFontName = "cheatfont";

    // owner: the scene scripts that own the overlay (not owned). Disabled.
    explicit CCheatOverlay(CSceneScripts* owner);
    ~CCheatOverlay();
    CCheatOverlay(const CCheatOverlay&) = delete;
    CCheatOverlay& operator=(const CCheatOverlay&) = delete;

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }

    // Availability notices, after the available-block index took them. An
    // action block or passage gets its marker moved to (or made in) the
    // vector of its availability, beside its object. A minigame block that
    // became available gets a marker among the unavailable ones when its
    // custom block names an object for it; otherwise its marker goes.
    void SetActionAvailable(CActionBlock* block, bool available);
    void SetSceneAvailable(CSceneBlock* block, bool available);
    void SetMinigameAvailable(CMinigameBlock* block, bool available);

    // While enabled: the unavailable markers, then the available ones; each
    // vector's squares first, then its tooltips. In scene coordinates: drawn
    // after the scene's objects under the view's transform.
    void DrawOverlay(mw::graphics::CRenderer& renderer);
    // While enabled: whether the scene point is over a marker (which then
    // shows its tooltip, and no other does); false without the tooltips' font.
    bool OnHover(int x, int y);
    // While enabled: runs the block of the first marker under the scene
    // point (Execute) and takes the click (true).
    bool OnOverlayClick(int x, int y);

    // The markers, each vector sorted by block (for the owner and tests).
    const std::vector<CCheat>& GetAvailableMarkers() const { return m_Available; }
    const std::vector<CCheat>& GetUnavailableMarkers() const { return m_Unavailable; }
    // The marker of the block in either vector, or null.
    const CCheat* FindMarker(const CBlockBase* block) const;

    // The tooltips' font is looked up once for the process, on the first
    // need; a miss is reported once ("Warning") and remembered. This makes
    // the next need look it up again (tests load fonts between cases).
    static void ForgetFont();

private:
    // Moves the block's marker into the target vector: out of the other one,
    // and made anew beside the object when the target has none for the block.
    void MoveMarker(CBlockBase* block, qe::CSceneObject* object, bool available);
    // Removes the block's marker from the vector, if it has one.
    static void RemoveMarker(std::vector<CCheat>& markers, const CBlockBase* block);
    // Markers of both vectors that stand beside the object.
    int CountBeside(const qe::CSceneObject* object) const;
    // The tooltips' font, or null (see ForgetFont).
    static mw::graphics::CFont* GetFont();
    static void DrawMarkers(mw::graphics::CRenderer& renderer, const std::vector<CCheat>& markers);
    // Sets the marker's hovered flag for the point; for a hovered one, its tooltip's place.
    static bool HoverMarker(CCheat& marker, int x, int y, const mw::graphics::CFont* font);

    // Not owned.
    CSceneScripts* m_Owner;
    bool m_Enabled = false;
    // Sorted by block address; at most one marker per block in each.
    std::vector<CCheat> m_Available;
    std::vector<CCheat> m_Unavailable;
};

} // namespace qe::scripts
