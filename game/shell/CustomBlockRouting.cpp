/*
 * Ties custom-block type names to the code that creates them and to the game window's member that
 * takes them over. RegisterCustomBlocks gives the factory one creator per name;
 * OnCustomBlockCreated then offers each new object to a single member, chosen by name.
 */
#include "game/shell/CustomBlockRouting.h"

#include <memory>
#include <string_view>

#include "game/brewing/ProgressSystem.h"
#include "game/minigames/MinigameTypes.h"
#include "game/minigames/MinigamesManager.h"
#include "game/shell/CustomBlockHost.h"
#include "game/shell/CustomBlockList.h"
#include "game/shell/CustomBlockTutorialStep.h"
#include "game/shell/EventListener.h"
#include "game/shell/EventListenerList.h"
#include "game/shell/MorphObject.h"
#include "game/shell/MorphObjectList.h"
#include "game/story/Dialogue.h"
#include "game/story/DialogueFactory.h"
#include "game/story/DialogueManager.h"
#include "qe/MinigameFactory.h"

namespace game
{

namespace
{

template <typename Block>
std::unique_ptr<qe::CMinigameBase> Create(const mw::core::CFixedString&)
{
    return std::make_unique<Block>();
}

// Length and characters must both match, so "dialogue" does not match "dialogue_factory".
bool IsName(const mw::core::CFixedString& name, std::string_view text)
{
    return std::string_view(static_cast<const char*>(name.RawChars()), name.Length()) == text;
}

} // namespace

void RegisterCustomBlocks(qe::CMinigameFactory& factory)
{
    factory.Register("event_listener", &Create<CEventListener>);
    factory.Register("tutorial_step", &Create<CCustomBlockTutorialStep>);
    factory.Register("morph_object", &Create<CMorphObject>);
    factory.Register("dialogue", &Create<CDialogue>);
    factory.Register("dialogue_factory", &Create<CDialogueFactory>);
    RegisterMinigameTypes(factory);
}

void RegisterCustomBlocks()
{
    RegisterCustomBlocks(qe::CMinigameFactory::GetInstance());
}

bool OnCustomBlockCreated(const mw::core::CFixedString& name, qe::CMinigameBase& object, void* userData)
{
    // The pointer must have been a CCustomBlockHost* when it became void*. Passing a pointer to
    // the derived window class instead could give a wrong address here.
    auto* window = static_cast<CCustomBlockHost*>(userData);
    if (!window)
        return false;
    if (IsName(name, "dialogue") || IsName(name, "dialogue_factory"))
    {
        CDialogueManager& dialogues = window->GetDialogueManager();
        // A refused dialogue is not offered to the later members; it stays with its block.
        if (!dialogues.CanAddDialogue())
            return false;
        return dialogues.AddDialogue(object, *window);
    }
    if (IsName(name, "event_listener"))
        return window->GetEventListenerList().Register(object);
    if (IsName(name, "morph_object"))
        return window->GetMorphObjectList().Register(object);
    // The order decides the owner: a type that brewing accepts never reaches the custom-block
    // list, and the minigames manager is asked last, for whatever name is left.
    CProgressSystem& brewing = window->GetProgressSystem();
    if (brewing.AcceptsBlockType(name))
    {
        brewing.AddBlock(name, object);
        return true;
    }
    CCustomBlockList& blocks = window->GetCustomBlockList();
    if (blocks.AcceptsType(name))
        return blocks.Register(name, object);
    return window->GetMinigamesManager().AddMinigame(name, object);
}

} // namespace game
