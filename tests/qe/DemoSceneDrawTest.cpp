// The demo's world drawn: "properties/quest.xml" and the cache the quest
// cache tool makes of it build the same quests, and every scene of Level1
// and Progress is drawn through a scene view on a 1920x1080 screen. The
// pictures are written as PNG files below the build folder
// (tests/qe/demo_scenes/) for a person to look at; the test checks that each
// scene drew something and that the clips and videos it shows are there.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "anim/ClipLibrary.h"
#include "anim/ParticleLibrary.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "core/Matrix3.h"
#include "qe/ClipObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/graphics/RendererFixture.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/graphics/VideoFixtures.h"
#include "tests/qe/QuestCompare.h"
#include "tests/support/TempDir.h"

namespace
{

using namespace mw::test;
using mw::core::CFixedString88;

const std::filesystem::path kData = std::filesystem::path(MW_SOURCE_DIR) / "data";

// Writes 0xAARRGGBB pixels as an opaque RGB PNG.
bool WritePng(const std::filesystem::path& path, const std::vector<uint32_t>& pixels, unsigned width, unsigned height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < size_t(width) * height; ++i)
    {
        rgb[3 * i] = uint8_t(pixels[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels[i]);
    }
    return png_image_write_to_file(&image, path.string().c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Every image object of the scene, children included, whose surface is missing.
void CollectMissingSurfaces(const qe::CSceneObject& object, std::vector<std::string>& out)
{
    if (object.GetKind() == qe::KindImage && !static_cast<const qe::CImageObject&>(object).GetSurface())
        out.push_back(IdText(object.GetId()));
    if (object.GetKind() == qe::KindClip)
    {
        auto& clip = const_cast<qe::CClipObject&>(static_cast<const qe::CClipObject&>(object));
        if (clip.GetClip().GetObjects().empty())
            out.push_back(IdText(object.GetId()) + " (clip)");
    }
    if (object.GetKind() == qe::KindGroup)
        for (const auto& child : static_cast<const qe::CGroupObject&>(object).GetChildren())
            CollectMissingSurfaces(*child, out);
}

TEST(DemoScenes, XmlAndItsCacheBuildTheSameWorld)
{
    CTempDir dir;
    const std::filesystem::path cache = dir.Path() / "properties" / "quest.bindump";
    std::filesystem::create_directories(cache.parent_path());
    const std::string tool = std::string(MW_BUILD_DIR) + "/tools/questcache/mwquestcache";
    ASSERT_EQ(std::system((tool + " " + (kData / "properties/quest.xml").string() + " " + cache.parent_path().string() +
                           " >/dev/null").c_str()),
              0);
    qe::CQuestDatabase fromCache;
    {
        CWorkingDir cwd(dir.Path());
        fromCache.Load();
    }
    qe::CQuestDatabase fromXml;
    {
        CWorkingDir cwd(kData);
        CLogCapture log;
        fromXml.Load();
        EXPECT_FALSE(log.Contains("Error")) << log.Text();
    }
    ASSERT_EQ(fromCache.GetImageSize(), fromXml.GetImageSize());
    EXPECT_EQ(std::memcmp(fromCache.GetImage(), fromXml.GetImage(), fromXml.GetImageSize()), 0);
    for (const char* id : {"Level1", "Progress"})
    {
        auto a = fromCache.CreateQuest(CFixedString88(id), nullptr, nullptr);
        auto b = fromXml.CreateQuest(CFixedString88(id), nullptr, nullptr);
        ASSERT_TRUE(a && b) << id;
        ExpectSameQuest(*a, *b);
    }
}

TEST(DemoScenes, EverySceneDrawsThroughASceneView)
{
    CWorkingDir cwd(kData);
    CRendererWindow window(1920, 1080, 1920, 1080);
    ASSERT_TRUE(window.Ready());
    CManualVideoTime time;
    mw::core::CResourceRegistry& surfaces = mw::core::CResourceRegistry::GetInstance();
    ASSERT_TRUE(surfaces.Load());
    mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    ASSERT_TRUE(mw::misc::anim::CParticleLibrary::GetInstance().Load());
    ASSERT_TRUE(mw::misc::anim::CClipLibrary::GetInstance().Load());
    qe::CQuestDatabase database;
    database.Load();
    const std::filesystem::path out = std::filesystem::path(MW_BUILD_DIR) / "tests" / "qe" / "demo_scenes";
    std::filesystem::create_directories(out);
    for (const char* id : {"Level1", "Progress"})
    {
        auto quest = database.CreateQuest(CFixedString88(id), nullptr, nullptr);
        ASSERT_TRUE(quest) << id;
        for (size_t s = 0; s < quest->GetSceneCount(); ++s)
        {
            qe::CScene& scene = *quest->GetScene(s);
            const std::string name = std::string(id) + "_" + IdText(scene.GetId());
            std::vector<std::string> missing;
            for (const auto& object : scene.GetObjects())
                CollectMissingSurfaces(*object, missing);
            EXPECT_TRUE(missing.empty()) << name << ": " << ::testing::PrintToString(missing);
            // Main scenes fill the screen in the work-area fit; a miniscene is
            // shown at its own size in the middle of the screen, as over a main scene.
            qe::CSceneView view;
            const bool mini = scene.HasFlag(qe::SceneFlagMiniscene);
            view.SetViewSize(mini ? scene.GetWidth() : 1920, mini ? scene.GetHeight() : 1080);
            view.SetFitMode(qe::CSceneView::FitWorkArea);
            view.SetScene(&scene);
            const mw::core::CMatrix3 placement = mw::core::MakeTranslationMatrix(
                float(1920 - view.GetViewWidth()) / 2.0f, float(1080 - view.GetViewHeight()) / 2.0f);
            mw::graphics::CRenderer& renderer = window.Renderer();
            // A few frames, so that clips and videos move on from their first.
            std::vector<uint32_t> pixels;
            for (int frame = 0; frame < 3; ++frame)
            {
                time.Step(40);
                view.Update();
                ASSERT_TRUE(renderer.BeginFrame());
                renderer.PushTransform();
                renderer.MultiplyTransform(placement);
                view.Draw(renderer);
                renderer.PopTransform();
                if (frame == 2)
                    pixels = window.ReadPixels();
                renderer.EndFrame();
            }
            view.SetScene(nullptr);
            ASSERT_EQ(pixels.size(), size_t(1920) * 1080) << name;
            size_t lit = 0;
            for (uint32_t p : pixels)
                lit += (p & 0xFFFFFF) != 0;
            // The Progress quest's start scene holds nothing to draw.
            const size_t shown = size_t(view.GetViewWidth()) * size_t(view.GetViewHeight());
            if (scene.GetObjectCount() > 0)
            {
                EXPECT_GT(lit, shown / 2) << name << " is mostly black";
            }
            EXPECT_TRUE(WritePng(out / (name + ".png"), pixels, 1920, 1080)) << name;
        }
    }
}

} // namespace
