#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "core/Point.h"
#include "game/minigames/Minigame.h"

namespace mw::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneView;
class CStateReader;
class CStateWriter;
} // namespace qe

namespace game
{

class CGameWindow;
class CHud;

// The two questions the hint system asks of a minigames manager.
class CMinigamesManagerHintInterface
{
public:
    virtual ~CMinigamesManagerHintInterface() = default;
    // Some minigame of the scene is available (decorations do not count).
    virtual bool HasMinigameOnScene(qe::CScene& scene) const = 0;
    // The description id of the scene's first active minigame; 0 for none.
    virtual int32_t GetActiveDescription(qe::CScene& scene) const = 0;
};

// What the manager needs of the game window: its top view and its HUD.
class CMinigamesHost
{
public:
    virtual ~CMinigamesHost() = default;
    virtual qe::CSceneView* GetTopView() = 0;
    virtual CHud* GetHud() = 0;
};

// The minigames of the running level: up to 64 registered (and owned), at
// most 5 of them active, those of the top scene in registration order. The
// active ones are updated, drawn, laid out and offered the mouse; those whose
// blocks are done are destroyed, each counted once on the map's progress.
// While an available minigame runs on a full-screen scene the HUD is in
// minigame mode with its description shown.
class CMinigamesManager : public CMinigamesManagerHintInterface
{
public:
    static constexpr size_t kMaxMinigames = 64;
    static constexpr size_t kMaxActive = 5;
    static constexpr int32_t kSaveSize = 16388;

    CMinigamesManager();
    ~CMinigamesManager() override;
    CMinigamesManager(const CMinigamesManager&) = delete;
    CMinigamesManager& operator=(const CMinigamesManager&) = delete;

    bool HasMinigameOnScene(qe::CScene& scene) const override;
    int32_t GetActiveDescription(qe::CScene& scene) const override;

    // The owner (not owned); the manager asks it for its top view and HUD.
    void SetGameWindow(CGameWindow* window);
    // Another host in place of the game window (not owned; null for none).
    void SetHost(CMinigamesHost* host) { m_Host = host; }

    // Registers and owns the minigame; false, taking nothing, for an object
    // that is no minigame or when 64 are registered already (its block keeps
    // and frees it). An earlier object of the same block is destroyed.
    bool AddMinigame(const mw::core::CFixedString& name, qe::CMinigameBase& block);
    // Destroys every registered minigame.
    void Clear();
    size_t GetMinigameCount() const { return m_Minigames.size(); }
    size_t GetActiveCount() const { return m_Active.size(); }
    CMinigame& GetMinigame(size_t index) const { return *m_Minigames[index]; }
    CMinigame& GetActive(size_t index) const { return *m_Active[index]; }

    // Makes active the first five minigames of the view's scene.
    virtual void ActivateForScene(qe::CSceneView& view);
    virtual void Update(int32_t ms);
    virtual void Render(mw::graphics::CRenderer& renderer);
    virtual void Resize(int width, int height, float scale);
    // Performs RefreshMinigameMode.
    virtual void CheckMinigameMode();
    void RefreshMinigameMode();

    // Virtual-screen points. A click for the active minigames; true when taken.
    virtual bool OnMouseClick(mw::core::CPointF point);
    // The same, offered only to the active "abacus_game" minigames.
    virtual bool OnPriorityMouseClick(mw::core::CPointF point);
    virtual bool OnMouseMove(mw::core::CPointF point);
    virtual bool OnPriorityMouseMove(mw::core::CPointF point);

    // Skips the first available active minigame of the top scene.
    virtual void SkipActiveMinigame();
    // Skips the first registered minigame of that name that is not won yet.
    void SkipByName(const mw::core::CFixedString& name);

    int32_t GetMaxSaveSize() const { return kSaveSize; }
    // The count, then per minigame a header (its type's tag and the length
    // of its state) and its state.
    virtual void SaveState(qe::CStateWriter& writer);
    // False when the count, a type tag or a length does not match what is
    // registered, or a minigame refuses its bytes.
    virtual bool LoadState(qe::CStateReader& reader);

    // Until the game window's tests run real puzzles: the active minigames
    // report every click taken.
    void SetTakesClicks(bool takes) { m_TakesClicks = takes; }

private:
    class CWindowHost;

    // Destroys the minigames whose blocks are done, counting each on the map.
    void RemoveFinished();
    // Detaches and forgets the active set.
    void DetachAll();
    bool IsActive(const CMinigame& minigame) const;
    // Whether the minigame may still be played or skipped.
    static bool IsLive(const CMinigame& minigame);

    std::vector<std::unique_ptr<CMinigame>> m_Minigames;
    // Among m_Minigames, in their order.
    std::vector<CMinigame*> m_Active;
    std::unique_ptr<CWindowHost> m_WindowHost;
    // Not owned.
    CMinigamesHost* m_Host = nullptr;
    // The screen of the last layout, for the minigames that become active.
    int m_Width = 1920;
    int m_Height = 1080;
    float m_Scale = 1.0f;
    bool m_TakesClicks = false;
};

} // namespace game
