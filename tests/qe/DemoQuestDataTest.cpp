// The demo's world, data/properties/quest.xml: every name it uses (pictures,
// clips, videos, sounds, texts in both languages) is declared, guids are
// unique where the engine matches them, scripts name objects, items and
// scenes that exist, and the level can be played to its end: a static play
// over the scripts, in which blocks complete once their inputs have and their
// scene can be reached through passages, items come from the take commands
// of completed blocks, until complete_level runs.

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

namespace
{

using mw::core::CSettingsGroup;
using mw::gui::XmlName;

std::string Text(const mw::core::CFixedString& name)
{
    return std::string(static_cast<const char*>(name.RawChars()), name.Length());
}

std::string Name(const CSettingsGroup& node)
{
    return Text(node.GetName());
}

std::string Attr(const CSettingsGroup& node, const char* name)
{
    return node.GetValue(XmlName(name));
}

std::vector<const CSettingsGroup*> Children(const CSettingsGroup& node, const std::string& name = "")
{
    std::vector<const CSettingsGroup*> out;
    for (const auto& child : node.GetChildren())
        if (name.empty() || Name(*child) == name)
            out.push_back(child.get());
    return out;
}

// The guid rule of the quest data: six bits a character, the first 11 count.
uint64_t GuidValue(const std::string& text)
{
    uint64_t value = 0;
    for (size_t i = 0; i < text.size() && i < 11; ++i)
    {
        const char c = text[i];
        uint64_t v = 0;
        if (c >= '/' && c <= '9')
            v = uint64_t(c - 47);
        else if (c >= 'A' && c <= 'Z')
            v = uint64_t(c - 54);
        else if (c >= 'a' && c <= 'z')
            v = uint64_t(c - 60);
        else if (c == '+')
            v = 63;
        value |= v << (6 * i);
    }
    return value;
}

// ---- the scripts as the engine reads them

struct Leaf
{
    std::string Keyword;
    // Attributes in name order, then the first attribute of each child element.
    std::vector<std::pair<std::string, std::string>> Args;

    std::string Arg(size_t i) const { return i < Args.size() ? Args[i].second : std::string(); }
};

void CollectLeaves(const CSettingsGroup& command, std::vector<Leaf>& out)
{
    const std::string name = Name(command);
    if (name == "parallel" || name == "sequence")
    {
        for (const CSettingsGroup* child : Children(command))
            CollectLeaves(*child, out);
        return;
    }
    Leaf leaf{name, {}};
    for (size_t i = 0; i < command.GetValueCount(); ++i)
    {
        const std::string key = Text(command.GetValueName(i));
        leaf.Args.emplace_back(key, command.GetValue(XmlName(key.c_str())));
    }
    for (const CSettingsGroup* child : Children(command))
    {
        const std::string key = child->GetValueCount() ? Text(child->GetValueName(0)) : std::string();
        leaf.Args.emplace_back(key, key.empty() ? std::string() : child->GetValue(XmlName(key.c_str())));
    }
    out.push_back(leaf);
}

// Every command element with its container path, to see that trees use both containers.
void CollectContainers(const CSettingsGroup& command, std::set<std::string>& out)
{
    for (const CSettingsGroup* child : Children(command))
    {
        const std::string name = Name(command), childName = Name(*child);
        if (name == "parallel" || name == "sequence")
            out.insert(name + ">" + childName);
        CollectContainers(*child, out);
    }
}

const std::vector<std::string> kBlockKinds = {"action_block",      "environment_block", "auto_action_block",
                                              "scene_block",       "minigame_block",    "scene_event_block",
                                              "group",             "cycle",             "or_block"};

struct Block
{
    std::string Kind, Id, Guid, Scene;
    std::string Object, ActiveObject, Target, Minigame;
    std::vector<std::string> Conditions, Unblock, BlockList, Loop, Inputs, Members;
    // The leaves of the tree the block runs when it completes (for a passage
    // its preopen and postopen trees).
    std::vector<Leaf> Tree;
    // Item responses: the item (empty: the hand) and the leaves of its tree.
    std::vector<std::pair<std::string, std::vector<Leaf>>> Responses;
    // The incorrect tree: it never completes the block.
    std::vector<Leaf> Incorrect;
    // The group or cycle the block is a member of; empty when none.
    std::string Owner;
    std::map<std::string, std::string> Arguments;
    // Tree slots with more than one child: the engine runs only the first.
    std::vector<std::string> ExtraTrees;
    std::set<std::string> Containers;
};

struct Scene
{
    std::string Id, Guid;
    uint32_t Flags = 0;
    mw::core::CPointF Size;
    const CSettingsGroup* Content = nullptr;
    const CSettingsGroup* Objects = nullptr;
    std::map<std::string, const CSettingsGroup*> TopLevel;
};

struct Quest
{
    std::string Id;
    std::vector<Scene> Scenes;
    std::vector<Block> Blocks;

