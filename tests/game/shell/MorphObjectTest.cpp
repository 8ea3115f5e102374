/*
 * Plays morph objects, which cross-fade between two images of a scene, in a small scripted world
 * and checks how they look as time passes. A test builds a world from the block written by Morph,
 * takes the list from the world's host and drives it with updates of chosen milliseconds, reading
 * back the fader state, the countdown and the alpha of both images. A wait runs down first, then a
 * fade runs, then the next wait is set. Random waits come from the particle systems' shared
 * sequence, so a test that predicts them must seed it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/ParticleSystem.h"
#include "game/shell/MorphObjectList.h"
#include "qe/ImageObject.h"
#include "tests/game/shell/CustomBlockWorld.h"

namespace game::test
{
namespace
{

using mw::misc::anim::CParticleSystem;

// A morph object of s_a between its two images, with the keys given.
SceneScripts Morph(const mw::test::Arguments& times)
{
    mw::test::Arguments keys = times;
    keys.insert(keys.end(), {{"first_obj_id", "look1"}, {"second_obj_id", "look2"}, {"area", "spot"}});
    // The "found" mark is what the list test reads back through Events once block M is complete.
    return {{"SA", MinigameBlock("M", "morph_object", keys) + MarkWhenDone("M", "found")}};
}

int Alpha(const qe::CImageObject* image)
{
    return image->GetColor().a;
}

// The particle systems' sequence, worked out here on its own.
struct SSequence
{
    uint32_t seed;
    uint32_t Next()
    {
        // The product wraps at 2^32 and bits 16 to 30 are the draw, so a draw lies between 0 and
        // 32767. From seed 7 the state becomes 117649 and the first draw is 1.
        seed *= 16807u;
        return (seed >> 16) & 0x7FFF;
    }
};

TEST(MorphObject, CrossFadesAfterTheFirstWaitAndAgainAfterEachLaterOne)
{
    CCustomBlockWorld world(Morph({{"first_time", "100"}, {"min_time", "200"}, {"max_time", "200"},
                                   {"fade_time", "100"}, {"colour", "red"}}));
    CMorphObjectList& list = world.Host().Morphs;
    ASSERT_EQ(list.GetCount(), 1u);
    const CMorphObject& morph = list.GetObject(0);
    EXPECT_EQ(morph.GetFirstImage(), world.Scene("s_a")->GetImageObject(mw::core::CFixedString88("look1")));
    EXPECT_EQ(morph.GetArea(), world.Scene("s_a")->GetAreaObject(mw::core::CFixedString88("spot")));
    // The second image is hidden at once.
    EXPECT_EQ(Alpha(morph.GetFirstImage()), 255);
    EXPECT_EQ(Alpha(morph.GetSecondImage()), 0);
    EXPECT_EQ(morph.GetCountdown(), 100);

    // 50 ms of a 100 ms fade is 127 units.
    const struct
    {
        // The update that uses up the wait only starts the fade; the images change from the next
        // one on. Two steps of 127 make 254, one short of 255, so this fade needs a third update
        // to end. The countdown stands still during a fade, and an overshoot of -10 is not carried
        // over: the next wait is 200, not 190.
        int32_t ms;
        CFader::EState state;
        int first, second;
        int32_t countdown;
        bool morphed;
    } steps[] = {
        {50, CFader::Shown, 255, 0, 50, false},
        {50, CFader::FadingOut, 255, 0, 0, true},
        {50, CFader::FadingOut, 128, 127, 0, true},
        {50, CFader::FadingOut, 1, 254, 0, true},
        // The fade ends with each image wholly hidden or shown; min_time = max_time.
        {50, CFader::Hidden, 0, 255, 200, true},
        {150, CFader::Hidden, 0, 255, 50, true},
        {60, CFader::FadingIn, 0, 255, -10, true},
        {50, CFader::FadingIn, 127, 128, -10, true},
        {50, CFader::FadingIn, 254, 1, -10, true},
        {50, CFader::Shown, 255, 0, 200, true},
    };
    int n = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(++n));
        list.Update(s.ms);
        EXPECT_EQ(morph.GetFader().GetState(), s.state);
        EXPECT_EQ(Alpha(morph.GetFirstImage()), s.first);
        EXPECT_EQ(Alpha(morph.GetSecondImage()), s.second);
        EXPECT_EQ(morph.GetCountdown(), s.countdown);
        EXPECT_EQ(morph.IsMorphed(), s.morphed);
    }
    // The other colour components stay.
    const mw::graphics::CColor color = morph.GetSecondImage()->GetColor();
    EXPECT_EQ(color.r + color.g + color.b, 3 * 255);
}

TEST(MorphObject, LaterWaitsDrawFromTheParticleSystemsSequence)
{
    const struct
    {
        const char* what;
        const char* min;
        const char* max;
        // The wait for a draw r.
        int32_t (*wait)(uint32_t r);
    } cases[] = {
        {"min 100, max 1100", "100", "1100", [](uint32_t r) { return int32_t(100 + r % 1000); }},
        {"min equal to max", "300", "300", [](uint32_t) { return int32_t(300); }},
        // The difference taken as an unsigned number exceeds every draw.
        {"min above max", "500", "100", [](uint32_t r) { return int32_t(500 + r); }},
        {"no digits read as 0", "x", "7ms", [](uint32_t r) { return int32_t(r % 7); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCustomBlockWorld world(Morph({{"first_time", "0"}, {"min_time", c.min}, {"max_time", c.max},
                                       {"fade_time", "50"}}));
        CMorphObjectList& list = world.Host().Morphs;
        const CMorphObject& morph = list.GetObject(0);
        // Seeding comes after the world is built, so nothing drawn during the building can shift
        // the sequence.
        CParticleSystem::SeedRandom(7);
        SSequence expected{7};
        // Equal limits take no draw at all, so for them the shared state must not move.
        const bool draws = std::string(c.min) != c.max;
        // first_time 0: the first update on top starts the cross-fade, the next one ends it.
        list.Update(16);
        EXPECT_EQ(morph.GetFader().GetState(), CFader::FadingOut);
        list.Update(50);
        EXPECT_EQ(morph.GetFader().GetState(), CFader::Hidden);
        // The first draw from seed 7 is 1, which makes the waits 101, 300, 501 and 1 ms in the
        // order of the cases.
        EXPECT_EQ(morph.GetCountdown(), c.wait(draws ? expected.Next() : 0));
        // A particle drawing in between moves the shared sequence on.
        CParticleSystem::Random();
        if (draws)
            expected.Next();
        // Passing exactly the remaining wait brings the countdown to 0, which is enough to start
        // the fade back.
        list.Update(morph.GetCountdown());
        list.Update(50);
        EXPECT_EQ(morph.GetFader().GetState(), CFader::Shown);
        // This is the third number of the sequence, 9477, so the waits are 577, 300, 9977 and 6
        // ms.
        EXPECT_EQ(morph.GetCountdown(), c.wait(draws ? expected.Next() : 0));
        // Where the object draws, the state has moved three times; otherwise only the single
        // Random call above has moved it.
        EXPECT_EQ(CParticleSystem::GetRandomState(), draws ? expected.seed : 7u * 16807u);
    }
}

TEST(MorphObjectList, AdvancesOnlyTheScenesOnTopAndCountsFoundOnesThere)
{
    CCustomBlockWorld world(Morph({{"first_time", "0"}, {"min_time", "1000"}, {"max_time", "1000"},
                                   {"fade_time", "100"}}));
    CTestHost& host = world.Host();
    CMorphObjectList& list = host.Morphs;
    const CMorphObject& morph = list.GetObject(0);
    list.Update(16);
    list.Update(50);
    ASSERT_EQ(Alpha(morph.GetFirstImage()), 128);

    // A miniscene covers s_a: the cross-fade stands still midway.
    host.Top = world.Scene("ms_c");
    list.Update(50);
    list.Update(50);
    EXPECT_EQ(morph.GetFader().GetState(), CFader::FadingOut);
    EXPECT_EQ(Alpha(morph.GetFirstImage()), 128);
    EXPECT_EQ(Alpha(morph.GetSecondImage()), 127);

    // The scene's script completes the block while s_a is covered: it is counted only once s_a is on top.
    const_cast<CMorphObject&>(morph).Complete();
    world.Frames();
    EXPECT_EQ(Events(), std::vector<std::string>{"found"});
    list.Update(50);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(host.Map.GetMorphsFound(), 0);
    host.Top = world.Scene("s_a");
    // The update that finds s_a on top both counts the morph on the map and takes it off the list.
    list.Update(50);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(host.Map.GetMorphsFound(), 1);

    // Without a game window nothing moves.
    CCustomBlockWorld second(Morph({{"first_time", "0"}, {"fade_time", "100"}}));
    // With first_time 0 a working list would start the fade in its first update, so Shown proves
    // that it stood still.
    second.Host().Morphs.SetGameWindow(nullptr);
    second.Host().Morphs.Update(16);
    EXPECT_EQ(second.Host().Morphs.GetObject(0).GetFader().GetState(), CFader::Shown);
}

TEST(MorphObject, FadeOfNoTimeSwapsTheImagesAtOnce)
{
    // No fade_time key is given, so the update that ends a wait also swaps the images and sets the
    // next wait of 40.
    CCustomBlockWorld world(Morph({{"first_time", "10"}, {"min_time", "40"}, {"max_time", "40"}}));
    CMorphObjectList& list = world.Host().Morphs;
    const CMorphObject& morph = list.GetObject(0);
    const struct
    {
        int32_t ms;
        int first, second;
        int32_t countdown;
    } steps[] = {{10, 0, 255, 40}, {20, 0, 255, 20}, {20, 255, 0, 40}};
    for (const auto& s : steps)
    {
        list.Update(s.ms);
        EXPECT_EQ(Alpha(morph.GetFirstImage()), s.first);
        EXPECT_EQ(Alpha(morph.GetSecondImage()), s.second);
        EXPECT_EQ(morph.GetCountdown(), s.countdown);
    }
}

TEST(MorphObject, AMissingImageIsReportedAndThePlaceholderTakesItsPlace)
{
    mw::test::CLogCapture log;
    CCustomBlockWorld world({{"SA", MinigameBlock("M", "morph_object",
                                                  {{"first_obj_id", "gone"}, {"second_obj_id", "spot"}})}});
    // The id 'spot' does exist in s_a, but as an area, so looking it up as an image fails just as
    // 'gone' does. Both lookups yield the same placeholder, and without an area key there is no
    // area.
    const CMorphObject& morph = world.Host().Morphs.GetObject(0);
    EXPECT_TRUE(log.Contains("Id: 'gone'  Type: 'Image'  Scene: 's_a'"));
    EXPECT_TRUE(log.Contains("Id: 'spot'  Type: 'Image'  Scene: 's_a'"));
    ASSERT_NE(morph.GetFirstImage(), nullptr);
    EXPECT_EQ(morph.GetFirstImage(), morph.GetSecondImage());
    EXPECT_EQ(morph.GetArea(), nullptr);
    // It morphs the placeholder without harm.
    world.Host().Morphs.Update(16);
    world.Host().Morphs.Update(16);
}

} // namespace
} // namespace game::test
