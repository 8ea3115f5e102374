/*
 * Builds a complete brewing setup from a generated quest XML and lets a test steer it through
 * public fields and observe it through one shared log. CBrewingWorld writes the XML, loads it,
 * starts the scripts, and passes each block the factory creates to the brewing system, whose
 * manager then drives the fake stations and the fake book. The fakes answer from their fields and
 * note the calls they receive, so a test sets a field, acts on the manager or the views, and reads
 * Logged(). The log is shared by the whole process and is emptied when a world is built, so two
 * worlds alive at once would mix their entries.
 */
#pragma once

// A small Progress quest whose scripts make brewing stations of the tests
// and a recipe book of the tests, routed into a real brewing minigames
// manager; recipes, the ingredient bar and the system's services are
// stand-ins whose answers the test sets. Every call of interest is written
// to one log as "who.Call(argument)".
//
// Scenes: "s_room" (main), "ms_witches_house_fireplace" (the brewing scene:
// stations "blow" and "cork", a clip "glow" and an image "pic"),
// "ms_crush" (station "crush"), "ms_cut" (station "cut"), "ms_shelf" and
// "ms_jar" (empty miniscenes), "ms_witches_house_fireplace_book_of_potion"
// (the book).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FixedString.h"
#include "core/SettingsGroup.h"
#include "game/brewing/ProgressMinigame.h"
#include "game/brewing/ProgressMinigamesManager.h"
#include "game/brewing/ProgressNotepad.h"
#include "game/brewing/ProgressSkipButton.h"
#include "game/brewing/ProgressSystem.h"
#include "game/shell/SceneViewManager.h"
#include "qe/MinigameFactory.h"
#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"
#include "qe/scripts/ScriptDatabase.h"
#include "tests/game/shell/SceneViewFixtures.h"
#include "tests/graphics/TextureFixtures.h"
#include "tests/qe/scripts/BlockWorld.h"
#include "tests/support/TempDir.h"

namespace game::test
{

// The static inside an inline function gives one log for the whole test program, even when several
// test sources include this header.
inline std::vector<std::string>& BrewLog()
{
    static std::vector<std::string> log;
    return log;
}
inline void Note(const std::string& entry) { BrewLog().push_back(entry); }
// Takes the base string type, so strings of different capacity work, and copies exactly Length()
// characters without relying on a terminator.
inline std::string Text(const mw::core::CFixedString& text)
{
    return std::string(static_cast<const char*>(text.RawChars()), text.Length());
}
// The log's entries that start with the prefix, in order.
inline std::vector<std::string> Logged(const std::string& prefix = "")
{
    // Returns copies, so the result stays valid after the log is cleared. An empty prefix matches
    // every entry, and an entry shorter than the prefix does not match. For example, "crush."
    // selects the crush station's calls but not those of "cut".
    std::vector<std::string> out;
    for (const std::string& entry : BrewLog())
        if (entry.compare(0, prefix.size(), prefix) == 0)
            out.push_back(entry);
    return out;
}

class CFakeMethod : public CProgressMethod
{
public:
    const mw::core::CFixedString88& GetIngredient() const override { return ingredient; }
    bool IsInProgress() const override { return inProgress; }

    mw::core::CFixedString88 ingredient;
    // Set by CFakeStation::UseIngredient when the station has a method. CompleteMethod only logs,
    // so a test that needs the flag lowered must do it itself.
    bool inProgress = false;
};

// A station whose answers the test sets; it logs under its unique id.
class CFakeStation : public CProgressMinigame
{
public:
    // The test's answers.
    bool running = false;
    bool busy = false;
    bool wantsHint = false;
    // Set by the test, or by AutoPerformAction when its countdown runs out.
    bool allDone = false;
    bool takesClick = false;
    bool takesMove = false;
    bool takesUp = false;
    bool loads = true;
    bool hasMethod = false;
    // Bytes its record holds after the 96-byte id; -1 saves nothing.
    int32_t recordInts = -1;
    // AutoPerformAction calls after which it reports all done; -1 never.
    int32_t actionsToDone = -1;
    CFakeMethod method;
    // One "recipe:ingredient" entry per AddRecipeMethod call, kept here instead of in the log;
    // ClearRecipes empties it.
    std::vector<std::string> methods;

