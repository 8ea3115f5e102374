/*
 * ReadWorld copies a parsed quest document into one Quest per quest node, with flat lists of
 * scenes and blocks, and PlayLevel then works on such a Quest alone. Blocks are copied out as
 * text, while a Scene keeps pointers into the settings tree, so the document must outlive the
 * quests. References between blocks are guid texts, compared after qe::ParseGuidText. PlayLevel
 * makes repeated passes over the block list, sharing the sets of finished guids, held items and
 * reached scenes, until a pass completes nothing; list order thus decides which of several ready
 * blocks goes first.
 */
#pragma once

// The quest data's scripts as the engine reads them (blocks with their input
// lists, trees and item responses, read from the XML through the quest walk)
// and a static play over them: blocks complete once their inputs have and
// their scene can be reached through passages, items come from the take
// commands of completed blocks and go with their remove commands, until a
// complete_level command runs. Used by the demo data test.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SettingsGroup.h"
#include "gui/XmlValues.h"
#include "qe/QuestImage.h"
#include "qe/QuestXml.h"

namespace mw::test::quest_play
{


using mw::core::CSettingsGroup;
using mw::gui::XmlName;

inline std::string Text(const mw::core::CFixedString& name)
{
    return std::string(static_cast<const char*>(name.RawChars()), name.Length());
}

inline std::string Name(const CSettingsGroup& node)
{
    return Text(node.GetName());
}

inline std::string Attr(const CSettingsGroup& node, const char* name)
{
    return node.GetValue(XmlName(name));
}

inline std::vector<const CSettingsGroup*> Children(const CSettingsGroup& node, const std::string& name = "")
{
    std::vector<const CSettingsGroup*> out;
    // An empty name lets every child through; the raw pointers leave ownership with the node.
    for (const auto& child : node.GetChildren())
        if (name.empty() || Name(*child) == name)
            out.push_back(child.get());
    return out;
}

// ---- the scripts as the engine reads them

struct Leaf
{
    std::string Keyword;
    // Attributes in name order, then the first attribute of each child element.
    std::vector<std::pair<std::string, std::string>> Args;

    // An index past the end gives an empty string, so callers can ask for Arg(0) of a command
    // without arguments.
    std::string Arg(size_t i) const { return i < Args.size() ? Args[i].second : std::string(); }
};

inline void CollectLeaves(const CSettingsGroup& command, std::vector<Leaf>& out)
{
    const std::string name = Name(command);
    // Containers are flattened depth first and leave no leaf of their own: a sequence of take and
    // a parallel of remove and complete_level becomes take, remove, complete_level.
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
        // A child without attributes still adds an empty pair, so later children keep their
        // positions. On a command with two attributes the first child is Arg(2).
        const std::string key = child->GetValueCount() ? Text(child->GetValueName(0)) : std::string();
        leaf.Args.emplace_back(key, key.empty() ? std::string() : child->GetValue(XmlName(key.c_str())));
    }
    out.push_back(leaf);
}

// Every command element with its container path, to see that trees use both containers.
inline void CollectContainers(const CSettingsGroup& command, std::set<std::string>& out)
{
    for (const CSettingsGroup* child : Children(command))
    {
        const std::string name = Name(command), childName = Name(*child);
        // The slot that ReadTree passes in is no container itself: slot, sequence, parallel, take
        // nested in that order record sequence>parallel and parallel>take.
        if (name == "parallel" || name == "sequence")
            out.insert(name + ">" + childName);
        CollectContainers(*child, out);
    }
}

// ReadWorld makes one pass per entry, so this is also the order of blocks within a scene and the
// order PlayLevel tries them in. Reordering can change a play, since an earlier block may remove
// an item that a later one needs. Elements with other names are not read as blocks.
inline const std::vector<std::string> kBlockKinds = {"action_block",      "environment_block", "auto_action_block",
                                              "scene_block",       "minigame_block",    "scene_event_block",
                                              "group",             "cycle",             "or_block"};

struct Block
{
    std::string Kind, Id, Guid, Scene;
    std::string Object, ActiveObject, Target, Minigame;
    // In PlayLevel an empty Conditions or Unblock holds nothing back, an empty BlockList never
    // blocks, and an or_block with empty Inputs never completes.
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
    // Null when the walk finds no content for the scene; Objects is then null too, TopLevel stays
    // empty and the scene adds no blocks.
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
    // Both texts are parsed, so different spellings of one guid value match. The first match wins,
    // and the pointer holds only until Blocks changes.
    const Block* FindBlock(const std::string& guid) const
    {
        for (const Block& b : Blocks)
            if (qe::ParseGuidText(b.Guid) == qe::ParseGuidText(guid))
                return &b;
        return nullptr;
    }
};

inline std::vector<std::string> GuidList(const CSettingsGroup& block, const char* list)
{
    std::vector<std::string> guids;
    if (const CSettingsGroup* node = block.FindChild(XmlName(list)))
    {
        for (const CSettingsGroup* item : Children(*node))
            guids.push_back(Attr(*item, "guid"));
    }
    return guids;
}

