// The local-preset combo box: its menu (sections, ids, Save, Save As, the
// custom entry, the "Global" preset), stepping, removal with confirmation,
// the manager's error texts, the item's look, and the parameter-bound variant.
#include "ComboboxTestSupport.h"
#include "LocalPresetTestSupport.h"
#include "PaintProbe.h"

#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "widgets/presets/LocalPresetComboboxBrowser.h"
#include "widgets/presets/LocalPresetErrors.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LocalPresetComboboxBrowser;
using Ondrel::JuceOndrelLib::LocalPresetComboboxBrowserControlled;
using Ondrel::JuceOndrelLib::LocalPresetPopupItem;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::TextInputPopup;

// "H:section", "---", "id:name[ x][ *]" for preset items (x: delete glyph, *: current), "id:text[ off]" otherwise.
std::vector<std::string> Describe(const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSectionHeader)
            lines.push_back("H:" + item.text.toStdString());
        else if (item.isSeparator)
            lines.push_back("---");
        else if (item.customComponent != nullptr) {
            // The preset entry is the first child of the item's custom component, not that
            // component itself. With no child, or one of another type, the cast gives null and the
            // line reads "?", so a changed nesting shows up as a failed comparison instead of a
            // null access.
            auto* preset = dynamic_cast<LocalPresetPopupItem*>(item.customComponent->getChildComponent(0));
            lines.push_back(std::to_string(item.itemID) + ":" + (preset ? preset->getName().toStdString() : "?") +
                            (preset && preset->IsDeletable() ? " x" : "") + (preset && preset->IsCurrent() ? " *" : ""));
        } else
            lines.push_back(std::to_string(item.itemID) + ":" + item.text.toStdString() + (item.isEnabled ? "" : " off"));
    }
    return lines;
}

// Fixture shared by the browser tests. A test writes its preset files first, then calls Browser(),
// which makes the manager and the widget; Menu() and ClickPopupButton() then stand in for the
// user.
class LocalPresetBrowserTest : public ::testing::Test {
protected:
    LocalPresetBrowserTest()
    {
        // Both tags get a creator that links the new widget to the bench's manager. The bench puts
        // the former creators back in its destructor, so other tests in the same process are not
        // affected.
        mBench.LinkOnBuild<LocalPresetComboboxBrowser>("localpresetcombobrowser");
        mBench.LinkOnBuild<LocalPresetComboboxBrowserControlled>("localpresetcombobrowser_controlled");
    }
    LocalPresetComboboxBrowser& Browser(const std::string& attributes = "")
    {
        // The manager has to exist before the build, because the linking creator skips the link
        // when there is none and the build then fails. Making it anew also lets it see the preset
        // files written so far, so a browser from an earlier call must not be used afterwards.
        mBench.Manager();
        mBench.MustBuild(kMessagePopupXml + kTextInputPopupXml +
                         "<localpresetcombobrowser title='p' x='0' y='0' w='120' h='20' " + attributes + "/>");
        return mBench.Get<LocalPresetComboboxBrowser>("p");
    }
    // Opens the menu through the runner answering answer; returns the menu as built for that opening.
    std::vector<std::string> Menu(LocalPresetComboboxBrowser& browser, int answer = 0)
    {
        // The description comes from a separate build made before the press, so it shows the state
        // before the answer takes effect: Menu(browser, 1) lists the picked preset without its "
        // *", which appears at the next call. Answer 0 is JUCE's result for a dismissed menu and
        // picks nothing.
        const std::vector<std::string> shown = Describe(browser.BuildMenu()->menu);
        mMenus.Answer(answer);
        browser.mouseDown(MouseAt(browser));
        return shown;
    }
    MessagePopup& Popup() { return mBench.Get<MessagePopup>("MessagePopup"); }
    void ClickPopupButton(int index)
    {
        // Calls the popup's handler directly with the button at that position; in the removal
        // popup 0 confirms and 1 is "Cancel". The index is not checked, so it must be within
        // GetButtons().
        Popup().OnButtonClicked(Popup().GetButtons()[static_cast<std::size_t>(index)].button);
    }
    // Gives the manager the browser is linked to, and is valid only once Browser() has made it.
    // The bench's own Manager() is no substitute here: it would destroy that manager and create
    // another.
    LocalPresetManager& Manager() { return *mBench.mManager; }