    std::string Id() const { return GetUniqueId().c_str(); }
    void AddRecipeMethod(const mw::core::CFixedString& recipe, const mw::core::CSettingsGroup& node) override
    {
        methods.push_back(Text(recipe) + ":" + node.GetValue(mw::core::CFixedString88("ingredient")));
    }
    // Reads only the integers and drops their values. SaveState puts the id in front of them, so
    // the reader must already stand past the id. The read happens even when loads is false, so a
    // refused record is still consumed.
    bool LoadState(qe::CStateReader& reader) override
    {
        for (int32_t i = 0; i < recordInts; ++i)
            reader.ReadInt();
        Note(Id() + ".LoadState");
        return loads;
    }
    // Writes the id whatever recordInts holds, so a caller must first ask GetSaveSize, which
    // reports 0 for a station that saves nothing.
    void SaveState(qe::CStateWriter& writer) override
    {
        writer.WriteString(GetUniqueId());
        for (int32_t i = 0; i < recordInts; ++i)
            writer.WriteInt(i);
    }
    // A recordInts of -1 gives 0 bytes, 0 gives a record of the id alone (96), and 3 gives 96 + 12
    // = 108.
    int32_t GetSaveSize() const override { return recordInts < 0 ? 0 : 96 + 4 * recordInts; }
    int32_t GetMaxSaveSize() const override { return GetSaveSize(); }
    void SelectRecipe(const mw::core::CFixedString& recipe) override { Note(Id() + ".SelectRecipe(" + Text(recipe) + ")"); }
    void DeselectRecipe() override { Note(Id() + ".DeselectRecipe"); }
    bool WantsHint() const override { return wantsHint; }
    void Render(mw::graphics::CRenderer&) override { Note(Id() + ".Render"); }
    void Update(uint32_t ms) override { Note(Id() + ".Update " + std::to_string(ms)); }
    // Logs the size as in "crush.Resize 1920x1080"; the scale is left out of the entry.
    void Resize(int32_t w, int32_t h, float) override { Note(Id() + ".Resize " + std::to_string(w) + "x" + std::to_string(h)); }
    // The call is logged before the answer is given, so a click the station refuses still shows in
    // the log. The same holds for the button release and the move; none of them records the point.
    bool OnMouseClick(mw::core::CPointF) override
    {
        Note(Id() + ".OnMouseClick");
        return takesClick;
    }
    bool OnMouseUp(mw::core::CPointF) override
    {
        Note(Id() + ".OnMouseUp");
        return takesUp;
    }
    bool OnMouseMove(mw::core::CPointF) override
    {
        Note(Id() + ".OnMouseMove");
        return takesMove;
    }
    bool IsRunning() const override { return running; }
    bool IsBusy() const override { return busy; }
    void OnSceneOpened(qe::CScene& s) override { Note(Id() + ".OnSceneOpened(" + s.GetId().c_str() + ")"); }
    // Accepts whatever item it is given. The item is not copied into method.ingredient, so a test
    // that relies on GetIngredient must set that field as well.
    bool UseIngredient(const mw::core::CFixedString& item) override
    {
        Note(Id() + ".UseIngredient(" + Text(item) + ")");
        if (hasMethod)
            method.inProgress = true;
        return true;
    }
    // Counts down to the finished state. With actionsToDone at 2, the first call leaves 1 and the
    // second reaches 0 and sets allDone. At 0 or -1 the first condition fails, so further calls
    // only log.
    void AutoPerformAction() override
    {
        Note(Id() + ".AutoPerformAction");
        if (actionsToDone > 0 && --actionsToDone == 0)
            allDone = true;
    }
    // The method is a member of the station, so the pointer is valid only as long as the station
    // lives.
    CProgressMethod* GetCurrentMethod() override { return hasMethod ? &method : nullptr; }
    bool IsAllDone() const override { return allDone; }
    void ClearRecipes() override { methods.clear(); }
    void ReadBlockKeys() override { Note(Id() + ".ReadBlockKeys"); }
    // Keeps the bar so that a test can check which one was handed over; the text line is ignored.
    void SetOwner(CProgressInventory* bar, CTextLine*) override { ingredientBar = bar; }
    void OnActivated() override { Note(Id() + ".OnActivated"); }
    void OnDeactivated() override { Note(Id() + ".OnDeactivated"); }
    void CompleteMethod() override { Note(Id() + ".CompleteMethod"); }
    // Just this one path gets a hint, so a test can try both answers without setting anything.
    bool CanGiveHint(const mw::core::CFixedString& item) const override { return Text(item) == "ms_crush/herb"; }

