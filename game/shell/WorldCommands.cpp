#include "game/shell/WorldCommands.h"

#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/DecimalText.h"
#include "core/Log.h"
#include "core/TimeManager.h"
#include "game/hud/DrawingHelpers.h"
#include "game/hud/Hud.h"
#include "game/hud/Inventory.h"
#include "game/hud/TextLine.h"
#include "game/shell/GameWindow.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/VideoObject.h"
#include "qe/scripts/EngineCommands.h"

namespace game
{
namespace
{

using mw::core::CFixedString88;

// Shown on the description line when a taken ingredient completes a recipe.
constexpr int32_t kCookableRecipeString = 818;

// A "take" argument: a path of the command scene's quest when it holds "/",
// else an object id of the command's scene.
qe::CSceneObject* FindTakenObject(qe::CScene* scene, const char* text)
{
    if (!scene)
        return nullptr;
    const CFixedString88 value(text);
    if (std::string_view(text).find('/') == std::string_view::npos)
        return scene->FindObject(value);
    qe::CQuest* quest = scene->GetQuest();
    return quest ? quest->FindObjectByPath(value) : nullptr;
}

// Starts an object the way the engine's "play_animation" does; other kinds stay as they are.
void StartObject(qe::CSceneObject& object)
{
    switch (object.GetKind())
    {
    case qe::KindClip: static_cast<qe::CClipObject&>(object).Play(); break;
    case qe::KindImage: static_cast<qe::CImageObject&>(object).Rewind(); break;
    case qe::KindVideo: static_cast<qe::CVideoObject&>(object).Play(); break;
    default: break;
    }
}

void SetHidden(qe::CSceneObject& object, bool hidden)
{
    const uint16_t flags = object.GetStateFlags();
    object.SetStateFlags(hidden ? uint16_t(flags | qe::StateHidden) : uint16_t(flags & ~qe::StateHidden));
}

} // namespace

CGameWindow* CommandGameWindow(void* gameWindow)
{
    return dynamic_cast<CGameWindow*>(static_cast<mw::gui::CBaseWindow*>(gameWindow));
}

SWorldCommandLinks& WorldCommandLinks()
{
    static SWorldCommandLinks links = [] {
        SWorldCommandLinks pot;
        pot.isPotUnlocked = [](CGameWindow& window) { return window.GetHud().GetPotButton().IsUnlocked(); };
        pot.flyIntoPot = [](CGameWindow& window, qe::CSceneObject& object) {
            window.GetHud().GetPotButton().FlyObjectIn(&object);
        };
        pot.showPotNews = [](CGameWindow& window) { window.GetHud().GetPotButton().ShowNews(); };
        pot.skipMinigame = [](CGameWindow& window, const mw::core::CFixedString88& name) {
            window.GetMinigamesManager().SkipByName(name);
        };
        pot.isIngredientObject = [](CGameWindow& window, qe::CSceneObject& object) {
            return window.GetProgressSystem().IsIngredientObject(object);
        };
        pot.markIngredientTaken = [](CGameWindow& window, qe::CSceneObject& object) {
            window.GetProgressSystem().GetIngredients().MarkTaken(object);
        };
        pot.takeIngredient = [](CGameWindow& window, qe::CSceneObject& object) {
            return window.GetProgressSystem().TakeIngredient(object);
        };
        pot.hasCookableRecipe = [](CGameWindow& window) {
            return !window.GetProgressSystem().GetFirstCookableRecipe().IsEmpty();
        };
        return pot;
    }();
    return links;
}

// ---- take

CTakeCommand::CTakeCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 1)
        return;
    const char* name = arguments.GetText(0);
    qe::CSceneObject* object = FindTakenObject(scene, name);
    if (!object)
    {
        mw::core::ShowMessageFormat("Error", "Object not found '%s'.", name);
        return;
    }
    SetHidden(*object, true);

    const SWorldCommandLinks& links = WorldCommandLinks();
    if (links.isIngredientObject && links.isIngredientObject(*window, *object))
    {
        if (links.markIngredientTaken)
            links.markIngredientTaken(*window, *object);
        const bool potUnlocked = links.isPotUnlocked && links.isPotUnlocked(*window);
        if (potUnlocked && links.takeIngredient && links.takeIngredient(*window, *object))
        {
            if (links.flyIntoPot)
                links.flyIntoPot(*window, *object);
            PlayHudSound("boiler_boulk");
            return;
        }
        if (potUnlocked && links.showPotNews)
            links.showPotNews(*window);
        if (links.hasCookableRecipe && links.hasCookableRecipe(*window))
            window->GetHud().GetDescriptionLine().SetText(kCookableRecipeString);
    }

    // A full inventory reports and takes nothing: the object stays where the
    // player can take it again once a cell is free.
    if (!window->GetHud().GetInventory().AddItem(*object, true))
        SetHidden(*object, false);
}

// ---- remove

