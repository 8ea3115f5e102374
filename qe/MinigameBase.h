#pragma once

#include "core/FixedString.h"
#include "qe/scripts/ScriptRecords.h"

namespace qe
{

class CScene;
class CSceneObject;

namespace scripts
{
class CMinigameBlock;
}

// Base of every custom block the game defines (puzzles, dialogues, event
// listeners, morph objects, tutorial and brewing steps). A script's minigame
// block creates one by name through CMinigameFactory when it becomes
// available; the object reads its block's arguments in Init, runs under the
// game's control, and calls Complete once when its work is done, which makes
// the block done at its next update and signals the block's outputs.
class CMinigameBase
{
public:
    CMinigameBase() = default;
    virtual ~CMinigameBase() = default;
    CMinigameBase(const CMinigameBase&) = delete;
    CMinigameBase& operator=(const CMinigameBase&) = delete;

    // Right after the object is created and handed to the game.
    virtual void Init() = 0;
    // Reports the work done: the block becomes won. Only the block's current
    // custom block completes it; a later call, or one from an object the
    // block has replaced or forgotten, changes nothing.
    virtual void Complete();
    // The scene object a hint should point at for the held item id, or null;
    // answers quickly and changes nothing.
    virtual CSceneObject* GetHintObject(const mw::core::CFixedString& item) = 0;
    // Completes the custom block at once.
    virtual void Skip() = 0;
    // The object beside which the block-name overlay marks the block; none.
    virtual CSceneObject* GetOverlayObject() { return nullptr; }

    // Through the owning block; empty, null, 0 or false without one.
    const mw::core::CFixedString& GetMinigameName() const;
    // The first argument slot and the count (scripts::CArgumentList reads them).
    const uint8_t* GetArguments() const;
    uint32_t GetArgumentCount() const;
    scripts::CArgumentList GetArgumentList() const;
    CScene* GetScene() const;
    bool IsCompleted() const;
    // The engine does not wait for the conditions; the object tests them itself.
    bool AreConditionsMet() const;

    // Set by the factory right after creation.
    void SetBlock(scripts::CMinigameBlock* block) { m_Block = block; }
    scripts::CMinigameBlock* GetBlock() const { return m_Block; }

private:
    // Not owned.
    scripts::CMinigameBlock* m_Block = nullptr;
};

} // namespace qe
