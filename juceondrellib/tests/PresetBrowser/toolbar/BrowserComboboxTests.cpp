// The save dialogs' combo box over a small preset database: its factory and
// child errors, the bank menu (user banks, or every bank in sound-design
// mode; the current one ticked), the types menu (subtypes numbered across the
// types, " + New" entries after them) with the editing of a new subtype, the
// keys that open the menu, the ellipsis widths and the enablement.
#include "ComboboxTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "TextBoxTestSupport.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BrowserCombobox;
using Ondrel::JuceOndrelLib::PresetBrowserController;
using Strings = std::vector<std::string>;

// A combo box named "box" (200 x 24) with a text box and a 30-pixel button.
std::string ComboXml(const std::string& attributes, const std::string& textAttributes = "")
{
    return "<browsercombobox title='box' x='10' y='10' w='200' h='24' " + attributes + ">"
           "<textbox title='box text' x='0' y='0' w='170' h='24' " + textAttributes + "/>"
           "<button title='box button' x='170' y='0' w='30' h='24'/></browsercombobox>";
}

// What the combo box tells its own listeners.
class ComboListener : public DUI::ISmartComponentListener {
public:
    explicit ComboListener(BrowserCombobox& box)
    {
        name = "combo-listener";
        box.AddListener(this);
    }
    void onSmartComponentTextEditing(DUI::SmartComponent*, bool validated) override
    {
        mCalls.push_back(validated ? "edited(1)" : "edited(0)");
    }
    void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override { mCalls.push_back("clicked"); }
    Strings Take() { return std::exchange(mCalls, {}); }

private:
    Strings mCalls;
};

class BrowserComboboxTest : public ::testing::Test, protected PresetMenuDatabase {
protected:
    BrowserComboboxTest()
    {
        Add("A", "Mine", false, "Bass", 5, 0, "Wobble");
        Add("B", "Zeta", false, "Lead");
        Add("C", "Alpha", false, "Lead");
        Add("D", "factory keys", true, "Keys");
        Add("E", "Elsewhere", true, "Keys", 13);
    }
    BrowserCombobox& Build(const std::string& attributes, const std::string& textAttributes = "")
    {
        if (!mBench.Build(ComboXml(attributes, textAttributes)))
            throw std::runtime_error(mBench.Error());
        BrowserCombobox& box = mBench.Get<BrowserCombobox>("box");
        mJournal.Watch<int>(box, "TextIsEditable");
        return box;
    }
    static void ClickOn(DUI::SmartComponent& child) { Click(child); }

    TextBoxBench mBench{&mManager};
    MenuRecorder mMenus;
    SignalJournal mJournal;
};

TEST_F(BrowserComboboxTest, FactoryAndChildErrors)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    const std::string textAsLabel = "<browsercombobox title='box' x='0' y='0' w='200' h='24' item-type='Packs'>"
                                    "<label title='box text' x='0' y='0' w='10' h='10'/></browsercombobox>";
    const std::string buttonAsLabel = "<browsercombobox title='box' x='0' y='0' w='200' h='24' item-type='Packs'>"
                                      "<label title='box button' x='0' y='0' w='10' h='10'/></browsercombobox>";
    for (const Case& c : std::vector<Case>{
             {ComboXml(""), "Attribute (item-type) required not defined"},
             {textAsLabel, "[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox"},
             {buttonAsLabel, "[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox"},
         }) {
        TextBoxBench bench(&mManager);
        EXPECT_FALSE(bench.Build(c.xml));
        EXPECT_EQ(bench.Error(), c.error);
    }
    // Without a browser controller, or without a preset manager at all.
    Ondrel::StubPresetManager bare;
    for (Ondrel::IPresetManager* manager : {static_cast<Ondrel::IPresetManager*>(&bare),
                                            static_cast<Ondrel::IPresetManager*>(nullptr)}) {
        TextBoxBench bench(manager);
        EXPECT_FALSE(bench.Build(ComboXml("item-type='Packs'")));
        EXPECT_EQ(bench.Error(), "The preset Browser Controller hasn't been created yet");
    }
    // Children with neither word are ignored, missing ones are no error.
    TextBoxBench bench(&mManager);
    ASSERT_TRUE(bench.Build("<browsercombobox title='box' x='0' y='0' w='200' h='24' item-type='Packs'>"
                            "<label title='box caption' x='0' y='0' w='10' h='10'/></browsercombobox>"))
        << bench.Error();
    EXPECT_EQ(bench.Get<BrowserCombobox>("box").GetTextBox(), nullptr);
}