CRemoveCommand::CRemoveCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene, void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    SetFinished();
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (!window || arguments.GetCount() != 1)
        return;
    const char* name = arguments.GetText(0);
    const std::string_view text(name);
    qe::CSceneObject* object = nullptr;
    if (const size_t slash = text.find('/'); slash != std::string_view::npos)
    {
        qe::CQuest* quest = scene ? scene->GetQuest() : nullptr;
        qe::CScene* owner = quest ? quest->FindScene(CFixedString88(text.substr(0, slash))) : nullptr;
        object = owner ? owner->FindObject(CFixedString88(text.substr(slash + 1))) : nullptr;
    }
    else
    {
        object = FindObject(name);
    }
    if (!object || !window->GetHud().GetInventory().RemoveItem(*object))
        mw::core::ShowMessageFormat("Warning", "Remove command failed. Object '%s' is not in inventory.", name);
    window->GetHud().GetMap().AddProgress(1);
}

// ---- open_scene, close_miniscene, complete_level

COpenSceneCommand::COpenSceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                     void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    if (CGameWindow* window = CommandGameWindow(gameWindow))
    {
        const CFixedString88 id(arguments.GetTextByKey("scene"));
        window->GetSceneViewManager().OpenSceneByName(id, !arguments.GetBoolByKey("instantly"));
    }
    SetFinished();
}

CCloseMinisceneCommand::CCloseMinisceneCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                               void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->GetSceneViewManager().CloseMinisceneByName(CFixedString88(arguments.GetText(0)));
    SetFinished();
}

CCompleteLevelCommand::CCompleteLevelCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                             void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    (void)arguments;
    if (CGameWindow* window = CommandGameWindow(gameWindow))
        window->RequestLevelComplete();
    SetFinished();
}

// ---- skip_minigame, unlock_guide_chapter

CCloseMinigameCommand::CCloseMinigameCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                             void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (const SWorldCommandLinks& links = WorldCommandLinks(); window && links.skipMinigame)
        links.skipMinigame(*window, CFixedString88(arguments.GetText(0)));
    SetFinished();
}

CUnlockGuideCommand::CUnlockGuideCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                         void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    CGameWindow* window = CommandGameWindow(gameWindow);
    if (window && arguments.GetCount() == 1)
        window->SetGuideChapters(mw::core::ReadLeadingInt32(arguments.GetText(0)));
    SetFinished();
}

// ---- play_after_video

CPlayAfterVideoCommand::CPlayAfterVideoCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                               void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    const uint32_t count = arguments.GetCount();
    if ((count == 1 || count == 2) && scene)
        m_Object = scene->FindObject(arguments.GetValue(0));
    if (!m_Object)
    {
        SetFinished();
        return;
    }
    m_Video = scene->GetVideoObject(arguments.GetValue(1));
}

void CPlayAfterVideoCommand::Update()
{
    if (IsFinished())
        return;
    const uint32_t time = m_Video ? m_Video->GetTime() : 0;
    if (time > m_LastTime && time < (m_Video ? m_Video->GetDuration() : 0))
    {
        m_LastTime = time;
        return;
    }
    StartObject(*m_Object);
    SetFinished();
}

// ---- play_random_clip

CRandomPlayCommand::CRandomPlayCommand(const qe::scripts::CArgumentList& arguments, qe::CScene* scene,
                                       void* gameWindow)
    : CCommandBase(scene, gameWindow)
{
    if (arguments.GetCount() != 2)
    {
        SetFinished();
        return;
    }
    m_RemainingMs = mw::core::ReadLeadingInt32(arguments.GetText(1));
    const char* name = arguments.GetText(0);
    qe::CGroupObject* group = scene ? scene->GetGroupObject(CFixedString88(name)) : nullptr;
    if (!group)
    {
        mw::core::ShowMessageFormat("Error", "Object not found '%s'.", name);
        SetFinished();
        return;
    }
    const auto& children = group->GetChildren();
    if (children.empty())
    {
        SetFinished();
        return;
    }
    const size_t chosen = size_t(std::rand()) % children.size();
    for (size_t i = 0; i < children.size(); ++i)
        if (i != chosen)
            SetHidden(*children[i], true);
    qe::CSceneObject& child = *children[chosen];
    SetHidden(child, false);
    if (child.GetKind() == qe::KindClip)
    {
        auto& clip = static_cast<qe::CClipObject&>(child);
        clip.Play();
        if (m_RemainingMs == -1)
            m_RemainingMs = clip.GetDuration();
    }
    else if (child.GetKind() == qe::KindVideo)
    {
        auto& video = static_cast<qe::CVideoObject&>(child);
        video.Restart();
        if (m_RemainingMs == -1)
            m_RemainingMs = int32_t(video.GetDuration());
    }
    if (m_RemainingMs == 0)
        SetFinished();
}

void CRandomPlayCommand::Update()
{
    if (IsFinished())
        return;
    if (m_RemainingMs <= 0)
    {
        SetFinished();
        return;
    }
    const int64_t left = int64_t(m_RemainingMs) - qe::scripts::GetCommandTimeManager().GetLastDelta();
    m_RemainingMs = left < std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::min() : int32_t(left);
}

} // namespace game
