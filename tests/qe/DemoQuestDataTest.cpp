// The demo's world, data/properties/quest.xml: every name it uses (pictures,
// clips, videos, sounds, texts in both languages) is declared, guids are
// unique where the engine matches them, scripts name objects, items and
// scenes that exist, the engine builds the world the test reads, and the
// level can be played to its end (the static play of QuestScriptPlay.h, which
// small levels show finding levels that cannot be finished).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "core/Settings.h"
#include "graphics/ResourceRegistry.h"
#include "gui/XmlValues.h"
#include "qe/GroupObject.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/QuestXml.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "sound/SoundRegistry.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/QuestScriptPlay.h"

namespace
{

using namespace mw::test::quest_play;


// Collects the ids of one string table. A failed load is reported but does not stop the caller,
// since a function that returns a value cannot use ASSERT; the lookups that follow then fail as
// well.
std::set<std::string> StringIds(const char* path)
{
    mw::core::CSettings strings;
    EXPECT_TRUE(strings.LoadXml(path)) << path;
    std::set<std::string> ids;
    for (const CSettingsGroup* s : Children(strings.GetFirstChild()))
        ids.insert(Attr(*s, "id"));
    return ids;
}

// Every element below the node, at any depth.
void ForEachElement(const CSettingsGroup& node, const std::function<void(const CSettingsGroup&)>& visit)
{
    for (const CSettingsGroup* child : Children(node))
    {
        // A parent is visited before its children, and the starting node itself is not visited.
        visit(*child);
        ForEachElement(*child, visit);
    }
}

// Reads the demo's world afresh for each test. The quests hold pointers to settings nodes and
// m_Level points into m_Quests, so neither the document nor the vector may change after set-up.
class DemoQuestData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is relative to the data folder, which m_Cwd has made the working directory by
        // the time this runs.
        ASSERT_TRUE(m_Document.LoadXml("properties/quest.xml"));
        m_Quests = ReadWorld(m_Document);
        for (const Quest& q : m_Quests)
            if (q.Id == "Level1")
                m_Level = &q;
        // Tests use m_Level without a check; this stops them from starting when the world has no
        // Level1.
        ASSERT_NE(m_Level, nullptr);
    }

    // Gives null for an unknown id, so callers assert on the result before using it. The pointer
    // is into m_Quests.
    const Quest* FindQuest(const std::string& id) const
    {
        for (const Quest& q : m_Quests)
            if (q.Id == id)
                return &q;
        return nullptr;
    }

    // Resolves an object argument of an engine command the way the commands do:
    // "scene/rest" in another scene, "group.child" inside a group, else an id.
    const CSettingsGroup* FindObject(const Quest& quest, const std::string& scene, std::string text) const
    {
        // A scene named in the text replaces the one passed in, so callers with a full path may
        // pass an empty scene. "s_hall/key.__inv" is split into scene "s_hall", object "key" and
        // child "__inv".
        const Scene* s = quest.FindScene(scene);
        if (const size_t slash = text.find('/'); slash != std::string::npos)
        {
            s = quest.FindScene(text.substr(0, slash));
            text = text.substr(slash + 1);
        }
        if (!s)
            return nullptr;
        std::string child;
        // Searched after the scene part has been cut off, so a dot in a scene's name does not
        // count.
        if (const size_t dot = text.find('.'); dot != std::string::npos)
        {
            child = text.substr(dot + 1);
            text = text.substr(0, dot);
        }
        const auto it = s->TopLevel.find(text);
        if (it == s->TopLevel.end())
            return nullptr;
        if (child.empty())
            return it->second;
        // Only groups have children that can be addressed. An area's points, for one, give null.
        if (Name(*it->second) != "group")
            return nullptr;
        // Looks one level down; an object in a group within the group is not found.
        for (const CSettingsGroup* c : Children(*it->second))
            if (Attr(*c, "id") == child)
                return c;
        return nullptr;
    }

    // True when the path names an item: a top-level group of its scene with
    // a hidden "__inv" child.
    bool IsItem(const Quest& quest, const std::string& path) const
    {
        const size_t slash = path.find('/');
        // A bare name is no item path. Callers add the scene with ItemPath first.
        if (slash == std::string::npos)
            return false;
        const CSettingsGroup* group = FindObject(quest, "", path);
        const CSettingsGroup* inv = FindObject(quest, "", path + ".__inv");
        // The leading "0" makes a missing attribute read as 0 instead of throwing, and changes no
        // number: "2" becomes "02", still 2 in base ten. Bit 2 is the hidden flag.
        return group && Name(*group) == "group" && inv && (std::stoul("0" + Attr(*inv, "object_flags")) & 2);
    }

    // Declared first, so the working directory is set before any other member exists and put back
    // after they are gone. The document likewise comes before the quests that point into it.
    mw::test::CWorkingDir m_Cwd{std::filesystem::path(MW_SOURCE_DIR) / "data"};
    mw::core::CSettings m_Document;
    std::vector<Quest> m_Quests;
    const Quest* m_Level = nullptr;
};

