// The GUI definitions: the demo's templates and windows and the showcase's
// windows load, every name they use (templates, surfaces, fonts, sounds,
// texts in both languages) is declared in the demo's data, every window
// builds, and the showcase's windows hold a widget for every framework kind
// the factory knows.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/ClipLibrary.h"
#include "core/DeclarationRegistry.h"
#include "core/Settings.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/CountedRef.h"
#include "gui/WidgetFactory.h"
#include "gui/Window.h"
#include "sound/SoundRegistry.h"
#include "tests/graphics/TextureFixtures.h"

namespace mw::test
{
namespace
{

using core::CFixedString88;
using core::CSettingsGroup;

// The length is passed along with the pointer, so the copy takes its size from the name and does
// not depend on a terminating zero.
std::string Text(const core::CFixedString& name)
{
    return std::string(static_cast<const char*>(name.RawChars()), name.Length());
}

// Calls visit(element, value name, value text) for every value at any depth.
template <class Visit>
void ForEachValue(const CSettingsGroup& group, const Visit& visit)
{
    // The group's own values are visited before those of its children, so a caller passing a whole
    // section also gets the values on the section element itself.
    for (size_t i = 0; i < group.GetValueCount(); ++i)
    {
        const core::CFixedString& name = group.GetValueName(i);
        visit(group, Text(name), group.GetValue(name));
    }
    for (const CSettingsGroup* child = group.FirstChild(); child; child = child->NextSibling())
        ForEachValue(*child, visit);
}

// Every element of the group at any depth, by element name.
void CollectElements(const CSettingsGroup& group, std::multimap<std::string, const CSettingsGroup*>& out)
{
    // Only descendants are collected, never the group passed in. The map holds plain pointers into
    // the settings tree, so the settings must outlive it. A multimap is needed because many
    // elements share a name, such as the windows.
    for (const CSettingsGroup* child = group.FirstChild(); child; child = child->NextSibling())
    {
        out.emplace(Text(child->GetName()), child);
        CollectElements(*child, out);
    }
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: with a shorter text the unsigned subtraction would wrap
    // round. For "list_back" and "_back" it compares the 5 characters from position 4. A text
    // equal to the ending also matches.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The string ids of a strings file.
std::set<std::string> StringIds(const char* path)
{
    core::CSettings strings;
    // A failed load is recorded without stopping, so the caller still gets a set and the missing
    // ids show up as further failures.
    EXPECT_TRUE(strings.LoadXml(path)) << path;
    std::set<std::string> ids;
    // The entries lie two levels down: the loop runs over the children of the settings' first
    // child. Ids that occur twice merge in the set.
    for (const CSettingsGroup* s = strings.GetFirstChild().FirstChild(); s; s = s->NextSibling())
        ids.insert(s->GetValue(CFixedString88("id")));
    return ids;
}

// Gathers the ids of the group's own declarations, then descends into its subgroups, so fonts
// declared at any depth end up in one flat set.
void CollectFonts(const core::CDeclarationGroup& group, std::set<std::string>& out)
{
    for (const auto& font : group.GetDeclarations())
        out.insert(static_cast<const char*>(font.GetId()->RawChars()));
    for (const auto& child : group.GetGroups())
        CollectFonts(child, out);
}

class DemoGuiData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both files load into the same settings object, and Templates() and Windows() each pick
        // their own section out of it. A failed assertion here keeps the test body from running on
        // half the data.
        ASSERT_TRUE(m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_Settings.LoadXml("properties/gui.xml"));
        // As the showcase loads them: the demo's templates, its own windows.
        ASSERT_TRUE(m_Showcase.LoadXml("properties/guitemplates.xml"));
        // The showcase's windows lie outside the data folder, so they are addressed by a full path
        // from the source folder and loaded with LoadXmlFromFile.
        const std::filesystem::path windows =
            std::filesystem::path(MW_SOURCE_DIR) / "tests" / "app" / "showcase" / "showcase_gui.xml";
        ASSERT_TRUE(m_Showcase.LoadXmlFromFile(windows.u16string().c_str())) << windows;
    }

