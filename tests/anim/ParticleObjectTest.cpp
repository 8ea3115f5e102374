#include "anim/ParticleObject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ClipFrame.h"
#include "anim/ClipLibrary.h"
#include "tests/anim/AnimFixtures.h"
#include "tests/anim/ClipFixtures.h"
#include "tests/anim/ParticleFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/support/TempDir.h"

using mw::misc::anim::CClipLibrary;
using mw::misc::anim::CClipObject;
using mw::misc::anim::CParticleLibrary;
using mw::misc::anim::CParticleObject;
using mw::misc::anim::ObjectTemplate;
using mw::test::NamedParticle;
using mw::test::ObjectDesc;
using mw::test::ParticleDesc;

namespace
{

struct NoPaths : CClipObject::LoadPathHelper
{
    mw::misc::anim::CPathObject* FindPath(const mw::core::CFixedString&) override { return nullptr; }
};

// Particle objects made from templates of a clip cache, on a particle library
// and frame time of the test's own.
class ParticleObjects : public testing::Test
{
protected:
    ParticleObjects() : m_Cwd(m_Dir.Path())
    {
        // 50 per second over a 100 x 60 emitter, lives long enough to count every particle.
        ParticleDesc steady = NamedParticle("steady", 50, 0x800, 100000);
        steady.EmitterSize[0] = 100;
        steady.EmitterSize[1] = 60;
        ParticleDesc tiny = NamedParticle("tiny", 10, 0x800);
        tiny.EmitterSize[0] = 20;
        tiny.EmitterSize[1] = 10;
        m_Dir.Write("properties/particle.xml", mw::test::XmlParticles({steady, tiny}));
        EXPECT_TRUE(CParticleLibrary::GetInstance().Load());
    }
    ~ParticleObjects() override { CParticleLibrary::GetInstance().Clear(); }

    // The template of a particle object in a clip of its own, loaded through the clip library.
    const ObjectTemplate& Template(const ObjectDesc& desc)
    {
        mw::test::ClipDesc clip = mw::test::NamedClip("holder");
        clip.Objects = {desc};
        m_Dir.Write("properties/clips.bindump", [&] {
            const std::vector<uint8_t> image = mw::test::WriteClipCache({clip});
            return std::string(image.begin(), image.end());
        }());
        EXPECT_TRUE(m_Clips.Load());
        mw::core::CFixedString88 name("holder");
        return *m_Clips.FindClip(name)->FirstObject();
    }
    static ObjectDesc EmitterDesc(const char* description, int32_t preRun, bool attached, bool scale)
    {
        ObjectDesc desc;
        desc.Type = 3;
        desc.Id = "emitter";
        desc.Resource = description;
        desc.PreRun = preRun;
        desc.Attached = attached;
        desc.Scale = scale;
        desc.X = 200;
        desc.Y = 100;
        // The quad of the emitter's own size (or of 50 units where it is smaller).
        const float w = std::string(description) == "steady" ? 100.0f : 50.0f;
        const float h = std::string(description) == "steady" ? 60.0f : 50.0f;
        const float quad[8] = {-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2};
        std::copy(quad, quad + 8, desc.Quad);
        return desc;
    }
    std::unique_ptr<CParticleObject> Make(const ObjectDesc& desc)
    {
        auto object = std::make_unique<CParticleObject>();
        NoPaths paths;
        object->LoadFromTemplate(Template(desc), paths);
        return object;
    }
    // As a clip starts its objects, then frames of 100 ms.
    static void Start(CParticleObject& object)
    {
        object.SetTime(0, true, mw::misc::anim::CClipFrame::Identity());
        object.Play();
    }
    void Frame(CParticleObject& object)
    {
        m_Time.Advance(100);
        object.Advance();
        object.Update(mw::misc::anim::CClipFrame::Identity());
    }