TEST_F(DemoQuestData, EveryNameTheWorldUsesIsDeclared)
{
    mw::core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    mw::misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    mw::sound::CSoundRegistry soundRegistry;
    ASSERT_TRUE(soundRegistry.Load());
    // Ids are copied to a set because scripts are checked by name, while the registry is walked by
    // index.
    std::set<std::string> sounds;
    for (uint32_t i = 0; i < soundRegistry.GetCount(); ++i)
    {
        mw::sound::SSoundDeclaration declaration;
        if (soundRegistry.GetDeclaration(i, declaration))
            sounds.insert(declaration.m_Id.c_str());
    }
    const std::set<std::string> english = StringIds("properties/strings.xml");
    const std::set<std::string> german = StringIds("!langs/de/properties/strings.xml");
    // A text must exist in both languages; each one is checked on its own, so a failure tells
    // which table lacks it.
    auto isString = [&](const std::string& id, const std::string& where) {
        EXPECT_TRUE(english.count(id)) << where << ": string " << id;
        EXPECT_TRUE(german.count(id)) << where << ": string " << id << " (German)";
    };

    // Areas and groups are not in this set and so need no colour.
    const std::set<std::string> drawn = {"image", "clip", "video"};
    size_t pictures = 0, hints = 0;
    for (const Quest& quest : m_Quests)
        for (const Scene& scene : quest.Scenes)
        {
            // Must stop the test, because the node is dereferenced on the next line.
            ASSERT_NE(scene.Objects, nullptr) << scene.Id << " has no objects element";
            ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                const std::string name = Name(object), where = scene.Id + "/" + Attr(object, "id");
                // Points only outline an area and have no names or pictures to check.
                if (name == "point")
                    return;
                if (name == "image")
                {
                    ++pictures;
                    EXPECT_NE(surfaces.FindSurface(XmlName(Attr(object, "image_id").c_str())), nullptr) << where;
                }
                if (name == "clip")
                {
                    EXPECT_NE(clips.FindClip(XmlName(Attr(object, "clip_id").c_str())), nullptr) << where;
                }
                if (name == "video")
                {
                    // An opaque video names no alpha video.
                    for (const char* file : {"video_id", "alpha_video_id"})
                    {
                        // video_id is checked even when empty, so a video without one fails;
                        // alpha_video_id is checked only when given.
                        if (file == std::string("video_id") || !Attr(object, file).empty())
                        {
                            EXPECT_TRUE(std::filesystem::is_regular_file(Attr(object, file))) << where << " " << file;
                        }
                    }
                }
                // Without a colour an object draws with alpha 0.
                if (drawn.count(name))
                {
                    // rfind with position 0 looks at the start alone: "#ffffffff" gives 0, while
                    // an empty or other value gives npos and fails.
                    EXPECT_EQ(Attr(object, "color").rfind('#', 0), 0u) << where << " needs a colour";
                }
                if (const std::string hint = Attr(object, "hint"); !hint.empty())
                {
                    ++hints;
                    // The "$" marks a reference to a string table and is cut off before the
                    // lookup. The assert leaves only this visit; the walk goes on with the next
                    // object.
                    ASSERT_EQ(hint[0], '$') << where;
                    isString(hint.substr(1), where);
                }
            });
        }
    // Lower bounds, so the test cannot pass by walking an empty or misread world in which there
    // was nothing to check.
    EXPECT_GT(pictures, 15u);
    EXPECT_GT(hints, 10u);

    for (const Quest& quest : m_Quests)
        for (const Block& b : quest.Blocks)
        {
            // A block's commands are spread over three places: the main tree, the one for a wrong
            // item and one for each answered item. Pointers avoid copying the lists.
            std::vector<const std::vector<Leaf>*> trees = {&b.Tree, &b.Incorrect};
            for (const auto& response : b.Responses)
                trees.push_back(&response.second);
            for (const auto* tree : trees)
                for (const Leaf& leaf : *tree)
                {
                    if (leaf.Keyword == "play_sound")
                    {
                        // With two arguments the sound is the second; with any other number it is
                        // the first.
                        EXPECT_TRUE(sounds.count(leaf.Args.size() == 2 ? leaf.Arg(1) : leaf.Arg(0)))
                            << b.Id << ": sound " << leaf.Arg(0);
                    }
                    if (leaf.Keyword == "say")
                        isString(leaf.Arg(0), b.Id);
                }
            if (b.Arguments.count("description"))
                isString(b.Arguments.at("description"), b.Minigame);
        }
}

