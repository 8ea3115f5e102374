// Scenes: the click walk front to back with fall-through, depth order after
// a re-sort, visit counts, and what a scene without scripts answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qe/Scene.h"
#include "tests/qe/QuestCompare.h"
#include "tests/qe/QuestFixtures.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

// Lists the corners in order around the outline. Square(50, 50, 100) covers 50 to 150 on both
// axes.
std::vector<PointDesc> Square(float x, float y, float size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

TEST(Scene, ClicksGoFrontToBackAndFallThroughWhatNobodyTakes)
{
    qe::CQuestDatabase database;
    QuestObjectDesc hidden = AreaDesc("hidden", "h", Square(0, 0, 100));
    hidden.Flags = qe::StateHidden;
    auto quest = BuildQuest(database, {SceneOf("s", {AreaDesc("front", "a", Square(0, 0, 100)), hidden,
                                                     AreaDesc("elsewhere", "e", Square(500, 500, 10)),
                                                     AreaDesc("back", "b", Square(50, 50, 100))})});
    ASSERT_TRUE(quest);
    qe::CScene& scene = *quest->GetScene(0);
    struct Case
    {
        int x, y;
        // The id that takes the click, or "" for none.
        std::string taker;
        // The ids offered, in order, up to and including the taker. Point (75, 75) lies in
        // "front", "hidden" and "back", and the hidden object is offered too. Point (120, 120)
        // lies only in "back", and "elsewhere" is not reached by these clicks.
        std::vector<std::string> offered;
    } cases[] = {
        {75, 75, "", {"front", "hidden", "back"}},
        {75, 75, "hidden", {"front", "hidden"}},
        {75, 75, "back", {"front", "hidden", "back"}},
        {120, 120, "", {"back"}},
        {300, 300, "", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> offered;
        const bool taken = scene.OfferClick(c.x, c.y, [&](qe::CSceneObject& object) {
            offered.push_back(IdText(object.GetId()));
            // Returning true takes the click and ends the walk, so with "hidden" as taker "back"
            // is not offered. An empty taker matches no id, and the click falls through to the
            // end.
            return offered.back() == c.taker;
        });
        EXPECT_EQ(taken, !c.taker.empty()) << c.x << "," << c.y << " " << c.taker;
        EXPECT_EQ(offered, c.offered) << c.x << "," << c.y << " " << c.taker;
    }
    // Without scripts nothing takes a click or a hover.
    EXPECT_FALSE(scene.OnClick(75, 75, CFixedString88()));
    EXPECT_FALSE(scene.UpdateHover(75, 75, CFixedString88("key")));
    // The pointer is passed in and may be overwritten. It starts out set, so the check below shows
    // that the answer 0 leaves it untouched.
    qe::CSceneObject* hover = scene.GetObjects()[0].get();
    EXPECT_EQ(scene.GetHoverTarget(hover), 0);
    EXPECT_EQ(hover, scene.GetObjects()[0].get());
    EXPECT_EQ(scene.GetHoverScene(), nullptr);
    EXPECT_FALSE(scene.OnOverlayClick(75, 75));
}

TEST(Scene, EqualDepthsStandInDescendingGuidOrderAfterAResort)
{
    qe::CQuestDatabase database;
    // Guids "1" = 2, "2" = 3, "3" = 4 and "+" = 63.
    auto quest = BuildQuest(database, {SceneOf("s", {AreaDesc("two", "1", {}), AreaDesc("three", "2", {}),
                                                     AreaDesc("sixty-three", "+", {}), AreaDesc("four", "3", {})})});
    ASSERT_TRUE(quest);
    qe::CScene& scene = *quest->GetScene(0);
    auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& object : scene.GetObjects())
            ids.push_back(IdText(object->GetId()));
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"two", "three", "sixty-three", "four"}));
    for (const auto& object : scene.GetObjects())
        object->SetDepth(5.0f);
    // Near 5 neighbouring float values lie about 5e-7 apart, so adding 1e-8 rounds back to 5 and
    // the depths stay equal. The guid still decides the place of "three".
    scene.GetObjects()[1]->SetDepth(5.0f + 1e-8f);
    scene.Update();
    EXPECT_EQ(order(), (std::vector<std::string>{"two", "three", "sixty-three", "four"})) << "no re-sort unless set";
    scene.SetResort(true);
    scene.Update();
    EXPECT_EQ(order(), (std::vector<std::string>{"sixty-three", "four", "three", "two"}));
    // The larger depth moves "two" from last to first. SetResort isn't called again, so the
    // setting outlasts the Update that used it.
    scene.FindObject(CFixedString88("two"))->SetDepth(6.0f);
    scene.Update();
    EXPECT_EQ(order().front(), "two");
}

TEST(Scene, VisitsCountUpToTwo)
{
    qe::CQuestDatabase database;
    auto quest = BuildQuest(database, {SceneOf("s", {})});
    ASSERT_TRUE(quest);
    qe::CScene& scene = *quest->GetScene(0);
    // The third visit leaves the count at 2: it tells a first visit from a later one but not how
    // many there were.
    for (uint32_t expected : {1u, 2u, 2u})
    {
        scene.OnEnter();
        scene.OnLeave(true);
        EXPECT_EQ(scene.GetVisitCount(), expected);
    }
}

} // namespace