inline void ReadTree(const CSettingsGroup& slot, Block& block, std::vector<Leaf>& out)
{
    const auto commands = Children(slot);
    if (commands.empty())
        return;
    if (commands.size() > 1)
        block.ExtraTrees.push_back(Name(slot));
    // Only the first command gives leaves, but the whole slot goes to CollectContainers, so
    // nesting in the extra trees is recorded too. Leaves are appended, which lets several slots
    // fill one list.
    CollectLeaves(*commands.front(), out);
    CollectContainers(slot, block.Containers);
}

inline Block ReadBlock(const CSettingsGroup& node, const std::string& scene, const std::string& owner)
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
    // This slot order is the order of leaves in Tree, so a passage's preopen leaves come before
    // its postopen ones wherever the document puts them.
    for (const char* slot : {"correct_commands", "commands", "preopen_commands", "postopen_commands"})
        for (const CSettingsGroup* tree : Children(node, slot))
        {
            // For these two kinds each commands element is a separate response, kept even when its
            // tree is empty, so that its item can still complete an environment_block.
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

inline std::vector<Quest> ReadWorld(const CSettingsGroup& document)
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
            // The leading 0 makes a missing attribute read as 0 instead of making stoul throw. The
            // base is 10 by default, so 16 becomes 016 and still reads as 16, not as octal.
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
                        // Members sit in the columns of direct children of scripts and join the
                        // list under their own kind, apart from their owner, whose guid they
                        // carry.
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
inline std::string ItemPath(const std::string& arg, const std::string& scene)
{
    // In scene hall, key becomes hall/key, while mini/key stays as it is.
    return arg.find('/') == std::string::npos ? scene + "/" + arg : arg;
}

struct Play
{
    bool Completed = false;
    // Blocks that never completed (groups and cycles only gate their members).
    std::set<std::string> NeverCompleted;
    std::set<std::string> Reached;
};

inline Play PlayLevel(const Quest& quest)
{
    Play play;
    std::set<uint64_t> done;
    std::set<std::string> held;
    // The first scene with bit 0 set is the start. Without one Reached begins empty, and only
    // auto_action_block and or_block, which ignore the scene, can complete at first.
    for (const Scene& s : quest.Scenes)
        if (s.Flags & 1)
        {
            play.Reached.insert(s.Id);
            break;
        }
    auto all = [&](const std::vector<std::string>& guids) {
        for (const std::string& g : guids)
            if (!done.count(qe::ParseGuidText(g)))
                return false;
        return true;
    };
    // The empty check is needed because all gives true for an empty list, which would block
    // everything that has no block inputs. With two inputs, both must be done before they block.
    auto blocked = [&](const std::vector<std::string>& guids) { return !guids.empty() && all(guids); };
    auto unlocked = [&](const Block& b) {
        if (b.Owner.empty())
            return true;
        // A member needs its owner's lists satisfied besides its own. An owner guid that finds no
        // block keeps the member locked for the whole play.
        const Block* owner = quest.FindBlock(b.Owner);
        return owner && all(owner->Unblock) && !blocked(owner->BlockList);
    };
    auto run = [&](const Block& b, const std::vector<Leaf>& tree) {
        for (const Leaf& leaf : tree)
        {
            // Keys in held have the form scene/item. A complete_level leaf only sets the flag: the
            // leaves after it and the remaining passes still run, so NeverCompleted also reflects
            // what completes afterwards.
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
        // Finished blocks are known by guid value, so a block runs at most once and blocks of
        // equal guid count as one.
        if (done.count(qe::ParseGuidText(b.Guid)) || !unlocked(b))
            return nullptr;
        const bool here = play.Reached.count(b.Scene) > 0;
        // ActiveObject is looked up in held as written, so it has to carry its scene, as the keys
        // from ItemPath do.
        if (b.Kind == "action_block")
            return here && all(b.Conditions) && all(b.Unblock) && (b.ActiveObject.empty() || held.count(b.ActiveObject))
                       ? &b.Tree
                       : nullptr;
        if (b.Kind == "environment_block")
        {
            if (!here || !all(b.Unblock) || blocked(b.BlockList))
                return nullptr;
            // The first usable response in document order wins: if the hand is listed before a
            // held item, the hand's tree runs.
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
                if (done.count(qe::ParseGuidText(g)))
                    return &b.Tree;
            return nullptr;
        }
        // Groups and cycles end here; they never complete and act only through unlocked.
        return nullptr;
    };
    // Each pass that sets changed adds a new guid to done, and ready turns finished guids down, so
    // the loop ends. Effects show at once: an item taken by one block can serve a later block in
    // the same pass. No choice is undone, so the result describes one order of play, not all
    // possible ones.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (const Block& b : quest.Blocks)
            if (const std::vector<Leaf>* tree = ready(b))
            {
                // The minigame block's stored tree is never run.
                if (b.Kind != "minigame_block")
                    run(b, *tree);
                // Later blocks of the target scene can already complete in this same pass.
                if (b.Kind == "scene_block")
                    play.Reached.insert(b.Target);
                done.insert(qe::ParseGuidText(b.Guid));
                changed = true;
            }
    }
    for (const Block& b : quest.Blocks)
        if (b.Kind != "group" && b.Kind != "cycle" && !done.count(qe::ParseGuidText(b.Guid)))
            play.NeverCompleted.insert(b.Id.empty() ? b.Guid : b.Id);
    return play;
}

} // namespace mw::test::quest_play