    const Scene* FindScene(const std::string& id) const
    {
        for (const Scene& s : Scenes)
            if (s.Id == id)
                return &s;
        return nullptr;
    }
    const Block* FindBlock(const std::string& guid) const
    {
        for (const Block& b : Blocks)
            if (GuidValue(b.Guid) == GuidValue(guid))
                return &b;
        return nullptr;
    }
};

std::vector<std::string> GuidList(const CSettingsGroup& block, const char* list)
{
    std::vector<std::string> guids;
    if (const CSettingsGroup* node = block.FindChild(XmlName(list)))
    {
        for (const CSettingsGroup* item : Children(*node))
            guids.push_back(Attr(*item, "guid"));
    }
    return guids;
}

void ReadTree(const CSettingsGroup& slot, Block& block, std::vector<Leaf>& out)
{
    const auto commands = Children(slot);
    if (commands.empty())
        return;
    if (commands.size() > 1)
        block.ExtraTrees.push_back(Name(slot));
    CollectLeaves(*commands.front(), out);
    CollectContainers(slot, block.Containers);
}

Block ReadBlock(const CSettingsGroup& node, const std::string& scene, const std::string& owner)
{
    Block b;
    b.Kind = Name(node);
    b.Id = Attr(node, "id");
    b.Guid = Attr(node, "guid");
    b.Scene = scene;
    b.Owner = owner;
    b.Object = Attr(node, "object");
    b.ActiveObject = Attr(node, "active_object");
    b.Target = Attr(node, "scene");
    b.Minigame = Attr(node, "minigame");
    b.Conditions = GuidList(node, "condition_inputs");
    b.Unblock = GuidList(node, "unblock_inputs");
    b.BlockList = GuidList(node, "block_inputs");
    b.Loop = GuidList(node, "loop_blocks");
    b.Inputs = GuidList(node, "inputs");
    for (const CSettingsGroup* column : Children(node, "column"))
        for (const CSettingsGroup* member : Children(*column))
            b.Members.push_back(Attr(*member, "guid"));
    const bool responses = b.Kind == "action_block" || b.Kind == "environment_block";
    for (const char* slot : {"correct_commands", "commands", "preopen_commands", "postopen_commands"})
        for (const CSettingsGroup* tree : Children(node, slot))
        {
            if (responses && std::string(slot) == "commands")
            {
                b.Responses.emplace_back(Attr(*tree, "active_object"), std::vector<Leaf>{});
                ReadTree(*tree, b, b.Responses.back().second);
            }
            else
                ReadTree(*tree, b, b.Tree);
        }
    for (const CSettingsGroup* tree : Children(node, "incorrect_commands"))
        ReadTree(*tree, b, b.Incorrect);
    if (const CSettingsGroup* args = node.FindChild(XmlName("arguments")))
    {
        for (const CSettingsGroup* arg : Children(*args))
            b.Arguments[Attr(*arg, "key")] = Attr(*arg, "value");
    }
    return b;
}

std::vector<Quest> ReadWorld(const CSettingsGroup& document)
{
    const CSettingsGroup& root = qe::CQuestXml::GetRoot(document);
    qe::CQuestXml walk(root);
    std::vector<Quest> quests;
    for (const CSettingsGroup* questNode : walk.GetQuests())
    {
        Quest quest;
        quest.Id = Attr(*questNode, "id");
        for (const CSettingsGroup* sceneNode : qe::CQuestXml::GetScenes(*questNode))
        {
            Scene scene;
            scene.Id = Attr(*sceneNode, "id");
            scene.Guid = Attr(*sceneNode, "guid");
            scene.Flags = uint32_t(std::stoul("0" + Attr(*sceneNode, "flags")));
            scene.Size = sceneNode->GetPointF(XmlName("size"));
            scene.Content = walk.FindSceneContent(*sceneNode);
            if (scene.Content)
                scene.Objects = scene.Content->FindChild(XmlName("objects"));
            if (scene.Objects)
                for (const CSettingsGroup* object : Children(*scene.Objects))
                    scene.TopLevel[Attr(*object, "id")] = object;
            const CSettingsGroup* scripts = scene.Content ? scene.Content->FindChild(XmlName("scripts")) : nullptr;
            if (scripts)
                for (const std::string& kind : kBlockKinds)
                    for (const CSettingsGroup* child : Children(*scripts))
                    {
                        if (Name(*child) == kind)
                            quest.Blocks.push_back(ReadBlock(*child, scene.Id, ""));
                        for (const CSettingsGroup* column : Children(*child, "column"))
                            for (const CSettingsGroup* member : Children(*column, kind))
                                quest.Blocks.push_back(ReadBlock(*member, scene.Id, Attr(*child, "guid")));
                    }
            quest.Scenes.push_back(scene);
        }
        quests.push_back(std::move(quest));
    }
    return quests;
}

// ---- the static play

// An item's path: a take or remove argument without a scene is in the block's scene.
std::string ItemPath(const std::string& arg, const std::string& scene)
{
    return arg.find('/') == std::string::npos ? scene + "/" + arg : arg;
}

struct Play
{
    bool Completed = false;
    // Blocks that never completed (groups and cycles only gate their members).
    std::set<std::string> NeverCompleted;
    std::set<std::string> Reached;
};

Play PlayLevel(const Quest& quest)
{
    Play play;
    std::set<uint64_t> done;
    std::set<std::string> held;
    for (const Scene& s : quest.Scenes)
        if (s.Flags & 1)
        {
            play.Reached.insert(s.Id);
            break;
        }
    auto all = [&](const std::vector<std::string>& guids) {
        for (const std::string& g : guids)
            if (!done.count(GuidValue(g)))
                return false;
        return true;
    };
    auto blocked = [&](const std::vector<std::string>& guids) { return !guids.empty() && all(guids); };
    auto unlocked = [&](const Block& b) {
        if (b.Owner.empty())
            return true;
        const Block* owner = quest.FindBlock(b.Owner);
        return owner && all(owner->Unblock) && !blocked(owner->BlockList);
    };
    auto run = [&](const Block& b, const std::vector<Leaf>& tree) {
        for (const Leaf& leaf : tree)
        {
            if (leaf.Keyword == "take")
                held.insert(ItemPath(leaf.Arg(0), b.Scene));
            else if (leaf.Keyword == "remove")
                held.erase(ItemPath(leaf.Arg(0), b.Scene));
            else if (leaf.Keyword == "complete_level")
                play.Completed = true;
        }
    };
    // The tree a block runs when it can complete now, or null.
    auto ready = [&](const Block& b) -> const std::vector<Leaf>* {
        if (done.count(GuidValue(b.Guid)) || !unlocked(b))
            return nullptr;
        const bool here = play.Reached.count(b.Scene) > 0;
        if (b.Kind == "action_block")
            return here && all(b.Conditions) && all(b.Unblock) && (b.ActiveObject.empty() || held.count(b.ActiveObject))
                       ? &b.Tree
                       : nullptr;
        if (b.Kind == "environment_block")
        {
            if (!here || !all(b.Unblock) || blocked(b.BlockList))
                return nullptr;
            for (const auto& [item, tree] : b.Responses)
                if (item.empty() || held.count(item))
                    return &tree;
            return nullptr;
        }
        if (b.Kind == "scene_block")
            return here && all(b.Unblock) && !blocked(b.BlockList) ? &b.Tree : nullptr;
        if (b.Kind == "minigame_block")
            return here && all(b.Conditions) && all(b.Unblock) ? &b.Tree : nullptr;
        if (b.Kind == "scene_event_block")
            return here && all(b.Unblock) ? &b.Tree : nullptr;
        if (b.Kind == "auto_action_block")
            return all(b.Unblock) ? &b.Tree : nullptr;
        if (b.Kind == "or_block")
        {
            for (const std::string& g : b.Inputs)
                if (done.count(GuidValue(g)))
                    return &b.Tree;
            return nullptr;
        }
        return nullptr;
    };
    for (bool changed = true; changed;)
    {
        changed = false;
        for (const Block& b : quest.Blocks)
            if (const std::vector<Leaf>* tree = ready(b))
            {
                // The minigame block's stored tree is never run.
                if (b.Kind != "minigame_block")
                    run(b, *tree);
                if (b.Kind == "scene_block")
                    play.Reached.insert(b.Target);
                done.insert(GuidValue(b.Guid));
                changed = true;
            }
    }
    for (const Block& b : quest.Blocks)
        if (b.Kind != "group" && b.Kind != "cycle" && !done.count(GuidValue(b.Guid)))
            play.NeverCompleted.insert(b.Id.empty() ? b.Guid : b.Id);
    return play;
}

// ---- the demo's data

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
        visit(*child);
        ForEachElement(*child, visit);
    }
}