    LocalPresetBench mBench;
    MenuRecorder mMenus;
};

TEST_F(LocalPresetBrowserTest, MenuSectionsIdsAndEntries)
{
    struct Case {
        std::vector<std::string> factory;
        std::vector<std::string> user;
        std::string attributes;
        std::vector<std::string> menu;
    };
    // Ids start at 1 and run on through factory presets, user presets, Save, Save As and the
    // custom entry; headers and separators take none. In the third row the factory preset gets 1,
    // so the user presets continue with 2 and 3, and just those carry the delete glyph. With
    // use-global the top-level "Global" loses its glyph while "Sub/Global" keeps it; without the
    // attribute "Global" is an ordinary user preset.
    const std::vector<Case> cases{
        {{}, {}, "browser-header='Presets' show-save='1' custom-item='More'",
         {"H:Presets", "---", "1:Save off", "2:Save As", "---", "3:More"}},
        // Top-level presets come first, then those of sub-folders.
        {{"A/x", "y", "A/z"}, {}, "", {"1:y", "H:A", "2:x", "3:z", "---"}},
        {{"A/x"}, {"A/u", "v"}, "", {"H:A", "1:x", "---", "2:v x", "H:A", "3:u x"}},
        {{}, {"Global", "Sub/Global"}, "use-global='1'", {"1:Global", "H:Sub", "2:Global x"}},
        {{}, {"Global"}, "", {"1:Global x"}},
    };
    for (const Case& c : cases) {
        // Both folders are emptied so that presets of the previous case don't turn up in this
        // menu. remove_all does not fail on a folder that doesn't exist, which covers cases
        // without files of one kind.
        std::filesystem::remove_all(mBench.Resources().Path() + LocalPresetBench::kFactory);
        std::filesystem::remove_all(mBench.Resources().Path() + LocalPresetBench::kUser);
        for (const std::string& name : c.factory)
            mBench.Preset(true, name);
        for (const std::string& name : c.user)
            mBench.Preset(false, name);
        LocalPresetComboboxBrowser& browser = Browser(c.attributes);
        EXPECT_EQ(Menu(browser), c.menu) << c.attributes;
    }
}

TEST_F(LocalPresetBrowserTest, LoadingSavingAndTheGlobalPreset)
{
    mBench.Preset(true, "Default", "0=0.25\n1=0.75\n");
    mBench.Preset(false, "Mine", "0=0.5\n");
    LocalPresetComboboxBrowser& browser = Browser("show-save='1' show-preset-name='1' use-global='1'");
    TextSignalJournal journal;
    journal.Watch<int>(browser, "GlobalPresetClicked");
    EXPECT_EQ(browser.GetText(), "None");

    // Nothing is selected when this list is taken, hence no " *" and a disabled Save. The answer 1
    // then loads "Default", whose two records set parameters 0 and 1. The values in this test are
    // exact in binary, so plain equality will do.
    EXPECT_EQ(Menu(browser, 1), (std::vector<std::string>{"1:Default", "---", "2:Mine x", "---", "3:Save off", "4:Save As"}));
    EXPECT_EQ(mBench.mValues[0], 0.25f);
    EXPECT_EQ(mBench.mValues[1], 0.75f);
    EXPECT_EQ(browser.GetText(), "Default");
    // The signal also comes for an ordinary preset, with 0; the argument tells whether the picked
    // one is the global preset.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"GlobalPresetClicked(0)"}));

    Menu(browser, 2);
    EXPECT_EQ(Menu(browser)[4], "3:Save"); // a user preset is selected: Save is enabled
    EXPECT_EQ(Menu(browser)[2], "2:Mine x *");

    // "SaveGlobal" creates "Global" (refusing to overwrite), then overwrites it.
    mBench.mValues[0] = 0.125f;
    CallSlot<void()>(browser, "SaveGlobal");
    EXPECT_EQ(Manager().GetUserPresets(), (std::vector<std::string>{"Global", "Mine"}));
    // The saved preset becomes the selected one. The index counts from zero over factory presets
    // and then user presets: "Default" is 0, "Global" 1 and "Mine" 2, so the menu id is the index
    // plus one.
    EXPECT_EQ(browser.GetSelectedIndex(), 1);
    mBench.mValues[0] = 0.0625f;
    CallSlot<void()>(browser, "SaveGlobal");
    // A second "SaveGlobal" finds the name taken, which on the Save As path brings up an error. No
    // popup here means the overwrite was accepted.
    EXPECT_FALSE(Popup().isVisible());
    mBench.mValues[0] = 1.0f;
    // Drops the signals gathered since the last look, such as the one from picking "Mine", so that
    // the final comparison sees this pick alone. The live value was moved to 1 just before, so
    // 0.0625 can only come back from the file.
    journal.Take();
    Menu(browser, 2);
    EXPECT_EQ(mBench.mValues[0], 0.0625f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"GlobalPresetClicked(1)"}));
}

