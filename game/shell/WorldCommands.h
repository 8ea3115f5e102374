#pragma once

#include <cstdint>
#include <functional>

#include "core/FixedString.h"
#include "qe/scripts/CommandBase.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe
{
class CSceneObject;
class CVideoObject;
} // namespace qe

namespace game
{

class CGameWindow;

// The game's script commands that act on the world: taking and removing
// items, passages, closing miniscenes, completing the level, skipping a
// minigame, the guide's chapters and two that start objects. Commands read
// their arguments by position (record order, whatever the key) unless they
// name keys; with an argument count they do not expect they do nothing and
// finish. All but the last two act while their tree is built and are
// finished at once; without a game window they do nothing.

// "take": exactly one argument, an object id of the command's scene or a
// path "scene/object" of its quest. The object is hidden and goes into the
// HUD's inventory with a flight, or into the brewing pot when the pot is
// unlocked and brewing takes it as an ingredient. With all inventory cells
// used the object stays visible in its scene.
class CTakeCommand : public qe::scripts::CCommandBase
{
public:
    CTakeCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "remove": exactly one argument, "scene/object", "group.child" or an object
// id; the inventory gives the object up, and the map's progress counter
// grows by one whether or not it held the object.
class CRemoveCommand : public qe::scripts::CCommandBase
{
public:
    CRemoveCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "open_scene": keys "scene" (the id) and "instantly" (true skips the
// navigation arrow's zoom toward a main scene).
class COpenSceneCommand : public qe::scripts::CCommandBase
{
public:
    COpenSceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "close_miniscene": exactly one argument, the miniscene's id.
class CCloseMinisceneCommand : public qe::scripts::CCommandBase
{
public:
    CCloseMinisceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "complete_level": the game window goes on to the next level in its next update.
class CCompleteLevelCommand : public qe::scripts::CCommandBase
{
public:
    CCompleteLevelCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "skip_minigame": the first argument names the minigame to skip; any count.
class CCloseMinigameCommand : public qe::scripts::CCommandBase
{
public:
    CCloseMinigameCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "unlock_guide_chapter": exactly one integer argument, which becomes the
// number of unlocked guide chapters (0 locks them all again).
class CUnlockGuideCommand : public qe::scripts::CCommandBase
{
public:
    CUnlockGuideCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override {}
};

// "play_after_video": one or two arguments, an object of the command's scene
// and a video object of it. Waits while the video's position moves on and
// stays short of its length; then starts the object and finishes.
class CPlayAfterVideoCommand : public qe::scripts::CCommandBase
{
public:
    CPlayAfterVideoCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

private:
    // Not owned; null when finished at once.
    qe::CSceneObject* m_Object = nullptr;
    // Not owned; the scene's placeholder video when the id names none.
    qe::CVideoObject* m_Video = nullptr;
    // Milliseconds.
    uint32_t m_LastTime = 0;
};

// "play_random_clip": exactly two arguments, a group object of the command's
// scene and a time in ms (-1: the length of what is started). Shows one of
// the group's children at random, starting a clip or video, hides the others,
// and finishes at the first update after the time has run out.
class CRandomPlayCommand : public qe::scripts::CCommandBase
{
public:
    CRandomPlayCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow);
    void Update() override;

private:
    // Milliseconds; signed, since a long frame takes it below 0.
    int32_t m_RemainingMs = 0;
};

// The game window a command's tree was built for; null for none.
CGameWindow* CommandGameWindow(void* gameWindow);

// What the world commands ask of other game parts: potion brewing's
// ingredients and recipes, the pot and the minigames' skip by name. Tests
// replace entries; an unset entry answers as an absent part would (no
// ingredient, a locked pot, no cookable recipe) and does nothing.
struct SWorldCommandLinks
{
    std::function<bool(CGameWindow&, qe::CSceneObject&)> isIngredientObject;
    std::function<void(CGameWindow&, qe::CSceneObject&)> markIngredientTaken;
    std::function<bool(CGameWindow&)> isPotUnlocked;
    // True when brewing takes the object into the pot.
    std::function<bool(CGameWindow&, qe::CSceneObject&)> takeIngredient;
    std::function<void(CGameWindow&, qe::CSceneObject&)> flyIntoPot;
    std::function<void(CGameWindow&)> showPotNews;
    std::function<bool(CGameWindow&)> hasCookableRecipe;
    std::function<void(CGameWindow&, const mw::core::CFixedString88&)> skipMinigame;
};

// The process-wide links, all set to the game window's members at first.
SWorldCommandLinks& WorldCommandLinks();

} // namespace game