    const CSettingsGroup& Templates() const { return m_Settings.GetChild(CFixedString88("GUITemplates")); }
    // The game's windows.
    const CSettingsGroup& Windows() const { return m_Settings.GetChild(CFixedString88("GUI")); }
    const CSettingsGroup& ShowcaseTemplates() const { return m_Showcase.GetChild(CFixedString88("GUITemplates")); }
    const CSettingsGroup& ShowcaseWindows() const { return m_Showcase.GetChild(CFixedString88("GUI")); }

    // Declared before the settings, so it is constructed first and already in place when SetUp
    // loads its relative "properties/..." paths.
    CWorkingDir m_Cwd{std::filesystem::path(MW_SOURCE_DIR) / "data"};
    core::CSettings m_Settings;
    core::CSettings m_Showcase;
};

// First gathers the declared names of each sort into sets and registries, then walks every GUI
// value and lets the value's name decide which of them must know its text.
TEST_F(DemoGuiData, EveryNameTheGuiUsesIsDeclared)
{
    core::CResourceRegistry surfaces;
    ASSERT_TRUE(surfaces.Load());
    core::CDeclarationRegistry declarations;
    declarations.Load("properties/fonts.xml", nullptr);
    std::set<std::string> fonts;
    CollectFonts(declarations, fonts);
    sound::CSoundRegistry soundRegistry;
    ASSERT_TRUE(soundRegistry.Load());
    std::set<std::string> sounds;
    for (uint32_t i = 0; i < soundRegistry.GetCount(); ++i)
    {
        sound::SSoundDeclaration declaration;
        if (soundRegistry.GetDeclaration(i, declaration))
            sounds.insert(declaration.m_Id.c_str());
    }
    misc::anim::CClipLibrary clips;
    ASSERT_TRUE(clips.Load());
    const std::set<std::string> english = StringIds("properties/strings.xml");
    const std::set<std::string> german = StringIds("!langs/de/properties/strings.xml");

    size_t checked = 0;
    // The branches are tried in order and the first match wins, so a name starting with "sound"
    // but ending in "_image" counts as a surface. The rfind from position 0 is a prefix test:
    // "sound_x" matches through it, "x_sound" through its ending.
    auto check = [&](const CSettingsGroup& element, const std::string& name, const std::string& text) {
        const std::string where = Text(element.GetName()) + " " + element.GetValue(CFixedString88("id")) + " " + name;
        if (text.empty())
            return;
        // Counted in advance and taken back in the last branch, so only values that were really
        // looked up remain in the count.
        ++checked;
        if (EndsWith(name, "_template") && name != Text(element.GetName()))
        {
            // A reference to a template of that kind.
            EXPECT_NE(Templates().FindChildByValue(CFixedString88(name.c_str()), CFixedString88("id"), text), nullptr)
                << where << " = " << text;
        }
        else if (name == "image" || name == "background" || name == "frame" || name == "progress" ||
                 EndsWith(name, "_image") || EndsWith(name, "_background") || EndsWith(name, "_back"))
            EXPECT_NE(surfaces.FindSurface(CFixedString88(text.c_str())), nullptr) << where << " = " << text;
        else if (name == "clip")
            EXPECT_NE(clips.FindClip(CFixedString88(text.c_str())), nullptr) << where << " = " << text;
        else if (name == "font")
            EXPECT_TRUE(fonts.count(text)) << where << " = " << text;
        else if (name.rfind("sound", 0) == 0 || EndsWith(name, "_sound"))
            EXPECT_TRUE(sounds.count(text)) << where << " = " << text;
        else if ((name == "text" || name == "tool_tip_text" || name == "caption") && text[0] == '$')
        {
            // The empty texts have already returned, so reading the first character is fine. The
            // "$" marks a string id and is cut off before the lookup: "$play" is sought as "play".
            // Text without it is literal and not counted.
            EXPECT_TRUE(english.count(text.substr(1))) << where << " = " << text;
            EXPECT_TRUE(german.count(text.substr(1))) << where << " = " << text << " (German)";
        }
        else
            --checked;
    };
    // The showcase's templates need no walk of their own, as they come from the same file as
    // these. For that reason the check can also resolve the showcase windows' template references
    // here.
    ForEachValue(Templates(), check);
    ForEachValue(Windows(), check);
    ForEachValue(ShowcaseWindows(), check);
    // Guards against a pass without content: if the sections were nearly empty or the value names
    // changed, few lookups would happen and none would fail.
    EXPECT_GT(checked, 20u);
}

// Builds every window element of the elements with the templates, by id.
std::map<std::string, misc::CCountedRef<gui::CWindow>> BuildWindows(
    const std::multimap<std::string, const CSettingsGroup*>& elements, const CSettingsGroup& templates)
{
    std::map<std::string, misc::CCountedRef<gui::CWindow>> windows;
    for (const auto& [name, element] : elements)
    {
        if (name != "window")
            continue;
        // The map's counted reference keeps the window alive after this loop and in the caller. A
        // later window with the same id would replace the earlier one.
        auto window = misc::CCountedRef<gui::CWindow>(new gui::CWindow());
        window->LoadFromXml(*element, templates);
        // The layout is brought up to date before the width is read below.
        window->UpdateLayout();
        const std::string id = element->GetValue(CFixedString88("id"));
        EXPECT_GT(window->GetWidth(), 0.0f) << id << ": the background gives the window its size";
        windows[id] = window;
    }
    return windows;
}

TEST_F(DemoGuiData, TheShowcaseWindowsBuildEveryFrameworkKind)
{
    // Uses the shared instances, unlike the other test's local registry, so what is loaded here
    // stays for later tests in the same process. The surfaces must be loaded before the texture
    // manager reads them.
    core::CResourceRegistry& surfaces = core::CResourceRegistry::GetInstance();
    ASSERT_TRUE(surfaces.Load());
    graphics::CTextureManager::GetInstance().LoadTextureInformation(surfaces);
    gui::CWidgetFactory& factory = gui::CWidgetFactory::GetInstance();
    factory.RegisterStandardWidgets();

    // The game's windows build as well.
    std::multimap<std::string, const CSettingsGroup*> gameElements;
    CollectElements(Windows(), gameElements);
    // The returned windows are dropped at once; this call matters for the expectations made while
    // building.
    BuildWindows(gameElements, Templates());

    std::multimap<std::string, const CSettingsGroup*> elements;
    CollectElements(ShowcaseWindows(), elements);
    std::map<std::string, misc::CCountedRef<gui::CWindow>> windows = BuildWindows(elements, ShowcaseTemplates());
    ASSERT_TRUE(windows.count("demo_menu"));
    ASSERT_TRUE(windows.count("demo_media"));

    // Each element of a registered kind became a widget of the window it is in.
    auto windowOf = [](const CSettingsGroup* element) {
        // Climbs from the element itself, so a window yields its own id. Without a window above,
        // the climb ends at the topmost element.
        while (element->GetParent() && Text(element->GetName()) != "window")
            element = element->GetParent();
        return element->GetValue(CFixedString88("id"));
    };
    for (const auto& [name, element] : elements)
    {
        if (!factory.IsRegistered(CFixedString88(name.c_str())))
            continue;
        const std::string id = element->GetValue(CFixedString88("id"));
        ASSERT_FALSE(id.empty()) << "every showcase widget has an id: " << name;
        // Indexing the map with an unknown id would insert an empty reference, so this relies on
        // each registered element lying in a window that was built above.
        EXPECT_TRUE(windows[windowOf(element)]->FindChild(CFixedString88(id.c_str()), true)) << name << " " << id;
    }

    // This list is kept by hand: a new widget kind is only covered once its name is added here.
    const char* kinds[] = {"label_widget",    "image_widget",     "button_widget",       "checkbox_widget",
                           "edit_widget",     "slider_widget",    "scroll_widget",       "list_widget",
                           "combobox_widget", "tab_widget",       "table_widget",        "image_box_widget",
                           "progress_bar_widget", "clip_widget",  "flash_widget"};
    std::string registeredButUnused;
    // A kind the factory does not know is passed over, so builds with fewer widgets still succeed.
    // The missing names are joined into one string, so a single failure lists them all.
    for (const char* kind : kinds)
        if (factory.IsRegistered(CFixedString88(kind)) && !elements.count(kind))
            registeredButUnused += std::string(" ") + kind;
    EXPECT_EQ(registeredButUnused, "") << "kinds the showcase's windows do not show";
    // The four kinds every build has.
    for (const char* kind : {"label_widget", "image_widget", "button_widget", "checkbox_widget"})
        EXPECT_TRUE(elements.count(kind)) << kind;
}

} // namespace
} // namespace mw::test
