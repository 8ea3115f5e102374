#pragma once

// Pieces of quest.xml text for the tests that build a small world of scenes
// joined by passages: a 50x50 area object, a passage (scene block) on an
// object, and a scene's content of objects and scripts.

#include <string>

#include "tests/qe/scripts/ScriptedQuest.h"

namespace mw::test::passage_world
{

// An area object "id" (guid "O" + id) at (x, 0).
inline std::string Area(const char* id, int x)
{
    return mw::test::AreaXml(id, std::string("O") + id, x, 0, 50, 50);
}

inline std::string Passage(const char* guid, const char* object, const char* scene,
                                       const std::string& inner = "")
{
    return std::string("<scene_block guid=\"") + guid + "\" id=\"" + guid + "\" object=\"" + object + "\" scene=\"" +
           scene + "\">" + inner + "</scene_block>";
}

inline std::string Content(const char* guid, const std::string& objects, const std::string& scripts)
{
    return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
           "</scripts></scene_content>";
}

} // namespace mw::test::passage_world