TEST_F(DemoQuestData, GuidsAreUniqueAndEveryInputNamesABlockOfItsQuest)
{
    for (const Quest& quest : m_Quests)
    {
        // Made anew for each quest, so guids need to be unique only within one quest, and those of
        // objects only within one scene.
        std::map<uint64_t, std::string> scenes, blocks;
        for (const Scene& scene : quest.Scenes)
        {
            // Guids are compared as parsed numbers, not as text, so two spellings of one number
            // count as a clash. emplace reports false when the key is taken.
            EXPECT_TRUE(scenes.emplace(qe::ParseGuidText(scene.Guid), scene.Id).second)
                << quest.Id << ": scene " << scene.Id;
            EXPECT_NE(scene.Content, nullptr) << scene.Id;
            std::map<uint64_t, std::string> objects;
            std::set<std::string> ids;
            if (scene.Objects)
                ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                    if (Name(object) == "point")
                        return;
                    const std::string id = Attr(object, "id");
                    // After a clash the map still holds the first owner, which is how the message
                    // can name the other object.
                    EXPECT_TRUE(objects.emplace(qe::ParseGuidText(Attr(object, "guid")), id).second)
                        << scene.Id << ": object " << id << " shares its guid with "
                        << objects[qe::ParseGuidText(Attr(object, "guid"))];
                    // Zero is refused apart from the clash check, as a single object with guid 0
                    // would clash with nothing.
                    EXPECT_NE(qe::ParseGuidText(Attr(object, "guid")), 0u) << scene.Id << "/" << id;
                });
            for (const auto& [id, object] : scene.TopLevel)
                EXPECT_TRUE(ids.insert(id).second) << scene.Id << ": " << id;
            // Top-level objects are looked up by id, so two children sharing one leave fewer
            // entries than children: five elements with one repeated id would give four.
            EXPECT_EQ(scene.TopLevel.size(), scene.Objects ? Children(*scene.Objects).size() : 0u)
                << scene.Id << ": object ids are unique";
        }
        for (const Block& b : quest.Blocks)
        {
            EXPECT_NE(qe::ParseGuidText(b.Guid), 0u) << b.Id;
            // The block map spans the whole quest, so blocks in different scenes may not share a
            // guid either.
            EXPECT_TRUE(blocks.emplace(qe::ParseGuidText(b.Guid), b.Id).second)
                << quest.Id << ": block " << b.Id << " " << b.Guid;
            // These lists refer to other blocks by guid and are resolved within the same quest; a
            // block of another quest does not count.
            for (const auto* list : {&b.Conditions, &b.Unblock, &b.BlockList, &b.Loop, &b.Inputs, &b.Members})
                for (const std::string& guid : *list)
                    EXPECT_NE(quest.FindBlock(guid), nullptr) << b.Id << " names " << guid;
            EXPECT_TRUE(b.ExtraTrees.empty()) << b.Id << ": only the first command of a slot runs";
        }
    }
}