    // Not owned, and null until SetOwner is called.
    CProgressInventory* ingredientBar = nullptr;
};

class CFakeNotepad : public CProgressNotepad
{
public:
    bool onTop = false;
    bool loads = true;
    // The ints it saves.
    int32_t entries = 1;

    // Logs how many levels arrived, not what they hold.
    void LoadLevel(const std::vector<const mw::core::CSettingsGroup*>& levels) override
    {
        Note("book.LoadLevel " + std::to_string(levels.size()));
    }
    void SelectEntry(const mw::core::CFixedString& id) override { Note("book.SelectEntry(" + Text(id) + ")"); }
    void UnlockEntry(const mw::core::CFixedString& id) override { Note("book.UnlockEntry(" + Text(id) + ")"); }
    void MarkSelectedBrewed() override { Note("book.MarkSelectedBrewed"); }
    void ShowHint(const mw::core::CFixedString& id) override { Note("book.ShowHint(" + Text(id) + ")"); }
    void HideHint() override { Note("book.HideHint"); }
    void ShowStepPicture(const mw::core::CFixedString& id, int32_t index) override
    {
        Note("book.ShowStepPicture(" + Text(id) + " " + std::to_string(index) + ")");
    }
    bool IsOnTopScene() const override { return onTop; }
    void Render(mw::graphics::CRenderer&) override { Note("book.Render"); }
    // Takes each click that reaches it, so a test can tell from the log whether the book came
    // before the stations.
    bool OnMouseClick(mw::core::CPointF) override
    {
        Note("book.OnMouseClick");
        return true;
    }
    void SaveState(qe::CStateWriter& writer) override
    {
        for (int32_t i = 0; i < entries; ++i)
            writer.WriteInt(7);
    }
    // Reads as many integers as SaveState wrote, provided entries has not changed in between. A
    // different count would leave the reader at the wrong place for whatever follows the book's
    // data.
    bool LoadState(qe::CStateReader& reader) override
    {
        for (int32_t i = 0; i < entries; ++i)
            reader.ReadInt();
        Note("book.LoadState");
        return loads;
    }
    int32_t GetSaveSize() const override { return 4 * entries; }
};

// A recipe: its steps by method name, done or not.
class CFakeRecipe : public CRecipe
{
public:
    CFakeRecipe(const char* id, std::vector<std::pair<std::string, bool>> stepList)
        : idText(id), steps(std::move(stepList))
    {
    }
    bool IsCookable() const override { return cookable; }
    int32_t GetState() const override { return state; }
    const mw::core::CFixedString88& GetId() const override { return idText; }
    // Steps are searched in list order. With crush done and cut pending it returns "cut"; with
    // nothing pending it returns an empty string.
    mw::core::CFixedString88 GetFirstPendingMethod() const override
    {
        for (const auto& [name, done] : steps)
            if (!done)
                return mw::core::CFixedString88(name.c_str());
        return {};
    }
    std::vector<mw::core::CFixedString88> GetDoneSteps() const override { return Steps(true); }
    std::vector<mw::core::CFixedString88> GetPendingSteps() const override { return Steps(false); }
    // Marks the first pending step of that name, so a recipe that lists "cut" twice needs two
    // calls. The ingredient is logged but not compared, and an unknown method leaves the steps as
    // they were although the call is still logged.
    void MarkStepDone(const mw::core::CFixedString& method, const mw::core::CFixedString& ingredient) override
    {
        Note("recipe.MarkStepDone(" + Text(method) + " " + Text(ingredient) + ")");
        for (auto& [name, done] : steps)
            if (!done && name == Text(method))
            {
                done = true;
                return;
            }
    }

