/*
 * Builds a quest from its binary record, runs its scripts and saves or restores its state. Build
 * makes the scenes first and the scripts after them, then the placeholders, adding up the state
 * size on the way. Update starts the scripts on its first call unless StartScripts has already
 * run. SaveState, LoadState and CheckState walk the same sequence of scene count, guid and state
 * per scene, then scripts, so a change to one must be made in all three and in the size sum.
 */
#include "qe/Quest.h"

#include <cstring>

#include "core/TimeManager.h"
#include "qe/QuestImage.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/QuestScripts.h"
#include "qe/scripts/ScriptDatabase.h"

namespace qe
{

CQuest::CQuest() : m_ClockGroup(mw::core::CTimeManager::GetInstance().CreateGroup("", nullptr)) {}

// The scripts go first: they unregister from the scenes they were built for.
CQuest::~CQuest()
{
    // The body runs before the members are destroyed, so the scenes still exist here.
    delete m_Scripts;
}

void CQuest::Build(const uint8_t* record, mw::gui::CBaseWindow* gameWindow, CSavableState* savable)
{
    std::memcpy(static_cast<void*>(&m_Id), record, sizeof(m_Id));
    const uint32_t count = ReadU32(record + field::kQuestSceneCount);
    m_Scenes.clear();
    m_Scenes.reserve(count);
    const uint8_t* scene = record + kQuestRecordBytes;
    // Four bytes for the scene count and eight for each guid: 3 scenes take 28 bytes before their
    // own states are added.
    m_StateSize = 4 + 8 * size_t(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto built = std::make_unique<CScene>();
        built->Build(scene, this);
        m_StateSize += built->GetStateSize();
        m_Scenes.push_back(std::move(built));
        // Scene records vary in length, so the stored size leads to the next one.
        scene += ReadU32(scene + field::kSceneRecordSize);
    }
    // Scripts: the script image's record of this quest id, if it has one.
    delete m_Scripts;
    m_Scripts = scripts::CScriptDatabase::GetInstance().CreateQuestScripts(*this, gameWindow).release();
    m_ScriptsStarted = false;
    if (m_Scripts)
        m_StateSize += m_Scripts->GetStateSize();
    m_Savable = savable;
    CScene* home = GetPlaceholderScene();
    // A quest without scenes passes null here, which the placeholders accept.
    m_Placeholders = std::make_unique<CPlaceholderObjects>(home ? home : GetScene(0));
}

CScene* CQuest::FindScene(const mw::core::CFixedString& id) const
{
    for (const auto& scene : m_Scenes)
    {
        if (scene->GetId().Equals(id))
            return scene.get();
    }
    return nullptr;
}

CScene* CQuest::FindSceneByGuid(uint64_t guid) const
{
    for (const auto& scene : m_Scenes)
    {
        if (scene->GetGuid() == guid)
            return scene.get();
    }
    return nullptr;
}

CSceneObject* CQuest::FindObjectByPath(const mw::core::CFixedString& path) const
{
    // For "hall/lamp" the slash is at 4, giving scene "hall" and an object id of 9 - 4 - 1 = 4
    // characters, "lamp". A second slash stays in the object id.
    const int slash = path.Find(1, "/", 0);
    if (slash < 0)
        return nullptr;
    const char* text = static_cast<const char*>(path.RawChars());
    mw::core::CFixedString88 sceneId;
    sceneId.AssignN(text, size_t(slash));
    const CScene* scene = FindScene(sceneId);
    if (!scene)
        return nullptr;
    mw::core::CFixedString88 objectId;
    objectId.AssignN(text + slash + 1, path.Length() - size_t(slash) - 1);
    return scene->FindObject(objectId);
}

CScene* CQuest::GetPlaceholderScene() const
{
    for (const auto& scene : m_Scenes)
    {
        if (scene->HasFlag(SceneFlagPlaceholder))
            return scene.get();
    }
    return nullptr;
}

bool CQuest::IsScriptRunning() const
{
    return m_Scripts && m_Scripts->IsTreeRunning();
}

void CQuest::OnScriptsIdle()
{
    if (m_Savable)
        m_Savable->Serialize();
}

void CQuest::StartScripts()
{
    if (m_Scripts)
        m_Scripts->StartScripts();
    // Set even without scripts, so that Update does not come back here each frame.
    m_ScriptsStarted = true;
}

void CQuest::Update()
{
    if (!m_ScriptsStarted)
        StartScripts();
    if (m_Scripts)
        m_Scripts->Update();
}

void CQuest::SetOverlayVisible(bool visible)
{
    for (const auto& scene : m_Scenes)
        scene->SetOverlayVisible(visible);
}

bool CQuest::SaveState(CStateWriter& writer)
{
    writer.WriteUInt(uint32_t(m_Scenes.size()));
    for (const auto& scene : m_Scenes)
    {
        writer.WriteInt64(scene->GetGuid());
        scene->SaveState(writer);
    }
    if (m_Scripts)
        m_Scripts->SaveState(writer);
    return !writer.Failed();
}

bool CQuest::LoadState(const uint8_t* data, size_t size)
{
    // A state that does not fit is refused before anything of the quest changes.
    CStateReader check(data, size);
    if (!CheckState(check))
        return false;
    // The check used up its own reader, so loading starts again from the first byte.
    CStateReader reader(data, size);
    // The count and the guids were compared in CheckState; here they are read just to move past
    // them.
    reader.ReadUInt();
    for (const auto& scene : m_Scenes)
    {
        reader.ReadInt64();
        if (!scene->LoadState(reader))
            return false;
    }
    if (m_Scripts && !m_Scripts->LoadState(reader))
        return false;
    return !reader.Failed();
}

bool CQuest::CheckState(CStateReader& reader) const
{
    if (reader.ReadUInt() != m_Scenes.size() || reader.Failed())
        return false;
    for (const auto& scene : m_Scenes)
    {
        if (reader.ReadInt64() != scene->GetGuid() || reader.Failed() || !scene->CheckState(reader))
            return false;
    }
    return !m_Scripts || m_Scripts->CheckState(reader);
}

} // namespace qe