TEST_F(DemoQuestData, ScriptsNameObjectsItemsAndScenesThatExist)
{
    for (const Quest& quest : m_Quests)
        for (const Block& b : quest.Blocks)
        {
            // Relies on each block's scene id naming a scene of its own quest.
            const Scene& scene = *quest.FindScene(b.Scene);
            if (b.Kind == "action_block" || b.Kind == "environment_block" || b.Kind == "scene_block")
            {
                // The object must be at the top level of the block's own scene; neither a path nor
                // a group's child will do.
                EXPECT_TRUE(scene.TopLevel.count(b.Object)) << b.Id << " reacts to " << b.Object;
            }
            if (b.Kind == "scene_block")
            {
                EXPECT_NE(quest.FindScene(b.Target), nullptr) << b.Id << " opens " << b.Target;
            }
            if (b.Kind == "minigame_block")
            {
                EXPECT_FALSE(b.Minigame.empty()) << b.Guid;
            }
            // An empty active object means that the block wants no item.
            if (!b.ActiveObject.empty())
            {
                EXPECT_TRUE(IsItem(quest, b.ActiveObject)) << b.Id << " wants " << b.ActiveObject;
            }
            std::vector<const std::vector<Leaf>*> trees = {&b.Tree, &b.Incorrect};
            for (const auto& [item, tree] : b.Responses)
            {
                trees.push_back(&tree);
                // An answer with an empty item name stands for no item, so there is nothing to
                // look up, but its commands are still checked.
                if (!item.empty())
                {
                    EXPECT_TRUE(IsItem(quest, item)) << b.Id << " answers " << item;
                }
            }
            for (const auto* tree : trees)
                for (const Leaf& leaf : *tree)
                {
                    const std::string& k = leaf.Keyword;
                    const std::string where = b.Id + ": " + k + " " + leaf.Arg(0);
                    if (k == "take" || k == "remove")
                    {
                        // Items need a full path: in scene "s_hall" the argument "key" is checked
                        // as "s_hall/key".
                        EXPECT_TRUE(IsItem(quest, ItemPath(leaf.Arg(0), b.Scene))) << where;
                    }
                    if (k == "hide" || k == "show" || k == "play_animation")
                    {
                        EXPECT_NE(FindObject(quest, b.Scene, leaf.Arg(0)), nullptr) << where;
                    }
                    if (k == "stop_video")
                    {
                        // Unlike hide and show, this looks only among the top-level objects of the
                        // block's scene, and the object must be a video.
                        const auto it = scene.TopLevel.find(leaf.Arg(0));
                        EXPECT_TRUE(it != scene.TopLevel.end() && Name(*it->second) == "video") << where;
                    }
                    if (k == "hide" || k == "show" || k == "play_animation" || k == "sleep")
                    {
                        // sleep has times only, so it starts at 0; the others start after the
                        // object's name. The leading "0" turns text that is no number into 0,
                        // which fails the check instead of throwing: "door" reads as "0door",
                        // while "0.5" stays 0.5. A command without times passes.
                        for (size_t i = k == "sleep" ? 0 : 1; i < leaf.Args.size(); ++i)
                            EXPECT_GT(std::stod("0" + leaf.Arg(i)), 0.0) << where << ": a time comes after the object";
                    }
                }
        }
}