TEST_F(BrowserComboboxTest, ModeFromItemType)
{
    for (const auto& [value, mode] : std::vector<std::pair<std::string, int>>{
             {"Types", BrowserCombobox::kTypes}, {"Packs", BrowserCombobox::kBanks}, {"Type", BrowserCombobox::kNone}}) {
        TextBoxBench bench(&mManager);
        ASSERT_TRUE(bench.Build(ComboXml("item-type='" + value + "'"))) << bench.Error();
        BrowserCombobox& box = bench.Get<BrowserCombobox>("box");
        EXPECT_EQ(box.GetMode(), mode) << value;
        ClickOn(*box.GetButton());
        EXPECT_EQ(mMenus.Last().empty(), mode == BrowserCombobox::kNone) << value << ": no entries without a mode";
    }
}

TEST_F(BrowserComboboxTest, BankMenuTicksTheCurrentBankAndChoosesOne)
{
    BrowserCombobox& box = Build("item-type='Packs'");
    ComboListener listener(box);
    box.SetText("Zeta");
    EXPECT_EQ(box.GetTextBox()->GetText(), "Zeta") << "the combo box's text is the text box's";
    mMenus.Answer(3);
    ClickOn(*box.GetButton());
    // The user banks in creation order.
    EXPECT_EQ(mMenus.Last(), (Strings{"1:Mine", "2:Zeta tick", "3:Alpha"}));
    const juce::PopupMenu::Options& options = mMenus.Options().back();
    EXPECT_EQ(options.getTargetComponent(), &box);
    EXPECT_EQ(options.getMinimumWidth(), 200);
    EXPECT_EQ(options.getMaximumNumColumns(), 1);
    EXPECT_EQ(box.GetSelectedIndex(), 2);
    EXPECT_EQ(box.GetTextBox()->GetText(), "Alpha");
    EXPECT_EQ(listener.Take(), (Strings{"clicked", "edited(1)"}));

    // Dismissed, and an id outside the list: nothing changes.
    for (int answer : {0, 9}) {
        mMenus.Answer(answer);
        ClickOn(*box.GetButton());
        EXPECT_EQ(box.GetSelectedIndex(), 2);
        EXPECT_EQ(box.GetTextBox()->GetText(), "Alpha");
    }
    // A click on the text box opens nothing in banks mode.
    const size_t shown = mMenus.Menus().size();
    ClickOn(*box.GetTextBox());
    EXPECT_EQ(mMenus.Menus().size(), shown);

    // Sound-design mode: every bank of this instrument's visible presets, by name.
    mManager.SetSoundDesignMode(true);
    ClickOn(*box.GetButton());
    EXPECT_EQ(mMenus.Last(), (Strings{"1:Alpha tick", "2:factory keys", "3:Mine", "4:Zeta"}));
}