TEST_F(LocalPresetBrowserTest, SteppingThroughThePresets)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        mBench.Preset(true, name);
    LocalPresetComboboxBrowser& browser = Browser();
    // Nothing is selected yet. A step back among five presets then lands on index 3, as if counted
    // from -1: -1 - 1 + 5 = 3. A step forward from the same state lands on 0.
    CallSlot<void()>(browser, "SetPreviousItem");
    EXPECT_EQ(browser.GetSelectedIndex(), 3);
    CallSlot<void()>(browser, "UnselectPreset");
    CallSlot<void()>(browser, "SetNextItem");
    EXPECT_EQ(browser.GetSelectedIndex(), 0);

    // A load that fails on the way reports nothing; the selection moves all the same.
    mBench.File(std::string(LocalPresetBench::kFactory) + "b" + LocalPresetBench::kExtension, "garbage");
    // The selection stands on "a", index 0, so this step reaches the damaged "b" at index 1.
    CallSlot<void()>(browser, "SetNextItem");
    EXPECT_EQ(browser.GetSelectedIndex(), 1);
    EXPECT_FALSE(Popup().isVisible());

    std::filesystem::remove_all(mBench.Resources().Path() + LocalPresetBench::kFactory);
    mBench.Preset(true, "only");
    LocalPresetComboboxBrowser& single = Browser();
    // With a single preset a step back from no selection must still give a valid index, and 0 is
    // the only one there is.
    CallSlot<void()>(single, "SetPreviousItem");
    EXPECT_EQ(single.GetSelectedIndex(), 0);
}

TEST_F(LocalPresetBrowserTest, RemovalAsksAndFailureKeepsTheErrorOpen)
{
    mBench.Preset(true, "Fact");
    mBench.Preset(false, "Mine");
    LocalPresetComboboxBrowser& browser = Browser();

    // A press on the right 15 % of the user entry, then the choice: the confirmation.
    auto context = browser.BuildMenu();
    // The items hold the preset entries alone, without separators: the factory preset at 0 and the
    // user preset at 1, with menu ids 1 and 2. It is an ASSERT because items[1] is dereferenced
    // next.
    ASSERT_EQ(context->items.size(), 2u);
    LocalPresetPopupItem& mine = *context->items[1];
    // A width of 100 puts the start of the delete zone at x = 85, so the press at 84 misses it and
    // the one at 90 hits. Without a size the zone could not be located.
    mine.setSize(100, 20);
    mine.mouseDown(MouseAt(mine, juce::ModifierKeys::leftButtonModifier, 84.0f, 5.0f));
    EXPECT_FALSE(context->removeRequested);
    mine.mouseDown(MouseAt(mine, juce::ModifierKeys::leftButtonModifier, 90.0f, 5.0f));
    EXPECT_TRUE(context->removeRequested);
    // The press only sets the flag in the context. It is the choice, handled with that same
    // context, that asks for confirmation instead of loading the preset.
    browser.ApplyMenuChoice(*context, 2, MouseAt(browser));
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Delete");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Are you sure you want to remove this preset ?");
    EXPECT_EQ(Popup().GetButtons()[1].button->GetText(), "Cancel");
    ClickPopupButton(0);
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(Manager().GetUserPresets().empty());

    // A factory file in the user list cannot go: the popup turns into the error and stays.
    mBench.File(std::string(LocalPresetBench::kUser) + "Locked" + LocalPresetBench::kExtension,
                LocalPresetBench::PresetXml("Factory", "0=1\n"));
    // The manager is not recreated after the file is written, so the entry with id 2 exists only
    // because the user list is read again. Setting the flag by hand replaces the press on the
    // glyph.
    auto second = browser.BuildMenu();
    second->removeRequested = true;
    browser.ApplyMenuChoice(*second, 2, MouseAt(browser));
    ClickPopupButton(0);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleComponent()->GetText(), "Error");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Removing factory presets is not allowed.");

    // Pressing elsewhere loads.
    Popup().Close();
    // A newly built context has no removal request, so the same call now loads id 1, index 0. The
    // temporary context lives until the end of the full expression, long enough for the call.
    browser.ApplyMenuChoice(*browser.BuildMenu(), 1, MouseAt(browser));
    EXPECT_EQ(browser.GetSelectedIndex(), 0);
}

