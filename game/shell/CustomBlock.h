#pragma once

#include "qe/MinigameBase.h"

namespace game
{

class CCustomBlockHost;

// Base of the game's custom blocks that the custom-block list drives: the
// list gives each the game window, updates it every frame and destroys it
// once it reports that it is finished.
class CCustomBlock : public qe::CMinigameBase
{
public:
    qe::CSceneObject* GetHintObject(const mw::core::CFixedString&) override { return nullptr; }
    void Skip() override {}

    virtual void Update() = 0;
    virtual bool IsFinished() const = 0;

    void SetGameWindow(CCustomBlockHost* window) { m_Window = window; }
    CCustomBlockHost* GetGameWindow() const { return m_Window; }

private:
    // Not owned; set by the list.
    CCustomBlockHost* m_Window = nullptr;
};

} // namespace game
