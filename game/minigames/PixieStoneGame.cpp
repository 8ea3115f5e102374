/*
 * Runs a puzzle in which numbered symbols are clicked in the order a settings file asks for.
 * LoadSettings ties each click area to its glow, cast symbol and flash, and gives the wanted
 * numbers to m_Picked, which judges each press. OnMouseClick casts a symbol into the next slot;
 * the press that fills the list leads either to Skip, which completes the block, or to m_Fade.
 * Update drives that fade and ends it through ClearSequence, which the restart button, Attach and
 * Detach use as well. Mouse input does nothing until a view is attached.
 */
#include "game/minigames/PixieStoneGame.h"

#include <algorithm>
#include <string_view>

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "game/hud/DrawingHelpers.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

namespace game
{
namespace
{

// Indexes into m_Sounds. The order must match soundKeys in LoadSettings, which fills the array by
// position.
enum ESound : size_t
{
    SoundSymbolMove,
    SoundSymbolClick,
    SoundResetMove,
    SoundResetClick
};

// Borrows the characters of the object's id without copying them, so the view is good only while
// that id lives unchanged.
std::string_view IdOf(const qe::CSceneObject& object)
{
    const mw::core::CFixedString& id = object.GetId();
    return {static_cast<const char*>(id.RawChars()), id.Length()};
}

constexpr mw::graphics::CColor White(int32_t alpha)
{
    return {255, 255, 255, int16_t(alpha)};
}

} // namespace

CPixieStoneGame::CPixieStoneGame()
{
    // Six places must exist before any settings are read: with an empty wanted list, IsFull would
    // already be true at zero presses.
    m_Picked.SetWanted(std::vector<int32_t>(kSlots, -1));
}

CPixieStoneGame::~CPixieStoneGame() = default;

qe::CSceneObject* CPixieStoneGame::GetHintObject(const mw::core::CFixedString& item)
{
    (void)item;
    return GetHintObjectIfAvailable();
}

void CPixieStoneGame::LoadSettings()
{
    mw::core::CLog& log = mw::core::CLog::GetInstance();
    qe::CScene* scene = GetScene();
    // No scene or an unreadable block value gives null instead of ending the load, so the game
    // comes up with whatever parts it finds.
    auto group = [&](const char* key) -> qe::CGroupObject* {
        mw::core::CFixedString88 id;
        return scene && ReadName(GetBlockValue(key), id) ? scene->GetGroupObject(id) : nullptr;
    };
    qe::CGroupObject* areas = group("click_areas");
    qe::CGroupObject* glows = group("glow_clip");
    qe::CGroupObject* casts = group("cast_normal_clips");
    qe::CGroupObject* castGlows = group("cast_glow_clips");
    qe::CGroupObject* restart = group("restart_minigame");
    m_RestartArea = FindChildOf(restart, "area");
    // Null when "art" is missing or is not an image; each later use checks for that.
    m_RestartArt = dynamic_cast<qe::CImageObject*>(FindChildOf(restart, "art"));
    m_RestartAlpha = 0;
    if (m_RestartArt)
        m_RestartArt->SetColor(White(0));

    // Emptied first, so that loading again does not list the symbols twice.
    m_Symbols.clear();
    if (areas)
        for (const auto& child : areas->GetChildren())
        {
            CSymbol symbol;
            ReadName(IdOf(*child), symbol.Id);
            symbol.Area = child.get();
            symbol.Glow = FindChildOf(glows, symbol.Id.view());
            symbol.Cast = FindChildOf(casts, symbol.Id.view());
            symbol.CastGlow = FindChildOf(castGlows, symbol.Id.view());
            // The number is taken from the cast symbol's id, not from the area's, so a symbol
            // without a cast keeps -1 and can never be picked.
            if (symbol.Cast)
                symbol.Number = TrailingNumber(IdOf(*symbol.Cast));
            if (symbol.Number < 0)
                log.Print("game", 3, "pixie stone: the symbol %s has no cast symbol whose id ends in two digits; it takes no clicks",
                          symbol.Id.c_str());
            m_Symbols.push_back(symbol);
        }

    CMinigameSettings settings;
    settings.LoadFile(GetBlockValue("settings"));
    const mw::core::CSettingsGroup& root = settings.Root();
    const char* soundKeys[] = {"sound_symbol_move", "sound_symbol_click", "sound_reset_move", "sound_reset_click"};
    for (size_t i = 0; i < m_Sounds.size(); ++i)
        ReadName(ValueOf(root, soundKeys[i]), m_Sounds[i]);
    std::vector<int32_t> solution;
    for (const auto& child : root.GetChildren())
    {
        // Children after the sixth are ignored.
        if (solution.size() == kSlots)
            break;
        solution.push_back(ReadInt(ValueOf(*child, "num")));
    }
    // A solution of fewer than six, with a number twice or with one no
    // stone carries can never be clicked.
    bool winnable = solution.size() == kSlots;
    for (size_t i = 0; winnable && i < solution.size(); ++i)
    {
        const int32_t n = solution[i];
        // The solution 1, 2, 3, 4, 5, 5 fails here: 5 is counted twice, and a number already
        // pressed is refused.
        winnable = std::count(solution.begin(), solution.end(), n) == 1 &&
                   std::any_of(m_Symbols.begin(), m_Symbols.end(), [n](const CSymbol& s) { return s.Number == n; });
    }
    if (!winnable)
        log.Print("game", 3, "pixie stone: the solution of %s is not six different numbers of its stones; it cannot be won",
                  GetBlockValue("settings"));
    // Pads a short solution with -1. Clickable symbols have numbers from 0 up, so a padded place
    // matches no press and the sequence ends out of order.
    solution.resize(kSlots, -1);
    m_Picked.SetWanted(solution);
    ClearSequence();
    LogParts();
}

// Returns to the state with nothing cast: clips hidden, picks forgotten, fade stopped.
void CPixieStoneGame::ClearSequence()
{
    for (CSymbol& symbol : m_Symbols)
    {
        // The fade in Update lowers this alpha; without the reset, the symbol would be almost
        // invisible when cast again.
        if (symbol.Cast)
            symbol.Cast->SetAlpha(1.0f);
        SetShown(symbol.Cast, false);
        SetShown(symbol.CastGlow, false);
        SetShown(symbol.Glow, false);
    }
    m_Picked.Clear();
    m_Fade.Stop();
}

void CPixieStoneGame::Skip()
{
    for (CSymbol& symbol : m_Symbols)
        SetShown(symbol.Cast, false);
    m_Fade.Stop();
    Complete();
}

void CPixieStoneGame::Attach(qe::CSceneView& view)
{
    // Set before LogParts, which passes the view on.
    m_View = &view;
    ClearSequence();
    LogParts();
}

void CPixieStoneGame::Detach()
{
    m_View = nullptr;
    ClearSequence();
}

bool CPixieStoneGame::IsRunning() const
{
    return m_View && !IsWon() && AreConditionsMet();
}

// Goes by number, so two symbols that share a number count as picked together.
bool CPixieStoneGame::IsPicked(const CSymbol& symbol) const
{
    return symbol.Number >= 0 && m_Picked.Contains(symbol.Number);
}

int32_t CPixieStoneGame::SymbolAt(mw::core::CPointF scenePoint) const
{
    for (size_t i = 0; i < m_Symbols.size(); ++i)
        if (HitsObject(m_Symbols[i].Area, scenePoint))
            return int32_t(i);
    return -1;
}

void CPixieStoneGame::Update(int32_t ms)
{
    if (!m_View)
        return;
    if (m_Fade.IsRunning())
    {
        // Clearing happens in the step that reaches kFadeMs; before that, 75 ms gives an alpha of
        // 1 - 75 / 300 = 0.75.
        if (m_Fade.Advance(ms, kFadeMs))
            ClearSequence();
        else
            for (CSymbol& symbol : m_Symbols)
                if (symbol.Cast)
                    symbol.Cast->SetAlpha(1.0f - float(m_Fade.GetMs()) / float(kFadeMs));
    }
    if (m_RestartArt && m_RestartAlpha < 255)
    {
        // One step of alpha per millisecond, so the button is back after 255 ms; a negative ms
        // counts as none.
        m_RestartAlpha = std::min(255, m_RestartAlpha + std::max(ms, 0));
        m_RestartArt->SetColor(White(m_RestartAlpha));
    }
    StartMusic(true);
    for (CSymbol& symbol : m_Symbols)
    {
        qe::CSceneObject* glow = symbol.CastGlow;
        if (!glow || glow->HasStateFlag(2) || !(glow->GetAlpha() > 0.0f))
            continue;
        // A 16 ms step takes 0.016 off. At zero the flash is hidden, and the test above passes
        // over it from then on.
        glow->SetAlpha(std::max(0.0f, glow->GetAlpha() - float(std::max(ms, 0)) / 1000.0f));
        if (glow->GetAlpha() <= 0.0f)
            SetShown(glow, false);
    }
}

bool CPixieStoneGame::OnMouseClick(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    // The fade test matters for the slot lookup below: after a wrong sixth press the count stays
    // at 6, one past the last slot, until the fade clears it.
    if (!IsRunning() || m_Fade.IsRunning() || !ToScene(m_View, point, scenePoint))
        return false;
    // Tested before the symbols, so the button wins where areas overlap.
    if (HitsObject(m_RestartArea, scenePoint))
    {
        m_RestartAlpha = 0;
        if (m_RestartArt)
            m_RestartArt->SetColor(White(0));
        ClearSequence();
        PlaySound(m_Sounds[SoundResetClick]);
        return true;
    }
    const int32_t found = SymbolAt(scenePoint);
    if (found < 0)
        return false;
    CSymbol& symbol = m_Symbols[size_t(found)];
    if (symbol.Number < 0 || IsPicked(symbol))
        return false;
    PlaySound(m_Sounds[SoundSymbolClick]);
    // Read before Press raises the count: the third click finds a count of 2 and lands at (1176,
    // 187).
    const mw::core::CPointF slot = kSlotPositions[m_Picked.GetCount()];
    for (qe::CSceneObject* cast : {symbol.Cast, symbol.CastGlow})
        if (cast)
            SetSceneObjectPositionF(*cast, slot.x, slot.y);
    SetShown(symbol.Cast, true);
    SetShown(symbol.Glow, true);
    // The cast symbol flashes as it lands and the flash fades within a second.
    if (symbol.CastGlow)
    {
        symbol.CastGlow->SetAlpha(1.0f);
        SetShown(symbol.CastGlow, true);
    }
    // The result needs no check, as a repeated number and a full list were both turned away above.
    m_Picked.Press(symbol.Number);
    if (m_Picked.IsFull())
    {
        if (m_Picked.IsInOrder())
            Skip();
        else
            m_Fade.Start();
    }
    return true;
}

bool CPixieStoneGame::OnMouseMove(mw::core::CPointF point)
{
    mw::core::CPointF scenePoint;
    if (!IsRunning() || !ToScene(m_View, point, scenePoint))
        return false;
    bool overSymbol = false;
    for (CSymbol& symbol : m_Symbols)
    {
        // Without a glow there is no hover sound or hand cursor for the symbol, though it can
        // still be clicked.
        if (!symbol.Glow)
            continue;
        const bool picked = IsPicked(symbol);
        if (HitsObject(symbol.Area, scenePoint) && !picked && symbol.Number >= 0)
        {
            SetShown(symbol.Glow, true);
            overSymbol = true;
        }
        else if (!picked)
            SetShown(symbol.Glow, false);
    }
    // All symbols share the value 0, so moving straight from one symbol to another does not change
    // what the latch is told.
    if (m_SymbolHover.Hover(overSymbol ? 0 : -1))
        PlaySound(m_Sounds[SoundSymbolMove]);
    const bool overRestart = HitsObject(m_RestartArea, scenePoint);
    if (m_RestartHover.Hover(overRestart ? 0 : -1))
        PlaySound(m_Sounds[SoundResetMove]);
    SetMinigameCursor(overSymbol || overRestart);
    return false;
}

void CPixieStoneGame::LogParts() const
{
    for (const CSymbol& symbol : m_Symbols)
        LogMinigamePart(m_View, symbol.Area);
    LogMinigamePart(m_View, m_RestartArea);
}

} // namespace game