TEST(LocalPresetErrors, TextsByCode)
{
    // Codes without a text of their own, here 11 and -1, give an empty string rather than a
    // general message.
    const std::vector<std::pair<int, std::string>> texts{
        {1, "Could not load/save parameters."},
        {4, "Corrupted file."},
        {6, "Preset already existing. Please choose another name."},
        {8, "Invalid file name."},
        {10, "Removing factory presets is not allowed."},
        {11, ""},
        {-1, ""},
    };
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(kMessagePopupXml));
    auto& popup = bench.Get<MessagePopup>("MessagePopup");
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(Ondrel::JuceOndrelLib::LocalPresetErrorText(code), text);
        Ondrel::JuceOndrelLib::ShowLocalPresetError(popup, code);
        EXPECT_TRUE(popup.isVisible());
        // The popup opens for an unknown code too, but its message component is hidden because
        // there is nothing to write in it.
        EXPECT_EQ(popup.GetMessageComponent()->isVisible(), !text.empty()) << code;
    }
}

TEST_F(LocalPresetBrowserTest, SaveAsAndItsErrors)
{
    mBench.Preset(false, "Taken");
    LocalPresetComboboxBrowser& browser = Browser("show-save='1' show-preset-name='1'");
    // The sole preset has id 1, which puts Save at 2 and Save As at 3. Loading it first matters:
    // the input popup is expected to open with the name of the selected preset.
    Menu(browser, 1);
    auto& input = mBench.Get<TextInputPopup>("TextInputPopup");
    Menu(browser, 3);
    EXPECT_TRUE(input.isVisible());
    EXPECT_EQ(input.GetTitleComponent()->GetText(), "Save As");
    EXPECT_EQ(input.GetTitleIconComponent()->GetText(), "\xee\xa8\x9c");
    juce::TextEditor& editor = input.GetTextBox()->GetEditor();
    EXPECT_EQ(editor.getText(), "Taken");
    editor.setText("", false);
    // insertTextAtCaret passes through the editor's input filter as typed text does, so the limit
    // applies to it: 300 characters go in and 256 remain.
    editor.insertTextAtCaret(juce::String::repeatedString("a", 300));
    EXPECT_EQ(editor.getTotalNumChars(), 256);
    editor.setText("Taken", false);

    // An existing name: the manager refuses and the error popup tells why.
    input.onSmartComponentClicked(input.GetButtons()[0].button, MouseAt(input));
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Preset already existing. Please choose another name.");
    // The refused save added no preset, so Save As still has id 3. After the next save there are
    // two presets and the id would be 4.
    Menu(browser, 3);
    input.GetTextBox()->SetText("New one");
    input.onSmartComponentClicked(input.GetButtons()[0].button, MouseAt(input));
    EXPECT_EQ(Manager().GetUserPresets(), (std::vector<std::string>{"New one", "Taken"}));
    EXPECT_EQ(browser.GetText(), "New one");
}