class DemoQuestData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Document.LoadXml("properties/quest.xml"));
        m_Quests = ReadWorld(m_Document);
        for (const Quest& q : m_Quests)
            if (q.Id == "Level1")
                m_Level = &q;
        ASSERT_NE(m_Level, nullptr);
    }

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
        const Scene* s = quest.FindScene(scene);
        if (const size_t slash = text.find('/'); slash != std::string::npos)
        {
            s = quest.FindScene(text.substr(0, slash));
            text = text.substr(slash + 1);
        }
        if (!s)
            return nullptr;
        std::string child;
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
        if (Name(*it->second) != "group")
            return nullptr;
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
        if (slash == std::string::npos)
            return false;
        const CSettingsGroup* group = FindObject(quest, "", path);
        const CSettingsGroup* inv = FindObject(quest, "", path + ".__inv");
        return group && Name(*group) == "group" && inv && (std::stoul("0" + Attr(*inv, "object_flags")) & 2);
    }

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
    std::set<std::string> sounds;
    for (uint32_t i = 0; i < soundRegistry.GetCount(); ++i)
    {
        mw::sound::SSoundDeclaration declaration;
        if (soundRegistry.GetDeclaration(i, declaration))
            sounds.insert(declaration.m_Id.c_str());
    }
    const std::set<std::string> english = StringIds("properties/strings.xml");
    const std::set<std::string> german = StringIds("!langs/de/properties/strings.xml");
    auto isString = [&](const std::string& id, const std::string& where) {
        EXPECT_TRUE(english.count(id)) << where << ": string " << id;
        EXPECT_TRUE(german.count(id)) << where << ": string " << id << " (German)";
    };

    const std::set<std::string> drawn = {"image", "clip", "video"};
    size_t pictures = 0, hints = 0;
    for (const Quest& quest : m_Quests)
        for (const Scene& scene : quest.Scenes)
        {
            ASSERT_NE(scene.Objects, nullptr) << scene.Id << " has no objects element";
            ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                const std::string name = Name(object), where = scene.Id + "/" + Attr(object, "id");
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
                    for (const char* file : {"video_id", "alpha_video_id"})
                        EXPECT_TRUE(std::filesystem::is_regular_file(Attr(object, file))) << where << " " << file;
                }
                // Without a colour an object draws with alpha 0.
                if (drawn.count(name))
                {
                    EXPECT_EQ(Attr(object, "color").rfind('#', 0), 0u) << where << " needs a colour";
                }
                if (const std::string hint = Attr(object, "hint"); !hint.empty())
                {
                    ++hints;
                    ASSERT_EQ(hint[0], '$') << where;
                    isString(hint.substr(1), where);
                }
            });
        }
    EXPECT_GT(pictures, 15u);
    EXPECT_GT(hints, 10u);

    for (const Quest& quest : m_Quests)
        for (const Block& b : quest.Blocks)
        {
            std::vector<const std::vector<Leaf>*> trees = {&b.Tree, &b.Incorrect};
            for (const auto& response : b.Responses)
                trees.push_back(&response.second);
            for (const auto* tree : trees)
                for (const Leaf& leaf : *tree)
                {
                    if (leaf.Keyword == "play_sound")
                    {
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
        std::map<uint64_t, std::string> scenes, blocks;
        for (const Scene& scene : quest.Scenes)
        {
            EXPECT_TRUE(scenes.emplace(GuidValue(scene.Guid), scene.Id).second) << quest.Id << ": scene " << scene.Id;
            EXPECT_NE(scene.Content, nullptr) << scene.Id;
            std::map<uint64_t, std::string> objects;
            std::set<std::string> ids;
            if (scene.Objects)
                ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                    if (Name(object) == "point")
                        return;
                    const std::string id = Attr(object, "id");
                    EXPECT_TRUE(objects.emplace(GuidValue(Attr(object, "guid")), id).second)
                        << scene.Id << ": object " << id << " shares its guid with " << objects[GuidValue(Attr(object, "guid"))];
                    EXPECT_NE(GuidValue(Attr(object, "guid")), 0u) << scene.Id << "/" << id;
                });
            for (const auto& [id, object] : scene.TopLevel)
                EXPECT_TRUE(ids.insert(id).second) << scene.Id << ": " << id;
            EXPECT_EQ(scene.TopLevel.size(), scene.Objects ? Children(*scene.Objects).size() : 0u)
                << scene.Id << ": object ids are unique";
        }
        for (const Block& b : quest.Blocks)
        {
            EXPECT_NE(GuidValue(b.Guid), 0u) << b.Id;
            EXPECT_TRUE(blocks.emplace(GuidValue(b.Guid), b.Id).second) << quest.Id << ": block " << b.Id << " " << b.Guid;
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
            const Scene& scene = *quest.FindScene(b.Scene);
            if (b.Kind == "action_block" || b.Kind == "environment_block" || b.Kind == "scene_block")
            {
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
            if (!b.ActiveObject.empty())
            {
                EXPECT_TRUE(IsItem(quest, b.ActiveObject)) << b.Id << " wants " << b.ActiveObject;
            }
            std::vector<const std::vector<Leaf>*> trees = {&b.Tree, &b.Incorrect};
            for (const auto& [item, tree] : b.Responses)
            {
                trees.push_back(&tree);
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
                        EXPECT_TRUE(IsItem(quest, ItemPath(leaf.Arg(0), b.Scene))) << where;
                    }
                    if (k == "hide" || k == "show" || k == "play_animation")
                    {
                        EXPECT_NE(FindObject(quest, b.Scene, leaf.Arg(0)), nullptr) << where;
                    }
                    if (k == "stop_video")
                    {
                        const auto it = scene.TopLevel.find(leaf.Arg(0));
                        EXPECT_TRUE(it != scene.TopLevel.end() && Name(*it->second) == "video") << where;
                    }
                    if (k == "hide" || k == "show" || k == "play_animation" || k == "sleep")
                    {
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
        for (const Block& b : quest.Blocks)
            for (const Leaf& leaf : b.Tree)
                if (leaf.Keyword == "show")
                    shown.insert(ItemPath(leaf.Arg(0), b.Scene));
        for (const Scene& scene : quest.Scenes)
        {
            const float width = scene.Size.x, height = scene.Size.y;
            EXPECT_GT(width * height, 0.0f) << scene.Id;
            ForEachElement(*scene.Objects, [&](const CSettingsGroup& object) {
                const CSettingsGroup& named = Name(object) == "point" ? *object.GetParent() : object;
                const std::string where = scene.Id + "/" + Attr(named, "id");
                const auto inside = [&](const mw::core::CPointF& p) {
                    return p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
                };
                // Points of areas and the centres of pictures; a group or an
                // area has no offset of its own that counts.
                const std::string kind = Name(object);
                if (kind != "area" && kind != "group")
                {
                    EXPECT_TRUE(inside(object.GetPointF(XmlName("offset")))) << where;
                }
                if (kind == "area")
                {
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
            if (it == scene.TopLevel.end())
                continue;
            const unsigned long flags = std::stoul("0" + Attr(*it->second, "object_flags"));
            // Hidden or removed objects take no clicks until a script shows them.
            if (flags & 6)
            {
                EXPECT_TRUE(shown.count(b.Scene + "/" + b.Object)) << b.Id << " waits on a hidden " << b.Object;
            }
            EXPECT_FALSE(flags & 1) << b.Id << ": " << b.Object << " is not clickable";
        }
    }
}

TEST_F(DemoQuestData, TheLevelUsesEveryObjectAndBlockKindAndEngineCommand)
{
    std::set<std::string> objectKinds, blockKinds, keywords, containers;
    int starts = 0, mains = 0, minis = 0;
    for (const Scene& scene : m_Level->Scenes)
    {
        starts += (scene.Flags & 1) ? 1 : 0;
        (scene.Flags & 2 ? minis : mains) += 1;
        ForEachElement(*scene.Objects, [&](const CSettingsGroup& o) { objectKinds.insert(Name(o)); });
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(mains, 2);
    EXPECT_GE(minis, 2);
    EXPECT_EQ(objectKinds, (std::set<std::string>{"area", "point", "image", "clip", "video", "group"}));
    for (const Block& b : m_Level->Blocks)
    {
        blockKinds.insert(b.Kind);
        for (const Leaf& leaf : b.Tree)
            keywords.insert(leaf.Keyword);
        containers.insert(b.Containers.begin(), b.Containers.end());
    }
    EXPECT_EQ(blockKinds, std::set<std::string>(kBlockKinds.begin(), kBlockKinds.end()));
    for (const char* k : {"hide", "show", "sleep", "play_sound", "play_animation", "stop_video", "take", "remove",
                          "complete_level"})
        EXPECT_TRUE(keywords.count(k)) << k;
    std::set<std::string> parents;
    for (const std::string& c : containers)
        parents.insert(c.substr(0, c.find('>')));
    EXPECT_EQ(parents, (std::set<std::string>{"parallel", "sequence"}));
    EXPECT_TRUE(containers.count("sequence>parallel"));

    const Quest* progress = FindQuest("Progress");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->FindScene("ms_witches_house_fireplace"), nullptr);
    EXPECT_TRUE(progress->Scenes.front().Flags & 1);
}

TEST_F(DemoQuestData, Level1CanBePlayedToItsEndAndEveryBlockIsReached)
{
    const Play play = PlayLevel(*m_Level);
    EXPECT_TRUE(play.Completed);
    EXPECT_EQ(play.NeverCompleted, std::set<std::string>{});
    std::set<std::string> all;
    for (const Scene& s : m_Level->Scenes)
        all.insert(s.Id);
    EXPECT_EQ(play.Reached, all);
}

TEST_F(DemoQuestData, TheEngineBuildsTheWorldTheTestReads)
{
    ASSERT_FALSE(std::filesystem::exists(qe::CQuestDatabase::kCachePath)) << "the demo ships the XML only";
    qe::CQuestDatabase database;
    database.Load();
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
            EXPECT_EQ(scene->GetObjectCount(), s.TopLevel.size()) << s.Id;
            for (const auto& [id, node] : s.TopLevel)
                EXPECT_NE(scene->FindObject(XmlName(id.c_str())), nullptr) << s.Id << "/" << id;
        }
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
                auto* group = dynamic_cast<qe::CGroupObject*>(quest->FindObjectByPath(XmlName(path.c_str())));
                ASSERT_NE(group, nullptr) << b.Id << ": " << path;
                const qe::CSceneObject* inv = group->FindChild(XmlName("__inv"));
                ASSERT_NE(inv, nullptr) << path;
                EXPECT_TRUE(inv->GetStateFlags() & qe::StateHidden) << path;
            }
        }
    }
}

// ---- the play itself, on small levels

std::string Level(const std::string& yard, const std::string& box)
{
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
    const std::string takeKey = R"(<action_block guid="Bk" id="take_key" object="key" active_object="">
        <correct_commands><take object="key"/></correct_commands></action_block>)";
    const std::string openDoor = R"(<action_block guid="Bd" id="open_door" object="door" active_object="s_hall/key">
        <correct_commands><sequence><remove object="s_hall/key"/><complete_level/></sequence></correct_commands>
        </action_block>)";
    const std::string toBox = R"(<scene_block guid="Bp" id="to_box" object="box" scene="ms_box"/>)";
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
        mw::core::CSettings document;
        ASSERT_TRUE(document.LoadXmlFromMemory(xml.data(), xml.size())) << c.what;
        const std::vector<Quest> quests = ReadWorld(document);
        ASSERT_EQ(quests.size(), 1u);
        EXPECT_EQ(PlayLevel(quests[0]).Completed, c.completed) << c.what;
    }
}

} // namespace