TEST_F(DemoQuestData, EveryClickedObjectLiesInItsSceneAndCanBeSeen)
{
    for (const Quest& quest : m_Quests)
    {
        // Objects some script shows, as "scene/object".
        std::set<std::string> shown;
        // Gathered for the whole quest first, because a script in one scene may show an object in
        // another.
        for (const Block& b : quest.Blocks)
            for (const Leaf& leaf : b.Tree)
                if (leaf.Keyword == "show")
                    shown.insert(ItemPath(leaf.Arg(0), b.Scene));
        for (const Scene& scene : quest.Scenes)
        {
            const float width = scene.Size.x, height = scene.Size.y;
            EXPECT_GT(width * height, 0.0f) << scene.Id;
            ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                // A point has no id of its own, so messages name the area it belongs to.
                const CSettingsGroup& named = Name(object) == "point" ? *object.GetParent() : object;
                const std::string where = scene.Id + "/" + Attr(named, "id");
                const auto inside = [&](const mw::core::CPointF& p) {
                    // The edges count as inside, so a point at exactly the scene's width is
                    // accepted.
                    return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
                };
                // Points of areas and the centres of pictures; a group or an
                // area has no offset of its own that counts.
                const std::string kind = Name(object);
                // Points do go through this check, which is how an area's outline is kept within
                // the scene.
                if (kind != "area" && kind != "group")
                {
                    EXPECT_TRUE(inside(object.GetPointF(XmlName("offset")))) << where;
                }
                if (kind == "area")
                {
                    // Fewer than three points enclose no surface that could be clicked.
                    EXPECT_GE(Children(object, "point").size(), 3u) << where;
                }
            });
        }
        for (const Block& b : quest.Blocks)
        {
            if (b.Object.empty())
                continue;
            const Scene& scene = *quest.FindScene(b.Scene);
            const auto it = scene.TopLevel.find(b.Object);
            // An unknown object has no flags to read. ScriptsNameObjectsItemsAndScenesThatExist
            // reports it for the block kinds that react to objects.
            if (it == scene.TopLevel.end())
                continue;
            const unsigned long flags = std::stoul("0" + Attr(*it->second, "object_flags"));
            // Hidden or removed objects take no clicks until a script shows them.
            if (flags & 6)
            {
                // The mask 6 covers bits 2 and 4, so either one alone asks for a show command
                // somewhere in the quest.
                EXPECT_TRUE(shown.count(b.Scene + "/" + b.Object)) << b.Id << " waits on a hidden " << b.Object;
            }
            // Checked whatever the other bits are, since showing an object does not lift this
            // flag.
            EXPECT_FALSE(flags & 1) << b.Id << ": " << b.Object << " is not clickable";
        }
    }
}

