// The game's message box on the demo's GUI data: the buttons each set shows,
// the accept callback run by ok and yes only, every button closing the
// dialog, the titled dialog's ornament put 80 above the message, and the
// placement in design units outside a game.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "core/FixedString.h"
#include "core/StringTable.h"
#include "core/TextHelpers.h"
#include "game/menus/GenericDialog.h"
#include "graphics/ResourceRegistry.h"
#include "graphics/TextureManager.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetFactory.h"
#include "tests/game/hud/HudDemoFixture.h"
#include "tests/game/shell/GameDataFixture.h"

namespace game::test
{
namespace
{

using mw::core::CFixedString88;
using mw::misc::CCountedRef;

// What the last accept callback received. The callback is a plain function that can't capture the
// test, so it leaves its arguments here for the test to read.
struct SAccepted
{
    int calls = 0;
    CGenericDialog* dialog = nullptr;
    mw::gui::CBaseWindow* context = nullptr;
};
// Shared by the tests of this process, so it has to be cleared before each count: SetUp does that,
// and so does each row of the button test.
SAccepted g_Accepted;

void Accept(CGenericDialog* dialog, mw::gui::CBaseWindow* context)
{
    ++g_Accepted.calls;
    g_Accepted.dialog = dialog;
    g_Accepted.context = context;
}

class GenericDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops the calls and the pointers left by an earlier test, whose dialog and parent are
        // gone by now.
        g_Accepted = {};
        m_App = std::make_unique<mw::core::CApplication>();
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/guitemplates.xml"));
        ASSERT_TRUE(m_App->m_Settings.LoadXml("properties/gui.xml"));
        // SetUp runs before each test, but the surface registry and the texture manager are
        // singletons that outlive it. The static initialiser runs the load once per process.
        static const bool surfaces = [] {
            mw::core::CResourceRegistry& registry = mw::core::CResourceRegistry::GetInstance();
            registry.Load();
            mw::graphics::CTextureManager::GetInstance().LoadTextureInformation(registry);
            return true;
        }();
        ASSERT_TRUE(surfaces);
        ASSERT_TRUE(LoadDemoTexts());
        mw::gui::CWidgetFactory::GetInstance().RegisterStandardWidgets();
        // The source size equals the parent's size below, so the scale is 1 and the placement test
        // can compare positions in design units directly.
        m_App->m_Renderer.SetSourceSize(1440, 1080);
        m_Parent = CCountedRef<mw::gui::CBaseWindow>(new mw::gui::CBaseWindow(CFixedString88("menu")));
        m_Parent->SetSize(1440, 1080);
    }

    // Made as the game makes every dialog, and opened over the parent.
    CGenericDialog& Open(int32_t buttons)
    {
        // The dialog starts as a raw pointer and gets its owner when OpenModal receives the
        // counted reference. The returned C++ reference is therefore good only until the parent
        // drops the dialog, which happens in the parent's Update after a button has closed it.
        CGenericDialog* dialog = CreateGenericDialog(buttons);
        // The callback and its context are set before the dialog opens. The context is the parent,
        // so a test can check that the same pointer arrives in Accept.
        dialog->SetOnAccept(&Accept)->SetCallbackContext(m_Parent.Get());
        m_Parent->OpenModal(CCountedRef<mw::gui::CBaseWindow>(dialog));
        return *dialog;
    }

    // Hands the event straight to the dialog with the button as its sender, so no mouse position
    // or hit test is involved.
    static void Press(CGenericDialog& dialog, const char* button)
    {
        mw::gui::CWidget* sender = dialog.GetButton(button);
        // A failed assertion leaves this helper only. The calling test goes on and fails at its
        // own checks.
        ASSERT_NE(sender, nullptr) << button;
        dialog.OnEvent("pressed", sender);
    }

    // A button counts as shown when it exists and is neither hidden nor on its way out. One the
    // dialog doesn't have counts as not shown, so a row can expect false for either reason.
    static bool Shown(const CGenericDialog& dialog, const char* button)
    {
        const mw::gui::CWidget* widget = dialog.GetButton(button);
        return widget && !widget->HasFlags(mw::gui::kFlagHidden) && !widget->HasFlags(mw::gui::kFlagClosing);
    }

    // Members are destroyed in reverse order: the parent with its dialogs goes first, then the
    // application, and the data folder last.
    CGameDataFolder m_Data;
    std::unique_ptr<mw::core::CApplication> m_App;
    CCountedRef<mw::gui::CBaseWindow> m_Parent;
};

TEST_F(GenericDialog, EachButtonSetShowsItsButtonsAndHidesTheOthers)
{
    struct Case
    {
        int32_t buttons;
        bool ok, cancel, yes, no;
    };
    const Case cases[] = {{CGenericDialog::kOk, true, false, false, false},
                          {CGenericDialog::kOkCancel, true, true, false, false},
                          {CGenericDialog::kYesNo, false, false, true, true}};
    for (const Case& c : cases)
    {
        CGenericDialog& dialog = Open(c.buttons);
        EXPECT_EQ(Shown(dialog, "ok_button"), c.ok) << c.buttons;
        EXPECT_EQ(Shown(dialog, "cancel_button"), c.cancel) << c.buttons;
        EXPECT_EQ(Shown(dialog, "yes_button"), c.yes) << c.buttons;
        EXPECT_EQ(Shown(dialog, "no_button"), c.no) << c.buttons;
        // The parent's update drops the hidden buttons from the children;
        // the dialog still answers for them.
        m_Parent->Update();
        // Asked in the yes/no row too, where the ok button is among the hidden ones.
        EXPECT_NE(dialog.GetButton("ok_button"), nullptr);
    }
}

