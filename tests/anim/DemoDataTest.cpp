// The demo's clip and particle descriptions load, use every object kind,
// repeat mode, sound point and emitter shape, and name only surfaces, fonts,
// sounds, particle descriptions and clips that the demo declares.

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "core/DeclarationRegistry.h"
#include "graphics/ResourceRegistry.h"
#include "sound/SoundRegistry.h"
#include "tests/graphics/TextureFixtures.h"

using namespace mw::misc::anim;

namespace
{

// Walks the group tree depth first and puts the ids of all levels into one flat set, so how deeply
// a font is nested does not matter to the lookups below. Repeated ids collapse into one entry.
void CollectFonts(const mw::core::CDeclarationGroup& group, std::set<std::string>& out)
{
    for (const auto& font : group.GetDeclarations())
        out.insert(static_cast<const char*>(font.GetId()->RawChars()));
    for (const auto& child : group.GetGroups())
        CollectFonts(child, out);
}

TEST(DemoData, ClipsAndParticlesLoadAndNameOnlyDeclaredResources)
{
    // The declaration files are named by relative paths such as properties/fonts.xml, so the
    // working directory has to be the data folder before the first load.
    mw::test::CWorkingDir cwd(std::filesystem::path(MW_SOURCE_DIR) / "data");
    // Created ahead of the loads, so that the lines they log can still be searched afterwards.
    mw::test::CLogCapture log;

    CParticleLibrary& particles = CParticleLibrary::GetInstance();
    ASSERT_TRUE(particles.Load());
    CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    // An empty library would let the per-entry checks in the loops below pass without running
    // once.
    ASSERT_GT(particles.GetCount(), 0u);
    ASSERT_GT(clips.GetCount(), 0u);
    EXPECT_FALSE(log.Contains("is longer than")) << log.Text();
    EXPECT_FALSE(log.Contains("malformed")) << log.Text();
    EXPECT_FALSE(log.Contains("ClipsLoader")) << log.Text();

    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    auto isSurface = [&](const TemplateName& name) { return surfaces.FindSurface(name.Get()) != nullptr; };
    mw::core::CDeclarationRegistry declarations;
    declarations.Load("properties/fonts.xml", nullptr);
    std::set<std::string> fonts;
    CollectFonts(declarations, fonts);
    mw::sound::CSoundRegistry soundRegistry;
    ASSERT_TRUE(soundRegistry.Load());
    std::set<std::string> sounds;
    for (uint32_t i = 0; i < soundRegistry.GetCount(); ++i)
    {
        mw::sound::SSoundDeclaration declaration;
        // An index that yields no declaration is skipped, so its sounds count as undeclared.
        if (soundRegistry.GetDeclaration(i, declaration))
            sounds.insert(declaration.m_Id.c_str());
    }

    std::set<int32_t> shapes;
    std::set<uint32_t> outlineShapes;
    for (uint32_t i = 0; i < particles.GetCount(); ++i)
    {
        const ParticleDescription& d = *particles.GetDescription(i);
        EXPECT_TRUE(isSurface(d.TexId)) << d.Name.c_str() << " uses " << d.TexId.c_str();
        EXPECT_GT(d.MaxLifeParticles, 0) << d.Name.c_str();
        EXPECT_GE(d.LifeTimeMin, 1.0f) << d.Name.c_str();
        // Types other than rectangle and ellipse are folded into -1. A description of type 7, for
        // example, is recorded as -1, and the set comparison after the loop then needs at least
        // one description of each of the three groups.
        shapes.insert(d.EmitterType == EmitterRectangle || d.EmitterType == EmitterEllipse ? d.EmitterType : -1);
        // Here the type goes in unfolded, and the size check below wants exactly two distinct
        // types that emit on their outline.
        if (d.Flags & kParticleEmitOnOutline)
            outlineShapes.insert(uint32_t(d.EmitterType));
    }
    EXPECT_EQ(shapes, (std::set<int32_t>{-1, EmitterRectangle, EmitterEllipse}));
    EXPECT_EQ(outlineShapes.size(), 2u);

    std::set<uint32_t> kinds, repeats, directions;
    bool timedSound = false, continuousSound = false, keypointName = false, userFlags = false;
    for (uint32_t i = 0; i < clips.GetCount(); ++i)
    {
        const ClipDirectoryEntry& entry = *clips.GetEntry(i);
        const ClipTemplate& clip = *clips.FindClip(entry.Name.Get());
        ForEachObject(clip, [&](const ObjectTemplate& o) {
            // Gives failures a clip/object path, since one expectation runs for many objects.
            const std::string where = std::string(clip.Name.c_str()) + "/" + o.Name.c_str();
            kinds.insert(o.Type);
            repeats.insert(o.Repeat);
            directions.insert(o.Direction);
            switch (o.Type)
            {
            case ObjectImage: EXPECT_TRUE(isSurface(o.Image().Surface)) << where; break;
            case ObjectClip: EXPECT_NE(clips.FindClip(o.ClipView().Clip.Get()), nullptr) << where; break;
            case ObjectParticle:
                EXPECT_NE(particles.FindParticle(o.Particle().Particle.Get()), nullptr) << where;
                break;
            case ObjectText:
                EXPECT_TRUE(fonts.count(o.Text().Font.c_str())) << where;
                // The background is optional, so an empty name passes and a given one must be a
                // declared surface. The font on the line above has no such exception.
                EXPECT_TRUE(o.Text().Background.Get().IsEmpty() || isSurface(o.Text().Background)) << where;
                break;
            default: break;
            }
            for (unsigned k = 0; k < o.SoundPointCount; ++k)
            {
                // Each sound point must name a declared sound. The conditional after it selects
                // one of the two flags as the target of the assignment, so a point at
                // kContinuousTime sets continuousSound and one at another time sets timedSound.
                EXPECT_TRUE(sounds.count(o.SoundPoints()[k].Name.c_str())) << where;
                (o.SoundPoints()[k].Time == kContinuousTime ? continuousSound : timedSound) = true;
            }
            keypointName = keypointName || o.KeypointNameCount > 0;
            for (unsigned k = 0; k < o.KeypointCount; ++k)
                userFlags = userFlags || o.Keypoints()[k].UserFlags != 0;
        });
    }
    // The sets are compared for equality, so a value outside the list fails just as a missing one
    // does.
    EXPECT_EQ(kinds, (std::set<uint32_t>{ObjectPath, ObjectImage, ObjectParticle, ObjectClip, ObjectText}));
    EXPECT_EQ(repeats, (std::set<uint32_t>{RepeatOnce, RepeatLoop, RepeatPingPong}));
    EXPECT_EQ(directions, (std::set<uint32_t>{DirectionForward, DirectionBackward}));
    EXPECT_TRUE(timedSound && continuousSound && keypointName && userFlags);
    // The particle library is a process-wide instance, so it is emptied to keep the demo's
    // descriptions out of tests that run later in the same process.
    particles.Clear();
}

} // namespace