TEST_F(DemoQuestData, TheLevelsUseEveryObjectAndBlockKindAndEngineCommand)
{
    // Sets of what Level1 really uses, compared below with what there is, so that the demo keeps
    // exercising each feature.
    std::set<std::string> objectKinds, blockKinds, keywords, containers;
    int starts = 0, mains = 0, minis = 0;
    for (const Scene& scene : m_Level->Scenes)
    {
        // Bit 1 marks the scene the level starts in, and bit 2 tells the small scenes from the
        // main ones.
        starts += (scene.Flags & 1) ? 1 : 0;
        (scene.Flags & 2 ? minis : mains) += 1;
        ForEachElement(*scene.Objects, [&](const CSettingsGroup& o) { objectKinds.insert(Name(o)); });
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(mains, 2);
    EXPECT_GE(minis, 2);
    // Equality works both ways: a kind that disappears from the level fails, and so does a new one
    // not listed here.
    EXPECT_EQ(objectKinds, (std::set<std::string>{"area", "point", "image", "clip", "video", "group"}));
    for (const Block& b : m_Level->Blocks)
    {
        blockKinds.insert(b.Kind);
        for (const Leaf& leaf : b.Tree)
            keywords.insert(leaf.Keyword);
        containers.insert(b.Containers.begin(), b.Containers.end());
    }
    // Level1's only minigame blocks are the tutorial's question and lessons,
    // the bedroom's dialogue, its replies and the listeners for them, and the
    // miller's pot that opens the brewing room; the puzzles wait in Level2.
    for (const Block& b : m_Level->Blocks)
    {
        if (b.Kind == "minigame_block")
        {
            EXPECT_TRUE(b.Minigame == "tutorial_mode_choice" || b.Minigame == "tutorial_step" ||
                        b.Minigame == "dialogue" || b.Minigame == "dialogue_factory" ||
                        b.Minigame == "event_listener" || b.Minigame == "open_progress_window")
                << b.Guid;
        }
    }
    // Removed so that Level1's own minigame blocks do not satisfy the check below: Level2 has to
    // bring one.
    blockKinds.erase("minigame_block");
    const Quest* level2 = FindQuest("Level2");
    ASSERT_NE(level2, nullptr);
    for (const Block& b : level2->Blocks)
        blockKinds.insert(b.Kind);
    EXPECT_EQ(blockKinds, std::set<std::string>(kBlockKinds.begin(), kBlockKinds.end()));
    // Only these must be present; other commands in the level are allowed.
    for (const char* k : {"hide", "show", "sleep", "play_sound", "play_animation", "stop_video", "take", "remove",
                          "complete_level"})
        EXPECT_TRUE(keywords.count(k)) << k;
    std::set<std::string> parents;
    for (const std::string& c : containers)
        parents.insert(c.substr(0, c.find('>')));
    EXPECT_EQ(parents, (std::set<std::string>{"parallel", "sequence"}));
    // The nested form is asked for by itself, because the parents alone would not show that
    // nesting occurs.
    EXPECT_TRUE(containers.count("sequence>parallel"));

    const Quest* progress = FindQuest("Progress");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->FindScene("ms_witches_house_fireplace"), nullptr);
    // front() is safe to call here, as the scene found just above proves that the list is not
    // empty.
    EXPECT_TRUE(progress->Scenes.front().Flags & 1);
}

TEST_F(DemoQuestData, EveryLevelCanBePlayedToItsEndAndEveryBlockIsReached)
{
    // Level2 ends when the star chest opens; the workroom's puzzles, the
    // old chest's ring lock among them, are on the player's path. The rusted
    // box waits for a potion brewed in the brewing room, which the scripts
    // alone cannot brew.
    const struct
    {
        const char* id;
        bool ends;
        // Scenes in aside are expected not to be reached and blocks in asideBlocks not to
        // complete. Both are compared exactly, so an entry has to go once the play does get there.
        std::set<std::string> aside, asideBlocks;
    } levels[] = {
        {"Level1", true, {}, {}},
        {"Level2", true, {}, {"open_rusty_box"}},
    };
    for (const auto& l : levels)
    {
        const Quest* level = FindQuest(l.id);
        ASSERT_NE(level, nullptr) << l.id;
        // PlayLevel works on the scripts alone, without the engine, and returns what it reached
        // and what it could not complete.
        const Play play = PlayLevel(*level);
        EXPECT_EQ(play.Completed, l.ends) << l.id;
        // For Level2 this must be just open_rusty_box. One more stuck block fails the test, and so
        // does that block completing.
        EXPECT_EQ(play.NeverCompleted, l.asideBlocks) << l.id;
        std::set<std::string> all;
        for (const Scene& s : level->Scenes)
            if (!l.aside.count(s.Id))
                all.insert(s.Id);
        // Set equality catches a scene that no passage leads to as well as one that was put aside
        // but is reached after all.
        EXPECT_EQ(play.Reached, all) << l.id;
    }
}