TEST_F(LocalPresetBrowserTest, ItemLookAndColours)
{
    mBench.Preset(true, "Fact");
    mBench.Preset(false, "Mine");
    // A colour of all zeros counts as not given, and the menu falls back to the look-and-feel's
    // highlight colours. The alpha alone does not decide this: 00FFFFFF, used at the end of the
    // test, is just as transparent but is taken as a real colour.
    LocalPresetComboboxBrowser& absent = Browser("browser-text-color='00000000' browser-hover-color='00000000'");
    auto plain = absent.BuildMenu();
    EXPECT_EQ(plain->highlightTextColour, absent.findColour(juce::PopupMenu::highlightedTextColourId));
    EXPECT_EQ(plain->highlightColour, absent.findColour(juce::PopupMenu::highlightedBackgroundColourId));
    EXPECT_EQ(plain->itemHeight, juce::roundToInt(1.4f * plain->font.getHeightInPoints()));

    LocalPresetComboboxBrowser& browser = Browser("browser-text-color='FFFFFF00' browser-hover-color='FF204080'");
    // Picks the user preset so that it is current in the menu built next. A current entry has the
    // hover colour, brightened by 0.2, as its background even when it isn't highlighted.
    browser.ApplyMenuChoice(*browser.BuildMenu(), 2, MouseAt(browser));
    auto context = browser.BuildMenu();
    LocalPresetPopupItem& current = *context->items[1];
    EXPECT_TRUE(current.IsCurrent());
    EXPECT_EQ(current.Background().GetColour(), juce::Colour(0xFF204080u).brighter(0.2f));
    current.setSize(160, context->itemHeight);
    PaintProbe probe(160, context->itemHeight, juce::Colours::black, "current-user-item");
    probe.PaintComponent(current);
    probe.Save();
    EXPECT_EQ(probe.At(1, 1), juce::Colour(0xFF204080u).brighter(0.2f));
    // The name and the delete glyph are drawn in the highlight text colour.
    const auto yellow = [](juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 120; };
    // The 160 pixels are split at 130: the name is expected to the left and the delete glyph to
    // the right, near the delete zone that starts at 136. The background stays far below 200 in
    // red and green, so it is never counted as yellow.
    int left = 0, right = 0;
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < context->itemHeight; ++y)
            if (yellow(probe.At(x, y)))
                ++(x < 130 ? left : right);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    // A transparent white hover colour: highlighted entries get no background.
    LocalPresetComboboxBrowser& clear = Browser("browser-hover-color='00FFFFFF'");
    auto none = clear.BuildMenu();
    LocalPresetPopupItem& item = *none->items[0];
    item.setSize(120, none->itemHeight);
    // Draws the entry as highlighted without a mouse or an open menu. The probe starts out black,
    // so a corner pixel that is still black shows that no background was filled in.
    item.mForcedHighlight = true;
    PaintProbe highlighted(120, none->itemHeight, juce::Colours::black, "highlighted-no-background");
    highlighted.PaintComponent(item);
    highlighted.Save();
    EXPECT_EQ(highlighted.At(1, 1), juce::Colours::black);
}

TEST_F(LocalPresetBrowserTest, BoundVariantAndBuildErrors)
{
    // "Target" has five named steps and is discrete; "Level" has none and serves for the refused
    // build below.
    mBench.mParameters = {FakeParameter{"Target", {"a", "b", "c", "d", "e"}}, FakeParameter{"Level"}};
    mBench.Manager();
    mBench.MustBuild(kMessagePopupXml + kTextInputPopupXml +
                     "<localpresetcombobrowser_controlled title='p' x='0' y='0' w='120' h='20' param='Target' "
                     "target-id-offset='2'/>");
    auto& bound = mBench.Get<LocalPresetComboboxBrowserControlled>("p");
    auto& controller = ButtonBench::ControllerOf(bound);
    // The target is the step minus the offset of 2, held at 0 from below: steps 0 to 2 give 0,
    // step 3 gives 1 and step 4 gives 2. The bench's manager has just two targets, 0 and 1, so
    // GetTarget() reports the computed number without limiting it to them.
    for (const auto& [step, target] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}}) {
        controller.SetIndexFromHost(step);
        bound.UpdateViewFromModel(0);
        EXPECT_EQ(bound.GetTarget(), target) << step;
    }

    EXPECT_FALSE(mBench.Build(kMessagePopupXml + kTextInputPopupXml +
                              "<localpresetcombobrowser_controlled title='p' x='0' y='0' w='9' h='9' param='Level'/>"));
    EXPECT_EQ(mBench.Error(), "Local Preset Combo Browser Controlled: parameter must be discrete.");
    // With no manager the creator links nothing, and the widget's build has to fail with its own
    // message. Browser() can't be used here since it would make a manager again.
    mBench.mManager.reset();
    EXPECT_FALSE(mBench.Build(kMessagePopupXml + kTextInputPopupXml +
                              "<localpresetcombobrowser title='p' x='0' y='0' w='9' h='9'/>"));
    EXPECT_EQ(mBench.Error(), "Local Preset Combo Browser : no manager linked.");
}

} // namespace
