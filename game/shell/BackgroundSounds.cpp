/*
 * Turns level entries and the shown scenes into playing sounds. LoadLevel builds the entry list
 * and ends in ApplyScenes, which scene, miniscene and volume changes also call to start, re-level
 * or silence each enabled entry. Update then handles time: it counts down waiting entries and
 * restarts finished ones through StartSound. The entries are the shared state: active with a
 * handle means started, active without one means waiting, inactive means Update leaves it alone.
 * Load only fills the restore list, so it must run before the LoadLevel that is to use it.
 */
#include "game/shell/BackgroundSounds.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/shell/AttributeReaders.h"
#include "gui/XmlValues.h"
#include "qe/Quest.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "sound/AudioManager.h"

namespace game
{
namespace
{

constexpr const char* kFileName = "background_sounds.xml";

// Countdowns are computed in 64 bits and saturate here, so extreme delays cannot wrap round:
// 3000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

void ReadVolume(const mw::core::CSettingsGroup& element, float& out)
{
    out = 0.0f;
    if (!ReadFloatAttribute(element, "vol", out))
    {
        // A failed read counts as 0 whatever it left in out. For a miniscene record, 0 lies below
        // kMuteVolume and so silences the entry.
        out = 0.0f;
        mw::core::CLog::GetInstance().Print("game", 2, "%s: vol=\"%s\" is not a number; it reads as 0", kFileName,
                                            mw::gui::GetValueText(element, "vol").c_str());
    }
}

} // namespace

CBackgroundSounds::CBackgroundSounds(mw::sound::CAudioManager* audio) : m_Audio(audio) {}

CBackgroundSounds::~CBackgroundSounds()
{
    StopAll();
}

mw::sound::CAudioManager& CBackgroundSounds::Audio() const
{
    return m_Audio ? *m_Audio : mw::sound::CAudioManager::GetInstance();
}

// ---- loading

void CBackgroundSounds::LoadLevel(const char* path, qe::CQuest& level, qe::CQuest* progress, qe::CScene& scene)
{
    // Old sounds stop before the file is read, so they end even if reading fails.
    StopAll();
    mw::core::CSettings document;
    if (!document.LoadXml(path))
        mw::core::CLog::GetInstance().Print("game", 2, "%s could not be read", path);
    LoadLevel(document, level, progress, scene);
}

void CBackgroundSounds::LoadLevel(const mw::core::CSettingsGroup& document, qe::CQuest& level, qe::CQuest* progress,
                                  qe::CScene& scene)
{
    StopAll();
    const mw::core::CSettingsGroup* own = FindLevelElement(document, level);
    const mw::core::CSettingsGroup* brewing = progress ? FindLevelElement(document, *progress) : nullptr;
    // Without a brewing level only the level itself has to be found. With one, both must be, and a
    // missing one leaves the entry list empty.
    if (!own || (progress && !brewing))
    {
        const qe::CQuest& missing = own ? *progress : level;
        mw::core::ShowMessageFormat("Error", "Can't find level '%s' in background_sounds.xml", missing.GetId().c_str());
        return;
    }
    // The order matters: Enable and Disable act on the first entry with an id, so a brewing entry
    // takes precedence over a level entry of the same id. Brewing entries also use up the 255
    // places first.
    if (brewing)
        AddEntries(*brewing, true);
    AddEntries(*own, false);

    // Must be set before the restore list is applied, because Enable goes through ApplyScenes,
    // which does nothing without a scene.
    m_Scene = &scene;
    // Saved flags override play_from_start. Pairs whose id this level lacks have no effect, since
    // the false result is ignored.
    for (const auto& [id, enabled] : m_RestoreList)
    {
        if (enabled)
            Enable(id);
        else
            Disable(id);
    }
    ApplyScenes();
}

void CBackgroundSounds::AddEntries(const mw::core::CSettingsGroup& level, bool fromProgress)
{
    for (const auto& element : level.GetChildren())
    {
        // The saved section has room for 255 entries: the rest never play.
        if (m_Entries.size() >= kMaxEntries)
        {
            mw::core::ShowMessageFormat("Error",
                                        "More than %zu sounds in background_sounds.xml for level '%s' and the "
                                        "brewing level; '%s' and the sounds after it are left out",
                                        kMaxEntries, mw::gui::GetValueText(level, "id").c_str(),
                                        mw::gui::GetValueText(*element, "id").c_str());
            return;
        }
        SEntry entry;
        entry.id.Assign(mw::gui::GetValueText(*element, "id").c_str());
        entry.id.UpdateHash();
        ReadNumberOrZero(*element, "start_delay", entry.startDelay, kFileName);
        ReadNumberOrZero(*element, "min_delay", entry.minDelay, kFileName);
        ReadNumberOrZero(*element, "max_delay", entry.maxDelay, kFileName);
        entry.enabled = mw::gui::GetValueText(*element, "play_from_start") == "true";
        entry.fromProgress = fromProgress;
        for (const auto& record : element->GetChildren())
        {
            SSceneVolume scene;
            scene.sceneId.Assign(mw::gui::GetValueText(*record, "id").c_str());
            ReadVolume(*record, scene.volume);
            entry.scenes.push_back(scene);
        }
        m_Entries.push_back(std::move(entry));
    }
}

// ---- the shown scenes

void CBackgroundSounds::SetScene(qe::CScene& scene)
{
    // Setting the same scene again returns early and so keeps an open miniscene.
    if (m_Scene == &scene)
        return;
    m_Scene = &scene;
    m_Miniscene = nullptr;
    // A sound listed by both the old and the new scene plays on and only changes its volume; one
    // that only the old scene listed stops.
    ApplyScenes();
}

void CBackgroundSounds::SetMiniscene(qe::CScene& scene)
{
    m_Miniscene = &scene;
    ApplyScenes();
}

void CBackgroundSounds::ClearMiniscene()
{
    m_Miniscene = nullptr;
    ApplyScenes();
}

void CBackgroundSounds::SetVolumeFactor(float factor)
{
    m_VolumeFactor = factor;
    ApplyScenes();
}

const CBackgroundSounds::SSceneVolume* CBackgroundSounds::FindScene(const SEntry& entry, const qe::CScene* scene)
{
    if (!scene)
        return nullptr;
    for (const SSceneVolume& record : entry.scenes)
        if (record.sceneId.Equals(scene->GetId()))
            return &record;
    return nullptr;
}

// Returns whether the scene lists the entry. An inactive entry starts now or begins its start
// delay, and a playing one gets the scene's volume. A waiting one is left alone, so repeated calls
// do not reset its countdown.
bool CBackgroundSounds::ActivateForScene(SEntry& entry, const qe::CScene* scene)
{
    const SSceneVolume* record = FindScene(entry, scene);
    if (!record)
        return false;
    // The manager takes percent: a record of 0.5 with a factor of 0.8 gives 0.4, passed on as 40.
    const float volume = record->volume * FactorOf(entry);
    if (!entry.active)
    {
        entry.active = true;
        entry.handle = 0;
        entry.countdown = entry.startDelay;
        if (entry.startDelay <= 0)
            StartSound(entry, volume);
    }
    else if (entry.handle)
    {
        Audio().SetSoundVolume(entry.handle, volume * 100.0f, 0.0f, 0.0f);
    }
    return true;
}

// Plays the entry once, or endlessly when it loops. If Play returns 0, the entry stays active
// without a handle and its countdown of -1 makes the next Update try again.
void CBackgroundSounds::StartSound(SEntry& entry, float volume)
{
    entry.countdown = -1;
    if (volume < 0.0f)
    {
        volume = 0.0f;
        // Update knows no scene, so the volume is looked up at the moment of the start. Records
        // are tried in file order and either shown scene may match; with no match the volume stays
        // 0.
        for (const SSceneVolume& record : entry.scenes)
            if ((m_Scene && record.sceneId.Equals(m_Scene->GetId())) ||
                (m_Miniscene && record.sceneId.Equals(m_Miniscene->GetId())))
            {
                volume = record.volume * FactorOf(entry);
                break;
            }
    }
    entry.handle = Audio().Play(entry.id, mw::sound::kKeepF, volume * 100.0f, mw::sound::kKeep,
                                entry.IsLooping() ? -1 : 1);
}

void CBackgroundSounds::Silence(SEntry& entry)
{
    if (entry.handle)
        Audio().StopSound(entry.handle, 0.0f);
    entry.handle = 0;
    // Being inactive, the entry goes through its start delay again when it is next activated.
    entry.active = false;
}

void CBackgroundSounds::ApplyScenes()
{
    if (!m_Scene)
        return;
    for (SEntry& entry : m_Entries)
    {
        // Disabled entries are not touched here, which is why Disable has to silence its entry
        // itself.
        if (!entry.enabled)
            continue;
        const bool main = ActivateForScene(entry, m_Scene);
        bool mini = false;
        bool mute = false;
        if (m_Miniscene)
        {
            // Runs after the main scene, so when both list a playing sound the miniscene's volume
            // is the one that stays.
            mini = ActivateForScene(entry, m_Miniscene);
            const SSceneVolume* record = FindScene(entry, m_Miniscene);
            // Only a record can mute. With 0.8 in the main scene, a miniscene record of 0 silences
            // the sound, while a miniscene without a record lets it play on at 0.8.
            mute = record && record->volume < kMuteVolume;
        }
        if ((!main && !mini) || mute)
            Silence(entry);
    }
}

void CBackgroundSounds::Refresh(bool silence)
{
    if (!silence)
    {
        ApplyScenes();
        return;
    }
    if (!m_Scene)
        return;
    // What activating and stopping at once would leave, without starting
    // sounds only to stop them in the same frame.
    for (SEntry& entry : m_Entries)
        if (entry.enabled && (FindScene(entry, m_Scene) || FindScene(entry, m_Miniscene)))
            Silence(entry);
}

bool CBackgroundSounds::Enable(const mw::core::CFixedString& id)
{
    for (SEntry& entry : m_Entries)
        if (entry.id.Equals(id))
        {
            entry.enabled = true;
            // Goes over all entries, but those already playing merely have their volume set again.
            ApplyScenes();
            return true;
        }
    return false;
}

bool CBackgroundSounds::Disable(const mw::core::CFixedString& id)
{
    for (SEntry& entry : m_Entries)
        if (entry.id.Equals(id))
        {
            entry.enabled = false;
            if (entry.active)
                Silence(entry);
            return true;
        }
    return false;
}

void CBackgroundSounds::StopAll()
{
    for (SEntry& entry : m_Entries)
        Silence(entry);
    m_Entries.clear();
}

// ---- per frame

void CBackgroundSounds::Update(int32_t ms)
{
    CMemberCalls::Record("BackgroundSounds.Update");
    for (SEntry& entry : m_Entries)
    {
        if (!entry.active)
            continue;
        if (entry.handle)
        {
            // Looping sounds are never checked for having ended; only Silence ends them.
            if (entry.IsLooping() || Audio().IsPlaying(entry.handle))
                continue;
            entry.handle = 0;
            int64_t pause = entry.minDelay;
            // The maximum itself is not reached: delays of 3000 and 8000 give 3000 to 7999. Equal
            // delays skip this step, as the remainder by 0 is undefined.
            if (entry.maxDelay != entry.minDelay)
                pause += int64_t(std::rand()) % (int64_t(entry.maxDelay) - entry.minDelay);
            entry.countdown = ClampToInt32(pause);
        }
        else
        {
            // With 16 ms frames a countdown of 40 goes 24, 8, -8 and the sound starts in the third
            // frame.
            entry.countdown = ClampToInt32(int64_t(entry.countdown) - ms);
        }
        if (entry.countdown <= 0)
            StartSound(entry, -1.0f);
    }
}

// ---- saved state

void CBackgroundSounds::Save(qe::CStateWriter& writer)
{
    // A full section is 4 + 255 * 100 = 25504 bytes, which is kSaveSize.
    const size_t count = std::min(m_Entries.size(), kMaxEntries);
    writer.WriteInt(int32_t(count));
    for (size_t i = 0; i < count; ++i)
    {
        writer.WriteString(m_Entries[i].id);
        writer.WriteBool(m_Entries[i].enabled);
    }
}

bool CBackgroundSounds::Load(qe::CStateReader& reader)
{
    auto& log = mw::core::CLog::GetInstance();
    const int32_t count = reader.ReadInt();
    // Checked before the vector is sized, since a negative count would turn into a huge size.
    if (reader.Failed() || count < 0 || count > int32_t(kMaxEntries))
    {
        log.Print("game", 3, "the background sounds' saved count %d is not 0 to %zu", count, kMaxEntries);
        return false;
    }
    // Read into a local list that replaces the restore list only once every entry has passed, so a
    // damaged section changes nothing.
    std::vector<std::pair<mw::core::CFixedString88, bool>> restored(static_cast<size_t>(count));
    for (size_t i = 0; i < restored.size(); ++i)
    {
        const bool named = qe::ReadNameRecord(reader, restored[i].first);
        const uint32_t flag = reader.ReadUInt();
        if (!named || reader.Failed() || flag > 1)
        {
            log.Print("game", 3, "the background sounds' saved entry %zu is not sound", i);
            return false;
        }
        restored[i].first.UpdateHash();
        restored[i].second = flag != 0;
    }
    m_RestoreList = std::move(restored);
    return true;
}

} // namespace game