TEST_F(BrowserComboboxTest, TypesMenuNumbersSubtypesAcrossTypes)
{
    BrowserCombobox& box = Build("item-type='Types'");
    ClickOn(*box.GetButton());
    const Strings types = PresetBrowserController::GetTypeNames();
    ASSERT_GE(types.size(), 2u);
    const Strings& subtypes = box.GetSubtypes();
    const Strings bass = mBrowser->GetModel().GetSubtypesOfType(types[0], 5);
    const Strings second = mBrowser->GetModel().GetSubtypesOfType(types[1], 5);
    ASSERT_GE(second.size(), 2u);

    // The first submenu: the type's subtypes from 1, then its " + New" after every subtype.
    const Strings menu = mMenus.Last();
    ASSERT_EQ(menu.size(), types.size());
    std::string first = "sub " + types[0] + "{";
    for (size_t i = 0; i < bass.size(); ++i)
        first += std::to_string(i + 1) + ":" + bass[i] + ";";
    first += std::to_string(subtypes.size() + 1) + ": + New;}";
    EXPECT_EQ(menu[0], first);
    EXPECT_NE(std::find(bass.begin(), bass.end(), "Wobble"), bass.end()) << "a subtype presets use is offered";
    EXPECT_EQ(menu[1].rfind("sub " + types[1] + "{" + std::to_string(bass.size() + 1) + ":" + second[0] + ";", 0), 0u);
    EXPECT_NE(menu[1].find(std::to_string(subtypes.size() + 2) + ": + New;}"), std::string::npos);

    // The second subtype of the second type.
    ComboListener listener(box);
    mMenus.Answer(static_cast<int>(bass.size()) + 2);
    ClickOn(*box.GetTextBox()); // the text box opens the menu too
    EXPECT_EQ(box.GetCurrentType(), types[1]);
    EXPECT_EQ(box.GetTextBox()->GetText(), second[1]);
    EXPECT_FALSE(box.IsNewEntry());
    EXPECT_EQ(listener.Take(), (Strings{"clicked", "edited(1)"}));
    EXPECT_EQ(mJournal.Take(), (Strings{"TextIsEditable(0)"})) << "the edit ends read-only";
    EXPECT_FALSE(box.GetTextBox()->IsEditable());

    // Past the last " + New": ignored.
    mMenus.Answer(static_cast<int>(subtypes.size() + types.size()) + 1);
    ClickOn(*box.GetButton());
    EXPECT_EQ(box.GetCurrentType(), types[1]);
    EXPECT_EQ(box.GetTextBox()->GetText(), second[1]);
}

TEST_F(BrowserComboboxTest, NewSubtypeIsTypedUnderItsType)
{
    BrowserCombobox& box = Build("item-type='Types'");
    const Strings types = PresetBrowserController::GetTypeNames();
    mMenus.Answer(1); // the first subtype of the first type
    ClickOn(*box.GetButton());
    ASSERT_EQ(box.GetCurrentType(), types[0]);
    const int subtypeCount = static_cast<int>(box.GetSubtypes().size());
    mJournal.Take();

    // " + New" of the third type: an empty, editable text for it.
    mMenus.Answer(subtypeCount + 3);
    ClickOn(*box.GetButton());
    TextBox& text = *box.GetTextBox();
    EXPECT_EQ(box.GetCurrentType(), types[2]);
    EXPECT_TRUE(box.IsNewEntry());
    EXPECT_EQ(text.GetText(), "");
    EXPECT_TRUE(text.IsEditable());
    EXPECT_TRUE(text.IsEditing());
    EXPECT_EQ(mJournal.Take(), (Strings{"TextIsEditable(1)"}));

    // A click on the text box meanwhile opens no menu but keeps it editable.
    const size_t shown = mMenus.Menus().size();
    ClickOn(text);
    EXPECT_EQ(mMenus.Menus().size(), shown);
    EXPECT_EQ(mJournal.Take(), (Strings{"TextIsEditable(1)"}));

    // Ending the edit with an empty text restores the type chosen before.
    text.textEditorReturnKeyPressed(text.GetEditor());
    EXPECT_EQ(box.GetCurrentType(), types[0]);
    EXPECT_EQ(mJournal.Take(), (Strings{"TextIsEditable(0)"}));
    EXPECT_FALSE(text.IsEditable());
    EXPECT_FALSE(text.IsEditing());

    // A typed name keeps the new entry's type.
    mMenus.Answer(subtypeCount + 2);
    ClickOn(*box.GetButton());
    text.GetEditor().setText("", false);
    text.GetEditor().insertTextAtCaret("My Sub/");
    text.textEditorReturnKeyPressed(text.GetEditor());
    EXPECT_EQ(box.GetCurrentType(), types[1]);
    EXPECT_EQ(text.GetText(), "My Sub") << "file-name characters only";
    EXPECT_FALSE(text.IsEditable());
}