TEST_F(DemoQuestData, TheEngineBuildsTheWorldTheTestReads)
{
    // Asserted before Load, so that the engine's world and the one read by the test come from the
    // same XML.
    ASSERT_FALSE(std::filesystem::exists(qe::CQuestDatabase::kCachePath)) << "the demo ships the XML only";
    qe::CQuestDatabase database;
    database.Load();
    // The counts are compared here and below because the loops look up only names the test knows:
    // something extra in the engine's world would otherwise go unnoticed.
    ASSERT_EQ(database.GetQuestCount(), m_Quests.size());
    for (const Quest& model : m_Quests)
    {
        const auto quest = database.CreateQuest(XmlName(model.Id.c_str()), nullptr, nullptr);
        ASSERT_NE(quest, nullptr) << model.Id;
        ASSERT_EQ(quest->GetSceneCount(), model.Scenes.size()) << model.Id;
        for (const Scene& s : model.Scenes)
        {
            const qe::CScene* scene = quest->FindScene(XmlName(s.Id.c_str()));
            ASSERT_NE(scene, nullptr) << s.Id;
            EXPECT_EQ(scene->GetFlags(), s.Flags) << s.Id;
            // Both sides count top-level objects only, so a group with its children is one.
            EXPECT_EQ(scene->GetObjectCount(), s.TopLevel.size()) << s.Id;
            for (const auto& [id, node] : s.TopLevel)
                EXPECT_NE(scene->FindObject(XmlName(id.c_str())), nullptr) << s.Id << "/" << id;
        }
        // The placeholder is the quest's first scene in file order, whichever one carries the
        // start flag.
        EXPECT_EQ(Text(quest->GetPlaceholderScene()->GetId()), model.Scenes.front().Id);
        // Every item a script takes, uses or answers is a group with a hidden
        // inventory picture in the engine's world too.
        for (const Block& b : model.Blocks)
        {
            std::vector<std::string> items;
            if (!b.ActiveObject.empty())
                items.push_back(b.ActiveObject);
            for (const Leaf& leaf : b.Tree)
                if (leaf.Keyword == "take" || leaf.Keyword == "remove")
                    items.push_back(ItemPath(leaf.Arg(0), b.Scene));
            for (const std::string& path : items)
            {
                // The cast gives null both for a path that leads nowhere and for an object that is
                // no group, so one assert covers the two.
                auto* group = dynamic_cast<qe::CGroupObject*>(quest->FindObjectByPath(XmlName(path.c_str())));
                ASSERT_NE(group, nullptr) << b.Id << ": " << path;
                const qe::CSceneObject* inv = group->FindChild(XmlName("__inv"));
                ASSERT_NE(inv, nullptr) << path;
                // The engine's side of the hidden bit that IsItem reads from the XML.
                EXPECT_TRUE(inv->GetStateFlags() & qe::StateHidden) << path;
            }
        }
    }
}

// ---- the play itself, on small levels

std::string Level(const std::string& yard, const std::string& box)
{
    // Builds a world of one level with two scenes: the hall, where play starts, and the box, which
    // needs a passage to be reached. Each holds one item, key and gem, as a group with a hidden
    // "__inv". The arguments are put into the two scripts elements as they are, so they must be
    // well-formed XML, and their guids must differ from the ones used here.
    return R"(<?xml version="1.0" encoding="utf-8"?>
<quest_data><Structure><quest id="Level1">
  <scene id="s_hall" guid="Sh" flags="1"/><scene id="ms_box" guid="Sb" flags="2"/>
</quest></Structure>
<scene_content guid="Sh"><objects>
  <group id="key" guid="Ok"><image id="__inv" guid="Oi" object_flags="2"/></group>
  <image id="door" guid="Od"/><area id="lid" guid="Ol"/><area id="box" guid="Ob"/>
</objects><scripts>)" + yard + R"(</scripts></scene_content>
<scene_content guid="Sb"><objects>
  <group id="gem" guid="Og"><image id="__inv" guid="Oj" object_flags="2"/></group>
</objects><scripts>)" + box + R"(</scripts></scene_content>
</quest_data>)";
}