TEST_F(GenericDialog, OkAndYesAcceptAndEveryButtonClosesTheDialog)
{
    struct Case
    {
        int32_t buttons;
        const char* button;
        bool accepts;
    };
    const Case cases[] = {{CGenericDialog::kOk, "ok_button", true},
                          {CGenericDialog::kOkCancel, "ok_button", true},
                          {CGenericDialog::kOkCancel, "cancel_button", false},
                          {CGenericDialog::kYesNo, "yes_button", true},
                          {CGenericDialog::kYesNo, "no_button", false}};
    for (const Case& c : cases)
    {
        // Cleared for each row, so the count below is this row's alone and can be compared with 0
        // or 1.
        g_Accepted = {};
        CGenericDialog& dialog = Open(c.buttons);
        // The same sender with another event name comes first. If the dialog looked at the sender
        // alone, it would already be closing at the next check.
        dialog.OnEvent("released", dialog.GetButton(c.button));
        EXPECT_FALSE(dialog.HasFlags(mw::gui::kFlagClosing)) << "only a press counts";
        Press(dialog, c.button);
        EXPECT_EQ(g_Accepted.calls, c.accepts ? 1 : 0) << c.button;
        if (c.accepts)
        {
            EXPECT_EQ(g_Accepted.dialog, &dialog);
            EXPECT_EQ(g_Accepted.context, m_Parent.Get());
        }
        EXPECT_TRUE(dialog.HasFlags(mw::gui::kFlagClosing)) << c.button;
        // The closing dialog stays in the parent until the next Update. It is disabled for that
        // time as well as marked as closing.
        EXPECT_TRUE(dialog.HasFlags(mw::gui::kFlagDisabled)) << c.button;
        // This Update gives up the parent's reference, and the test holds no other. The checks on
        // the dialog therefore come before it, and after it only the parent is asked.
        m_Parent->Update();
        EXPECT_FALSE(m_Parent->GetModalWindow()) << "the parent dropped the dialog";
    }
    // Ok without a callback just closes.
    CGenericDialog* bare = CreateGenericDialog(CGenericDialog::kOk);
    m_Parent->OpenModal(CCountedRef<mw::gui::CBaseWindow>(bare));
    // No Update follows this press, so the parent still holds the dialog and the raw pointer can
    // be read on the next line.
    Press(*bare, "ok_button");
    EXPECT_TRUE(bare->HasFlags(mw::gui::kFlagClosing));
}

TEST_F(GenericDialog, TextsComeFromTheStringTableOrAsTheyAre)
{
    CGenericDialog& dialog = Open(CGenericDialog::kYesNo);
    // The numbers are ids in the string table. The checks below look up the same ids, so the test
    // doesn't depend on the wording of the demo's texts.
    dialog.SetTitle(254)->SetMessage(234);
    ASSERT_NE(dialog.GetTitleLabel(), nullptr);
    ASSERT_NE(dialog.GetMessageLabel(), nullptr);
    const mw::core::CStringTable& strings = mw::core::CStringTable::GetInstance();
    EXPECT_EQ(dialog.GetTitleLabel()->GetText().GetText(), std::u16string(strings.GetString(254)));
    EXPECT_EQ(dialog.GetMessageLabel()->GetText().GetText(), std::u16string(strings.GetString(234)));
    // This setter takes the text itself and replaces the one that came from the table.
    dialog.SetMessageText(u"Delete Ada?");
    EXPECT_EQ(dialog.GetMessageLabel()->GetText().GetText(), u"Delete Ada?");

    // The untitled look has neither title nor ornament.
    CGenericDialog plain(CGenericDialog::kOk, false);
    EXPECT_EQ(plain.GetTitleLabel(), nullptr);
    // There is no title label to write to here, so the call has to do nothing instead of using the
    // null pointer.
    plain.SetTitle(254);
    ASSERT_NE(plain.GetMessageLabel(), nullptr);
}

TEST_F(GenericDialog, OpeningLaysOutTheOrnamentAndCentresInDesignUnitsOutsideAGame)
{
    CGenericDialog& dialog = Open(CGenericDialog::kOk);
    const mw::gui::CWidget* ornament = dialog.FindChild(CFixedString88("background"), false).Get();
    ASSERT_NE(ornament, nullptr);
    const mw::gui::CLabelWidget* message = dialog.GetMessageLabel();
    ASSERT_NE(message, nullptr);
    // Y grows downwards, so 80 less means higher on the screen.
    EXPECT_FLOAT_EQ(ornament->GetY(), message->GetY() - 80.0f);
    // The middles are compared, not the left edges, since the two widgets may differ in width.
    EXPECT_FLOAT_EQ(ornament->GetX() + ornament->GetWidth() / 2.0f, message->GetX() + message->GetWidth() / 2.0f);

    // Set 0: the lone ok button in the middle.
    const mw::gui::CWidget* ok = dialog.GetButton("ok_button");
    ASSERT_NE(ok, nullptr);
    // Half of the space left over lies on each side: in a dialog 400 wide, a button 100 wide would
    // start at (400 - 100) * 0.5 = 150.
    EXPECT_FLOAT_EQ(ok->GetX(), (dialog.GetWidth() - ok->GetWidth()) * 0.5f);

    // No game runs: the dialog is centred on the 1440 x 1080 design screen
    // and keeps the scale of the menu that holds it.
    EXPECT_NEAR(dialog.GetX(), (1440.0f - dialog.GetWidth()) * 0.5f, 0.01f);
    // Worked the same way as x: a dialog 480 high would start at (1080 - 480) * 0.5 = 300.
    EXPECT_NEAR(dialog.GetY(), (1080.0f - dialog.GetHeight()) * 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(dialog.GetTransform().m00, 1.0f);
}

} // namespace
} // namespace game::test