    mw::core::CFixedString88 idText;
    std::vector<std::pair<std::string, bool>> steps;
    bool cookable = true;
    int32_t state = Unlocked;

private:
    // Serves both the done and the pending list, keeping the recipe's order in each.
    std::vector<mw::core::CFixedString88> Steps(bool done) const
    {
        std::vector<mw::core::CFixedString88> out;
        for (const auto& [name, isDone] : steps)
            if (isDone == done)
                out.emplace_back(name.c_str());
        return out;
    }
};

class CFakeRecipes : public CRecipes
{
public:
    CRecipe* GetSelectedRecipe() override { return selected; }
    // Not owned; the test keeps the recipe alive while it is selected. Null means that no recipe
    // is selected.
    CRecipe* selected = nullptr;
};

class CFakeBar : public CProgressInventory
{
public:
    // Ignores the recipe. An empty ingredient gives -1, and any other text gives the slot field,
    // even for an item the bar does not hold.
    int32_t GetSlotIndex(const mw::core::CFixedString&, const mw::core::CFixedString& ingredient) const override
    {
        return Text(ingredient).empty() ? -1 : slot;
    }
    bool TakeIntoHand(const mw::core::CFixedString& path) override
    {
        Note("bar.TakeIntoHand(" + Text(path) + ")");
        return true;
    }
    int32_t slot = 2;
};

class CFakeBrewing : public CProgressSystem
{
public:
    CRecipes& GetRecipes() override { return recipes; }
    mw::core::CFixedString88 GetFirstCookableRecipe() const override { return cookable; }
    CProgressInventory* GetIngredientBar() override { return &bar; }
    CProgressSkipButton* GetSkipButton() override { return &button; }
    // Splits the path at its first slash, so "ms_crush/pic" looks for object "pic" in scene
    // "ms_crush". A path without a slash, an unset quest or an unknown scene gives null.
    qe::CSceneObject* FindProgressObject(const mw::core::CFixedString& path) const override
    {
        const std::string text = Text(path);
        const size_t slash = text.find('/');
        qe::CScene* scene = quest && slash != std::string::npos
                                ? quest->FindScene(mw::core::CFixedString88(text.substr(0, slash).c_str()))
                                : nullptr;
        return scene ? scene->FindObject(mw::core::CFixedString88(text.substr(slash + 1).c_str())) : nullptr;
    }
    void CloseTopMiniscene() override { Note("system.CloseTopMiniscene"); }
    void RequestSave() override { Note("system.RequestSave"); }
    // Only the id "brewed" counts as brewed, whatever the recipes' own states say.
    bool IsRecipeBrewed(const mw::core::CFixedString& id) const override { return Text(id) == "brewed"; }

