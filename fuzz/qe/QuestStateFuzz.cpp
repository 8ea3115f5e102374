// The state reader: a quest loading a made-up saved state. A refused state
// leaves the quest as it was; an accepted one saves again at its size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "fuzz/qe/QuestFuzzSupport.h"
#include "qe/QuestCompiler.h"

namespace
{

// Two scenes: areas, a group with a nested group, an image, a clip and a video.
const char kWorld[] = R"(<?xml version="1.0" encoding="utf-8"?>
<quests><Structure><quest id="Q">
  <scene id="hall" guid="H" flags="1" size="1920 1080" work_area="0 0 1920 1080"/>
  <group><scene id="mini" guid="M" flags="2" size="800 600" work_area="0 0 800 600"/></group>
</quest></Structure>
<scene_content guid="H"><objects>
  <area id="door" guid="D"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/></area>
  <group id="key" guid="K"><image id="key_img" guid="KI"/><group id="inner" guid="KG"><area id="a" guid="KA"/></group></group>
  <clip id="lamp" guid="L" clip_id="none"/>
  <video id="river" guid="R" video_id="videos/none.ogv" animation_flags="3"/>
</objects></scene_content>
<scene_content guid="M"><objects><area id="m1" guid="M1"/><image id="m2" guid="M2"/></objects></scene_content>
</quests>)";

std::vector<uint8_t> Save(qe::CQuest& quest)
{
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    if (!quest.SaveState(writer))
        std::abort();
    return std::vector<uint8_t>(writer.GetData(), writer.GetData() + writer.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qe::CQuestDatabase database;
    static std::unique_ptr<qe::CQuest> quest;
    if (!quest)
    {
        mw::core::CSettings document;
        document.LoadXmlFromMemory(kWorld, std::strlen(kWorld));
        const std::vector<uint8_t> image = qe::CompileQuestXml(document);
        database.LoadImage(image.data(), image.size());
        quest = database.CreateQuest(mw::core::CFixedString88("Q"), nullptr, nullptr);
        if (!quest)
            std::abort();
    }
    const std::vector<uint8_t> before = Save(*quest);
    if (!quest->LoadState(data, size))
    {
        if (Save(*quest) != before)
            std::abort(); // a refused state changes nothing
        return 0;
    }
    if (Save(*quest).size() != quest->GetStateSize())
        std::abort();
    return 0;
}
