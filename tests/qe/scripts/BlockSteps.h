#pragma once

// Tables of steps run against a CBlockWorld: what is done (a click, frames,
// a scene event), whether a click was taken, the state bytes expected after
// it, the events the test commands logged during it and the running-tree
// count after it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/qe/scripts/BlockWorld.h"

namespace mw::test
{

struct SStep
{
    std::string Note;
    // True when a click was taken (anything else answers true).
    std::function<bool(CBlockWorld&)> Act;
    bool Taken = true;
    // Block guid text and the state byte it must hold after the step.
    std::vector<std::pair<const char*, int>> States;
    std::vector<std::string> Logged;
    int Running = 0;
};

inline std::function<bool(CBlockWorld&)> ClickOn(const char* scene, const char* area, const char* item = "")
{
    return [=](CBlockWorld& w) { return w.Click(scene, area, item); };
}
inline std::function<bool(CBlockWorld&)> Frame(int count = 1)
{
    return [=](CBlockWorld& w) {
        w.Frames(count);
        return true;
    };
}
inline std::function<bool(CBlockWorld&)> Start()
{
    return [](CBlockWorld& w) {
        w.Quest().StartScripts();
        return true;
    };
}
inline std::function<bool(CBlockWorld&)> Enter(const char* scene)
{
    return [=](CBlockWorld& w) {
        w.Scene(scene)->OnEnter();
        return true;
    };
}
inline std::function<bool(CBlockWorld&)> Leave(const char* scene)
{
    return [=](CBlockWorld& w) {
        w.Scene(scene)->OnLeave(false);
        return true;
    };
}

inline void RunSteps(CBlockWorld& world, const std::vector<SStep>& steps)
{
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.Note);
        Events().clear();
        EXPECT_EQ(step.Act(world), step.Taken);
        for (const auto& [guid, state] : step.States)
        {
            ASSERT_NE(world.Find(guid), nullptr) << guid;
            EXPECT_EQ(int(world.State(guid)), state) << guid;
        }
        EXPECT_EQ(Events(), step.Logged);
        EXPECT_EQ(world.Running(), step.Running);
    }
}

} // namespace mw::test