TEST_F(BrowserComboboxTest, KeysThatOpenTheMenu)
{
    BrowserCombobox& box = Build("item-type='Packs'");
    struct Case {
        std::string what;
        std::function<bool()> act;
        bool handled;
        bool opens;
    };
    const juce::KeyPress down(juce::KeyPress::downKey);
    for (const Case& c : std::vector<Case>{
             {"Down", [&] { return box.keyPressed(down); }, true, true},
             {"Shift+Down",
              [&] { return box.keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0)); },
              false, false},
             {"Up", [&] { return box.keyPressed(juce::KeyPress(juce::KeyPress::upKey)); }, false, false},
             {"Down from the button", [&] { return box.onSmartComponentArrowKey(box.GetButton(), false); }, true, true},
             {"Up from the button", [&] { return box.onSmartComponentArrowKey(box.GetButton(), true); }, false, false},
             {"Down from the text", [&] { return box.onSmartComponentArrowKey(box.GetTextBox(), false); }, false, false},
         }) {
        const size_t shown = mMenus.Menus().size();
        EXPECT_EQ(c.act(), c.handled) << c.what;
        EXPECT_EQ(mMenus.Menus().size(), shown + (c.opens ? 1 : 0)) << c.what;
    }
}

TEST_F(BrowserComboboxTest, FocusEditsTheTextAndDoubleClicksReachTheBox)
{
    BrowserCombobox& box = Build("item-type='Packs'");
    TextBox& text = *box.GetTextBox();
    text.SetText("Alpha");
    TextBoxJournal textJournal(text);
    box.focusGained(juce::Component::focusChangedDirectly);
    EXPECT_EQ(textJournal.Take(), (Strings{"focusGained"})) << "the text box starts editing";
    EXPECT_EQ(text.GetEditor().getHighlightedRegion().getLength(), 5) << "with everything selected";

    // The focus went elsewhere: the caret goes to the end, nothing selected.
    box.focusLost(juce::Component::focusChangedDirectly);
    EXPECT_EQ(text.GetEditor().getCaretPosition(), 5);
    EXPECT_TRUE(text.GetEditor().getHighlightedRegion().isEmpty());

    struct DoubleClicks : DUI::ISmartComponentListener {
        void onSmartComponentDoubleClicked(DUI::SmartComponent* c, const juce::MouseEvent&) override { from = c; }
        DUI::SmartComponent* from = nullptr;
    } doubleClicks;
    box.AddListener(&doubleClicks);
    box.onSmartComponentDoubleClicked(&text, MouseAt(text));
    EXPECT_EQ(doubleClicks.from, &box);
}

TEST_F(BrowserComboboxTest, EllipsisWidths)
{
    struct Case {
        std::string attributes;
        std::string textAttributes;
        int narrowText;
        int narrowButton;
    };
    for (const Case& c : std::vector<Case>{
             {"item-type='Packs'", "text-ellipsize='true'", 146, 24},
             {"item-type='Packs' fixed-button-w='true'", "text-ellipsize='true'", 146, 30},
             {"item-type='Packs'", "", 170, 30}, // no ellipsis on the text: nothing moves
         }) {
        TextBoxBench bench(&mManager);
        ASSERT_TRUE(bench.Build(ComboXml(c.attributes, c.textAttributes))) << bench.Error();
        BrowserCombobox& box = bench.Get<BrowserCombobox>("box");
        box.SetEllipsis();
        EXPECT_EQ(box.GetTextBox()->getWidth(), c.narrowText) << c.attributes << c.textAttributes;
        EXPECT_EQ(box.GetButton()->getWidth(), c.narrowButton) << c.attributes << c.textAttributes;
        box.SetEllipsis();
        EXPECT_EQ(box.GetTextBox()->getWidth(), c.narrowText) << "a second SetEllipsis does nothing";
        box.SetNoEllipsis();
        EXPECT_EQ(box.GetTextBox()->getWidth(), 170) << c.attributes << c.textAttributes;
        box.SetNoEllipsis();
        EXPECT_EQ(box.GetTextBox()->getWidth(), 170);
    }
}

