#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FixedString.h"
#include "qe/Placeholders.h"

namespace mw::core
{
class CClockGroup;
}

namespace mw::gui
{
class CBaseWindow;
}

namespace qe
{

namespace scripts
{
class CQuestScripts;
}

class CSavableState;
class CScene;
class CStateReader;
class CStateWriter;

// One level of the game: its scenes with their objects, its scripts, the
// placeholders its typed lookups hand out, its own clock group (image
// animations run on it) and the savable state it tells when its last
// running command tree has finished. Built by CQuestDatabase::CreateQuest;
// the caller owns it. Main thread only.
class CQuest
{
public:
    CQuest();
    ~CQuest();
    CQuest(const CQuest&) = delete;
    CQuest& operator=(const CQuest&) = delete;

    // From a quest record of a validated image: id, scenes, scripts, state
    // size, savable state and placeholders. gameWindow is handed to the scripts.
    void Build(const uint8_t* record, mw::gui::CBaseWindow* gameWindow, CSavableState* savable);

    const mw::core::CFixedString88& GetId() const { return m_Id; }
    size_t GetSceneCount() const { return m_Scenes.size(); }
    CScene* GetScene(size_t index) const { return index < m_Scenes.size() ? m_Scenes[index].get() : nullptr; }
    // The first scene of that id, or null.
    CScene* FindScene(const mw::core::CFixedString& id) const;
    CScene* FindSceneByGuid(uint64_t guid) const;
    // "scene/object": the top-level object of that id in that scene (the
    // text is split at its first "/"); null without a "/", without such a
    // scene or such an object.
    CSceneObject* FindObjectByPath(const mw::core::CFixedString& path) const;
    // The first scene with the placeholder flag, or null.
    CScene* GetPlaceholderScene() const;
    // Always made; they stand in the placeholder scene, or the first scene
    // when no scene has the flag.
    const CPlaceholderObjects* GetPlaceholders() const { return m_Placeholders.get(); }
    mw::core::CClockGroup* GetClockGroup() const { return m_ClockGroup; }

    // The scripts (owned; null when the script data has none for this quest).
    scripts::CQuestScripts* GetScripts() const { return m_Scripts; }
    CSavableState* GetSavableState() const { return m_Savable; }
    // True while a command tree of the scripts runs.
    bool IsScriptRunning() const;
    // The scripts' count of running trees dropped to 0: the savable state serialises.
    void OnScriptsIdle();
    // The blocks refresh their availability; called after the quest is built or restored.
    void StartScripts();
    // The scripts' step of a frame (the objects are updated by the views).
    void Update();
    // Shows or hides every scene's block-name overlay.
    void SetOverlayVisible(bool visible);

    // The exact byte count of SaveState, fixed when the quest is built.
    size_t GetStateSize() const { return m_StateSize; }
    // Appends the quest's state; false when the writer had no room, in which
    // case the writer is marked failed and the save must be dropped.
    bool SaveState(CStateWriter& writer);
    // Restores a state saved by a quest of the same data. A state whose
    // counts or guids differ, or whose bytes end early, is refused whole
    // (false) and the quest stays as it was.
    bool LoadState(const uint8_t* data, size_t size);

private:
    // Whether LoadState would succeed on the reader's bytes; reads, changes nothing.
    bool CheckState(CStateReader& reader) const;

    mw::core::CFixedString88 m_Id;
    std::vector<std::unique_ptr<CScene>> m_Scenes;
    scripts::CQuestScripts* m_Scripts = nullptr;
    // Not owned.
    CSavableState* m_Savable = nullptr;
    size_t m_StateSize = 0;
    std::unique_ptr<CPlaceholderObjects> m_Placeholders;
    // Owned by the time manager, like every clock group.
    mw::core::CClockGroup* m_ClockGroup = nullptr;
    bool m_ScriptsStarted = false;
};

} // namespace qe