TEST(QuestPlay, FindsLevelsThatCannotBeFinished)
{
    // The empty active_object lets a plain click take the key.
    const std::string takeKey = R"(<action_block guid="Bk" id="take_key" object="key" active_object="">
        <correct_commands><take object="key"/></correct_commands></action_block>)";
    // Uses the key up and then ends the level. As a sequence, the removal comes before the
    // completion.
    const std::string openDoor = R"(<action_block guid="Bd" id="open_door" object="door" active_object="s_hall/key">
        <correct_commands><sequence><remove object="s_hall/key"/><complete_level/></sequence></correct_commands>
        </action_block>)";
    // The only passage from the hall to the box. Cases about the gem need it or a variant of it,
    // since the gem's script lies in the box.
    const std::string toBox = R"(<scene_block guid="Bp" id="to_box" object="box" scene="ms_box"/>)";
    // Each unsolvable case is a loop or a lost item. In the second, Bk waits for Bd while Bd wants
    // the key that Bk gives, so neither can run. In the fifth, Bd waits for Bl, which has by then
    // removed the key that Bd wants.
    const struct
    {
        const char* what;
        std::string yard, box;
        bool completed;
    } cases[] = {
        {"key taken, then used", takeKey + openDoor, "", true},
        {"key taken only after the door it opens",
         R"(<action_block guid="Bk" id="take_key" object="key" active_object="">
              <condition_inputs><i guid="Bd"/></condition_inputs>
              <correct_commands><take object="key"/></correct_commands></action_block>)" + openDoor,
         "", false},
        {"key in the box, taken there",
         toBox + R"(<action_block guid="Bd" id="open_door" object="door" active_object="ms_box/gem">
              <correct_commands><complete_level/></correct_commands></action_block>)",
         R"(<action_block guid="Bg" id="take_gem" object="gem" active_object="">
              <correct_commands><take object="gem"/></correct_commands></action_block>)",
         true},
        {"gem in a box whose passage needs the gem",
         R"(<scene_block guid="Bp" id="to_box" object="box" scene="ms_box">
              <unblock_inputs><i guid="Bd"/></unblock_inputs></scene_block>
            <action_block guid="Bd" id="open_door" object="door" active_object="ms_box/gem">
              <correct_commands><complete_level/></correct_commands></action_block>)",
         R"(<action_block guid="Bg" id="take_gem" object="gem" active_object="">
              <correct_commands><take object="gem"/></correct_commands></action_block>)",
         false},
        {"key used up by the lid before the door needs it",
         takeKey + R"(<action_block guid="Bl" id="open_lid" object="lid" active_object="s_hall/key">
              <correct_commands><remove object="key"/></correct_commands></action_block>
            <action_block guid="Bd" id="open_door" object="door" active_object="s_hall/key">
              <condition_inputs><i guid="Bl"/></condition_inputs>
              <correct_commands><complete_level/></correct_commands></action_block>)",
         "", false},
        {"key in a group that the door unlocks",
         R"(<group guid="Gk" id="shelf"><unblock_inputs><i guid="Bd"/></unblock_inputs><column>)" + takeKey +
             "</column></group>" + openDoor,
         "", false},
        {"door opened by an auto action once either input completes",
         takeKey + R"(<action_block guid="Bl" id="knock" object="lid" active_object="s_hall/key"/>
            <or_block guid="Bo" id="either"><inputs><i guid="Bl"/><i guid="Bk"/></inputs></or_block>
            <auto_action_block guid="Ba" id="finish"><commands><complete_level/></commands>
              <unblock_inputs><i guid="Bo"/></unblock_inputs></auto_action_block>)",
         "", true},
    };
    for (const auto& c : cases)
    {
        const std::string xml = Level(c.yard, c.box);
        // Made inside the loop so each case starts from an empty document, and kept until the play
        // is over because the quests point into it.
        mw::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size())) << c.what;
        const std::vector<Quest> quests = ReadWorld(document);
        // Stops before quests[0] is read from an empty list.
        ASSERT_EQ(quests.size(), 1u);
        // Only completion is compared, so a case does not say which block got stuck; its
        // description is printed instead.
        EXPECT_EQ(PlayLevel(quests[0]).Completed, c.completed) << c.what;
    }
}

} // namespace