    CFakeRecipes recipes;
    CFakeBar bar;
    CProgressSkipButton button;
    mw::core::CFixedString88 cookable;
    // Not owned. CBrewingWorld sets it before Init and before the scripts start, so object paths
    // can already be resolved while stations are being made.
    qe::CQuest* quest = nullptr;
};

// Matches the factory's creator signature. The block name is ignored because the type is fixed at
// registration, which lets one fake class stand for all four station types.
template <typename T>
std::unique_ptr<qe::CMinigameBase> MakeBlock(const mw::core::CFixedString&)
{
    return std::make_unique<T>();
}

// The quest, the scene views over it and the brewing system with its
// manager; the stations are made when the scripts start.
class CBrewingWorld
{
public:
    // stations: (scene guid, "type unique_id [hint clip]") blocks added to the scripts.
    CBrewingWorld()
    {
        mw::test::RegisterTestCommands();
        auto& factory = qe::CMinigameFactory::GetInstance();
        for (const char* type : {"progress_minigame_crush", "progress_minigame_cut", "progress_minigame_blow",
                                 "progress_minigame_cork"})
            factory.Register(type, &MakeBlock<CFakeStation>);
        factory.Register("progress_notepad", &MakeBlock<CFakeNotepad>);
        // Has to be in place before StartScripts, because the blocks are created there and reach
        // the manager only through this callback.
        factory.SetCreatedCallback(&OnCreated, this);
        BrewLog().clear();
        m_Dir.Write(qe::CQuestDatabase::kXmlPath, Xml());
        {
            // Neither load takes a path, so the temporary directory must be the current one while
            // they run. The inner block limits the change to these two calls.
            mw::test::CWorkingDir cwd(m_Dir.Path());
            m_Database.Load();
            qe::scripts::CScriptDatabase::GetInstance().Load();
        }
        m_Quest = m_Database.CreateQuest(mw::core::CFixedString88("Progress"), nullptr, &m_Saves);
        m_Views.SetGameWindow(&m_Host);
        m_Views.Layout(1920, 1080, 1.0f);
        m_Views.SetQuest(m_Quest.get());
        Brewing.quest = m_Quest.get();
        Brewing.Init(nullptr, nullptr, &m_Views);
        Brewing.button.SetManager(&Manager());
        // Creates the blocks, and OnCreated hands each accepted one to the brewing system. Opening
        // scenes comes after this, so the stations already exist when the views open.
        m_Quest->StartScripts();
        m_Views.OpenScene(Scene("s_room"), false);
        m_Views.OpenScene(Scene("ms_witches_house_fireplace"), false);
        // Drops what starting and opening logged, so a test sees only the calls it causes itself.
        BrewLog().clear();
    }
    ~CBrewingWorld()
    {
        // Brewing is declared first and so destroyed last, after the quest and the views. The
        // stations are released here, while both still exist.
        Brewing.ClearMinigames();
        // The factory outlives this object and holds a pointer to it, so the callback must go
        // before the world does.
        qe::CMinigameFactory::GetInstance().SetCreatedCallback(nullptr, nullptr);
        qe::scripts::CScriptDatabase::GetInstance().Clear();
    }
    // The factory keeps this object's address, and the quest and the views hold pointers to its
    // members, so a copy would leave them tied to the original.
    CBrewingWorld(const CBrewingWorld&) = delete;
    CBrewingWorld& operator=(const CBrewingWorld&) = delete;

    CProgressMinigamesManager& Manager() { return Brewing.GetMinigamesManager(); }
    CSceneViewManager& Views() { return m_Views; }
    // The id must name a scene of the quest, because the result is dereferenced unchecked.
    qe::CScene& Scene(const char* id) { return *m_Quest->FindScene(mw::core::CFixedString88(id)); }
    std::string Top() { return m_Views.GetTopView().GetScene()->GetId().c_str(); }
    CFakeStation& Station(const char* id)
    {
        for (const auto& m : Manager().GetMinigames())
            if (m->GetUniqueId() == mw::core::CFixedString88(id))
                return static_cast<CFakeStation&>(*m);
        // An unknown id yields this spare station, which is not registered with the manager. It is
        // shared by all such lookups, so values set on it last for the rest of the run.
        static CFakeStation none;
        return none;
    }
    // Requires that the book's block has been created, which the constructor's script start does.
    CFakeNotepad& Book() { return static_cast<CFakeNotepad&>(*Manager().GetNotepad()); }