TEST_F(BrowserComboboxTest, EnablementTable)
{
    struct Case {
        std::string itemType;
        bool reactWhenDisabled;
        bool disableParent;
        bool editingWhileDisabled; // the text box leaves edit mode unless still reacting
        Strings signals; // disabling, then enabling again
        bool editableAgain;
    };
    for (const Case& c : std::vector<Case>{
             {"Packs", false, false, false, {"TextIsEditable(1)"}, true},
             {"Packs", false, true, false, {"TextIsEditable(1)"}, true},
             {"Types", false, false, false, {"TextIsEditable(0)"}, false},
             // Still reacting while disabled: the enabled layout all along.
             {"Packs", true, false, true, {"TextIsEditable(1)", "TextIsEditable(1)"}, true},
         }) {
        const std::string what = c.itemType + (c.reactWhenDisabled ? " reacting" : "") + (c.disableParent ? " parent" : "");
        TextBoxBench bench(&mManager);
        ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='300' h='60'>" +
                                ComboXml("item-type='" + c.itemType + "'") + "</smartcomponent>"))
            << bench.Error();
        BrowserCombobox& box = bench.Get<BrowserCombobox>("box");
        SignalJournal journal;
        journal.Watch<int>(box, "TextIsEditable");
        box.mReactToMouseWhenDisabled = c.reactWhenDisabled;
        juce::Component& switched = c.disableParent ? static_cast<juce::Component&>(bench.Get<DUI::SmartComponent>("holder"))
                                                    : static_cast<juce::Component&>(box);
        switched.setEnabled(false);
        EXPECT_EQ(box.GetTextBox()->IsEditing(), c.editingWhileDisabled) << what;
        EXPECT_EQ(box.GetButton()->isVisible(), c.reactWhenDisabled) << what;
        switched.setEnabled(true);
        EXPECT_TRUE(box.GetTextBox()->isEnabled()) << what;
        EXPECT_TRUE(box.GetTextBox()->IsEditing()) << what;
        EXPECT_EQ(box.GetTextBox()->IsEditable(), c.editableAgain) << what;
        EXPECT_TRUE(box.GetButton()->isVisible() && box.GetButton()->isEnabled()) << what;
        EXPECT_EQ(journal.Take(), c.signals) << what;
    }
}

TEST_F(BrowserComboboxTest, DisablingTwiceWidensTheTextOnce)
{
    TextBoxBench bench(&mManager);
    ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='300' h='60'>" +
                            ComboXml("item-type='Packs'", "text-ellipsize='true'") + "</smartcomponent>"))
        << bench.Error();
    BrowserCombobox& box = bench.Get<BrowserCombobox>("box");
    box.setEnabled(false);
    EXPECT_EQ(box.GetTextBox()->getWidth(), 194) << "the hidden button's room goes to the text";
    bench.Get<DUI::SmartComponent>("holder").setEnabled(false);
    EXPECT_EQ(box.GetTextBox()->getWidth(), 194);
    box.setEnabled(true);
    bench.Get<DUI::SmartComponent>("holder").setEnabled(true);
    EXPECT_EQ(box.GetTextBox()->getWidth(), 170);
    EXPECT_EQ(box.GetButton()->getWidth(), 24);
}

} // namespace