    mw::test::CTempDir m_Dir;
    mw::test::CWorkingDir m_Cwd;
    mw::test::CManualClipTime m_Time;
    CClipLibrary m_Clips;
};

TEST_F(ParticleObjects, TemplateGivesDescriptionPreRunAttachmentAndPlacement)
{
    auto attached = Make(EmitterDesc("steady", 300, true, false));
    EXPECT_STREQ(attached->GetResourceName(), "steady");
    EXPECT_STREQ(attached->GetTypeName(), "particle");
    EXPECT_EQ(attached->GetPreRun(), 300);
    EXPECT_TRUE(attached->IsAttached());
    EXPECT_FALSE(attached->HasScaleFlag());
    EXPECT_FLOAT_EQ(attached->GetSystem().GetEmitterPosition().x, 200);
    attached->SetRotation(0.5f);
    EXPECT_FLOAT_EQ(attached->GetSystem().GetRotation(), 0.5f);
    Start(*attached);
    EXPECT_EQ(attached->GetSystem().GetParticleCount(), 15u); // 300 ms at 50 per second

    // A detached emitter stays at the description's position and is not turned.
    auto detached = Make(EmitterDesc("steady", 0, false, true));
    EXPECT_FALSE(detached->IsAttached());
    EXPECT_FLOAT_EQ(detached->GetSystem().GetEmitterPosition().x, 0);
    detached->SetPosition({400, 50});
    EXPECT_FLOAT_EQ(detached->GetPosition().x, 400);
    EXPECT_FLOAT_EQ(detached->GetSystem().GetEmitterPosition().x, 0);
    detached->SetRotation(0.5f);
    EXPECT_FLOAT_EQ(detached->GetSystem().GetRotation(), 0);

    // A copy runs the same system on its own clock.
    std::unique_ptr<CClipObject> copy = attached->Clone();
    auto& copied = static_cast<CParticleObject&>(*copy);
    EXPECT_EQ(copied.GetSystem().GetParticleCount(), 15u);
    EXPECT_NE(copied.GetSystem().GetClock(), attached->GetSystem().GetClock());
}

TEST_F(ParticleObjects, QuadScalesTheEmitterOrItsDrawing)
{
    const struct
    {
        const char* name;
        const char* description;
        bool attached;
        bool scale;
        float quadW, quadH;
        float emitterW, emitterH;
        float emission;
        float drawX, drawY;
    } cases[] = {
        // Twice the template: twice the width and height at four times the rate.
        {"emitter scaled", "steady", true, false, 200, 120, 200, 120, 200, 1, 1},
        {"detached emitter scaled", "steady", false, false, 200, 120, 200, 120, 200, 1, 1},
        {"drawing scaled", "steady", true, true, 200, 120, 200, 120, 50, 2, 2},
        {"detached drawing scaled", "steady", false, true, 200, 120, 100, 60, 50, 1, 1},
        // Templates under 50 units count as 50.
        {"small template", "tiny", true, false, 100, 100, 40, 20, 40, 1, 1},
    };
    for (const auto& c : cases)
    {
        auto object = Make(EmitterDesc(c.description, 0, c.attached, c.scale));
        const mw::core::CPointF quad[4] = {
            {-c.quadW / 2, -c.quadH / 2}, {c.quadW / 2, -c.quadH / 2}, {c.quadW / 2, c.quadH / 2}, {-c.quadW / 2, c.quadH / 2}};
        object->SetQuad(quad);
        const auto& system = object->GetSystem();
        EXPECT_FLOAT_EQ(system.GetEmitterSize().x, c.emitterW) << c.name;
        EXPECT_FLOAT_EQ(system.GetEmitterSize().y, c.emitterH) << c.name;
        EXPECT_FLOAT_EQ(system.GetEmission(), c.emission) << c.name;
        EXPECT_FLOAT_EQ(system.GetScale().x, c.drawX) << c.name;
        EXPECT_FLOAT_EQ(system.GetScale().y, c.drawY) << c.name;
        mw::core::CPointF back[4];
        object->GetQuad(back);
        EXPECT_FLOAT_EQ(back[2].x - back[0].x, c.quadW) << c.name;
        EXPECT_FLOAT_EQ(back[2].y - back[0].y, c.quadH) << c.name;
        object->ResetQuad();
        EXPECT_FLOAT_EQ(object->GetScale().x, 1) << c.name;
    }
}

TEST_F(ParticleObjects, KeypointUserFlagsStartRestartAndStopTheEmitter)
{
    // Pre-run 200 ms gives 10 particles, each frame of 100 ms 5 more.
    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, uint32_t>> keypoints; // time, user flags
        std::vector<unsigned> counts;                         // after Play, then after each frame
    } cases[] = {
        {"runs", {{0, 0}, {1000, 0}}, {10, 15, 20, 25, 30, 35, 40}},
        // Stopped and cleared at 400; a restart needs a running emitter, so 500 does nothing.
        {"stops", {{0, 0}, {400, 4}, {500, 2}, {1000, 0}}, {10, 15, 20, 25, 0, 0, 0}},
        // Restarted with the pre-run at 300.
        {"restarts", {{0, 0}, {300, 2}, {1000, 0}}, {10, 15, 20, 10, 15, 20, 25}},
        // A start flag anywhere makes the emitter wait for it; then it starts with the pre-run.
        {"waits for start", {{0, 0}, {300, 1}, {1000, 0}}, {0, 0, 0, 10, 15, 20, 25}},
        {"stops and starts again", {{0, 0}, {200, 4}, {400, 1}, {1000, 0}}, {0, 0, 0, 0, 10, 15, 20}},
    };
    for (const auto& c : cases)
    {
        ObjectDesc desc = EmitterDesc("steady", 200, true, false);
        for (const auto& [time, flags] : c.keypoints)
        {
            mw::test::KeyDesc k = mw::test::KeyAt(time, 200, 100);
            k.UserFlags = flags;
            std::copy(desc.Quad, desc.Quad + 8, k.Quad); // keypoints carry the quad, as clip files give it
            desc.Keypoints.push_back(k);
        }
        auto object = Make(desc);
        Start(*object);
        std::vector<unsigned> counts{object->GetSystem().GetParticleCount()};
        for (size_t i = 1; i < c.counts.size(); ++i)
        {
            Frame(*object);
            counts.push_back(object->GetSystem().GetParticleCount());
        }
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

TEST_F(ParticleObjects, UserFlagsOfAStoppedObjectResumeTheEmitter)
{
    ObjectDesc desc = EmitterDesc("steady", 0, true, false);
    desc.Keypoints = {mw::test::KeyAt(0), mw::test::KeyAt(500)};
    desc.Keypoints[1].UserFlags = 1;
    auto object = Make(desc);
    Start(*object);
    ASSERT_EQ(object->GetSystem().IsClockPaused(), 1); // waiting for its start flag
    object->Stop();
    object->SetUserFlags(0);
    EXPECT_EQ(object->GetSystem().IsClockPaused(), 0);
    EXPECT_EQ(object->GetUserFlags(), 0u);
}

} // namespace