    // Stations in this order: crush (ms_crush), cut (ms_cut), blow and cork (the brewing scene).
    static std::string Xml()
    {
        const auto station = [](const char* guid, const char* type, const char* id, const char* extra = "") {
            return std::string("<minigame_block guid=\"") + guid + "\" minigame=\"" + type +
                   "\"><arguments><argument key=\"minigame_unique_id\" value=\"" + id + "\"/>" + extra +
                   "</arguments></minigame_block>";
        };
        // Content is tied to a scene by guid, not by id, so the guid given here must equal the one
        // in the Structure part, as with "MCrush" and ms_crush.
        const auto scene = [](const char* guid, const std::string& objects, const std::string& scripts) {
            return std::string("<scene_content guid=\"") + guid + "\"><objects>" + objects +
                   "</objects><scripts>" + scripts + "</scripts></scene_content>";
        };
        // Placed in both ms_crush and the brewing scene, so the bare name is not enough to tell
        // which picture is meant.
        const std::string pic = "<image id=\"pic\" guid=\"Ipic\" color=\"#255 255 255 255\" offset=\"50 50\" size=\"10 10\"/>";
        const std::string glow = "<clip id=\"glow\" guid=\"Cglow\" clip_id=\"none\" color=\"#255 255 255 255\" "
                                 "offset=\"50 50\" size=\"10 10\"/>";
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quest_data><Structure><quest id=\"Progress\">"
                          "<scene id=\"s_room\" guid=\"SRoom\" flags=\"1\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_witches_house_fireplace\" guid=\"MFire\" flags=\"2\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_crush\" guid=\"MCrush\" flags=\"2\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_cut\" guid=\"MCut\" flags=\"2\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_shelf\" guid=\"MShelf\" flags=\"2\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_jar\" guid=\"MJar\" flags=\"2\" size=\"1920 1080\"/>"
                          "<scene id=\"ms_witches_house_fireplace_book_of_potion\" guid=\"MBook\" flags=\"2\" "
                          "size=\"1920 1080\"/>"
                          "</quest></Structure>";
        xml += scene("SRoom", "", "");
        // Three hint values under one repeated key cover different cases: a name without a scene,
        // a full path to an image, and a full path to a clip.
        xml += scene("MCrush", pic, station("BCrush", "progress_minigame_crush", "crush",
                                            "<argument key=\"hint_clip_full_id\" value=\"glow\"/>"
                                            "<argument key=\"hint_clip_full_id\" value=\"ms_witches_house_fireplace/pic\"/>"
                                            "<argument key=\"hint_clip_full_id\" value=\"ms_witches_house_fireplace/glow\"/>"));
        xml += scene("MCut", "", station("BCut", "progress_minigame_cut", "cut"));
        xml += scene("MFire", glow + pic,
                     station("BBlow", "progress_minigame_blow", "blow") + station("BCork", "progress_minigame_cork", "cork"));
        xml += scene("MShelf", "", "");
        xml += scene("MJar", "", "");
        // The book has no unique id argument, so it is reached through GetNotepad and not through
        // Station.
        xml += scene("MBook", "", "<minigame_block guid=\"BBook\" minigame=\"progress_notepad\"><arguments/></minigame_block>");
        return xml + "</quest_data>";
    }

    CFakeBrewing Brewing;

private:
    // Static because the factory takes a plain function with an untyped pointer, which must be the
    // world passed to SetCreatedCallback. Returns false for a block type the brewing system does
    // not accept, and true once the block has been handed over.
    static bool OnCreated(const mw::core::CFixedString& name, qe::CMinigameBase& object, void* self)
    {
        auto* world = static_cast<CBrewingWorld*>(self);
        if (!world->Brewing.AcceptsBlockType(name))
            return false;
        world->Brewing.AddBlock(name, object);
        return true;
    }

    // Members are destroyed in reverse order: the views go before the host and the quest they
    // point to, and the quest goes before the save counter and the database it was made from.
    mw::test::CTempDir m_Dir;
    qe::CQuestDatabase m_Database;
    mw::test::CSaveCount m_Saves;
    std::unique_ptr<qe::CQuest> m_Quest;
    mw::test::CRecordingHost m_Host;
    CSceneViewManager m_Views;
};

} // namespace game::test
