// The combo-box popup: what reaches the OK callback (typed text or the
// default name), the keys it takes (Return, Escape with and without its
// option), which Return reports count, the typing limits, the delayed start
// of editing and the missing combo box.
#include "MessagePopupTestSupport.h"
#include "PresetMenuTestSupport.h"
#include "TextBoxTestSupport.h"

#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "dialogs/BrowserComboboxMessagePopup.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BrowserCombobox;
using Ondrel::JuceOndrelLib::BrowserComboboxMessagePopup;

// Every child title in the XML below starts with this name, and the benches use it to look up the
// popup itself.
const std::string kName = "BrowserComboboxMessagePopup";

// Builds a popup whose children carry the popup's title plus a fixed suffix. The selector is
// passed in whole, so a test can leave it out or put another component in its place.
std::string PopupXml(const std::string& attributes, const std::string& selector)
{
    return "<combobox-popup title='" + kName + "' x='0' y='0' w='300' h='150' hide='1' " + attributes + ">"
           "<label title='" + kName + " Title' x='0' y='0' w='300' h='20'/>"
           "<label title='" + kName + " Message' x='0' y='25' w='300' h='20'/>" + selector +
           "<button title='" + kName + " Buttons 1' x='0' y='120' w='60' h='20'/>"
           "<button title='" + kName + " Buttons 2' x='100' y='120' w='60' h='20'/></combobox-popup>";
}

// Built from kName at start-up, so it has to stay below it: within one source file such variables
// are initialised in the order of their definitions.
const std::string kSelector = "<browsercombobox title='" + kName +
                              " Save Pack Selector' x='10' y='60' w='280' h='24' item-type='Packs'>"
                              "<textbox title='Pack text' x='0' y='0' w='250' h='24' editable='true'/>"
                              "</browsercombobox>";

// The combo box takes its names from the preset browser of the benches' preset manager.
class ComboboxPopupTest : public ::testing::Test, protected PresetMenuDatabase {
protected:
    // Throws on a failed build because an ASSERT here would return from this helper only, and the
    // test would go on with a null mPopup. The callback is set before opening, so each accepted
    // name lands in mReceived.
    void Build(const std::string& attributes = "", const std::string& selector = kSelector)
    {
        if (!mBench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>" +
                          PopupXml(attributes, selector) + "</smartcomponent>"))
            throw std::runtime_error(mBench.Error());
        mPopup = &mBench.Get<BrowserComboboxMessagePopup>(kName);
        mPopup->mOkCallback = [this](const std::string& name) { mReceived.push_back(name); };
        mPopup->Open();
    }
    // Null when the combo box was built without a text entry. Callers that use the result directly
    // need a selector with a nested text box, such as kSelector.
    TextBox* Text() const { return mPopup->GetCombobox()->GetTextBox(); }
    // Hands the click to the popup's handler with the button as its source, the way a child
    // reports it. Index 0 is OK and 1 is Cancel.
    void ClickButton(int index)
    {
        mPopup->onSmartComponentClicked(mPopup->GetButtons()[static_cast<std::size_t>(index)].button,
                                        MouseAt(*mPopup));
    }

    // The preset manager belongs to a base class, so it is built before this bench and destroyed
    // after it.
    TextBoxBench mBench{&mManager};
    BrowserComboboxMessagePopup* mPopup = nullptr;
    std::vector<std::string> mReceived;
};

// Three accepted clicks are collected and compared at the end, which also proves their order: the
// empty text, the default name, then the typed name. Accepting closes the popup, so it is opened
// again before each further click.
TEST_F(ComboboxPopupTest, OkPassesTheTextOrTheDefaultName)
{
    Build();
    // Compared for equality and not bit by bit, so an extra option switched on by default would
    // fail here too.
    EXPECT_EQ(mPopup->GetOptions(), BrowserComboboxMessagePopup::kCloseOnEscape |
                                        BrowserComboboxMessagePopup::kDarkeningParent |
                                        BrowserComboboxMessagePopup::kCenterOnOpening);
    ASSERT_NE(Text(), nullptr);
    // An empty text before any default name: the empty default goes.
    ClickButton(0);
    // Set after the first click: the text entry is still empty, so from now on the default name is
    // what the callback receives.
    mPopup->mDefaultName = "User Bank";
    mPopup->Open();
    ClickButton(0);
    EXPECT_FALSE(mPopup->isVisible()) << "OK closes";
    mPopup->Open();
    Text()->SetText("Pads 2");
    ClickButton(0);
    EXPECT_EQ(mReceived, (std::vector<std::string>{"", "User Bank", "Pads 2"}));

    mPopup->Open();
    ClickButton(1);
    EXPECT_FALSE(mPopup->isVisible()) << "Cancel closes";
    // Still the three names from the OK clicks above.
    EXPECT_EQ(mReceived.size(), 3u) << "without calling OK";
    mPopup->Open();
    mPopup->onSmartComponentClicked(mPopup->GetMessageComponent(), MouseAt(*mPopup));
    EXPECT_TRUE(mPopup->isVisible()) << "clicks on other children are not buttons";
}

// Each row sends one key to a freshly opened popup that holds the text "Bank", then checks the
// return value, whether the popup is still open and how many names were accepted.
TEST_F(ComboboxPopupTest, KeysTable)
{
    struct Case {
        std::string attributes;
        juce::KeyPress key;
        bool handled;
        bool open; // still open afterwards
        // How often the OK callback ran, 0 or 1.
        std::size_t accepted;
    };
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    const juce::KeyPress ret(juce::KeyPress::returnKey);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    // A modifier makes a different key: Shift with Escape is not taken at all, while Ctrl with
    // Return is taken but neither accepts nor closes. With capture-all-keys a plain letter counts
    // as handled, and still nothing else happens.
    for (const Case& c : std::vector<Case>{
             {"", escape, true, false, 0},
             {"close-on-escape='false'", escape, false, true, 0},
             {"", juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false, true, 0},
             {"", ret, true, false, 1},
             {"", juce::KeyPress(juce::KeyPress::returnKey, ctrl, 0), true, true, 0}, // a plain click, no accept
             {"", juce::KeyPress('a'), false, true, 0},
             {"capture-all-keys='true'", juce::KeyPress('a'), true, true, 0},
         }) {
        // The list belongs to the fixture and outlives the row, unlike the bench, so it is emptied
        // to count from zero.
        mReceived.clear();
        TextBoxBench bench(&mManager);
        ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>" +
                                PopupXml(c.attributes, kSelector) + "</smartcomponent>"))
            << bench.Error();
        auto& popup = bench.Get<BrowserComboboxMessagePopup>(kName);
        popup.mOkCallback = [this](const std::string& name) { mReceived.push_back(name); };
        popup.Open();
        popup.GetCombobox()->GetTextBox()->SetText("Bank");
        EXPECT_EQ(popup.keyPressed(c.key), c.handled) << c.attributes << " " << c.key.getTextDescription();
        EXPECT_EQ(popup.isVisible(), c.open) << c.attributes << " " << c.key.getTextDescription();
        EXPECT_EQ(mReceived.size(), c.accepted) << c.attributes << " " << c.key.getTextDescription();
    }
}

// Return reports arrive with the component they come from. The combo box and the OK button as
// sources must do nothing; the text entry and the popup itself accept.
TEST_F(ComboboxPopupTest, ReturnReportsCountOnlyFromThePopupOrTheTextEntry)
{
    Build();
    Text()->SetText("Keys");
    mPopup->onSmartComponentReturnKey(mPopup->GetCombobox());
    mPopup->onSmartComponentReturnKey(mPopup->GetButtons()[0].button);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_TRUE(mReceived.empty());
    mPopup->onSmartComponentReturnKey(Text());
    EXPECT_FALSE(mPopup->isVisible());
    mPopup->Open();
    // The text is not set again after reopening, yet "Keys" arrives a second time, so the entry
    // keeps its text across closing and opening.
    mPopup->onSmartComponentReturnKey(mPopup);
    EXPECT_EQ(mReceived, (std::vector<std::string>{"Keys", "Keys"}));
    EXPECT_FALSE(mPopup->isVisible());

    // Without an OK callback accepting only closes.
    mPopup->mOkCallback = nullptr;
    mPopup->Open();
    // The callback has to be tested before it is called, since calling an empty std::function
    // throws std::bad_function_call.
    mPopup->onSmartComponentReturnKey(Text());
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(ComboboxPopupTest, TypingLimitsAndEditingFromTheOpening)
{
    Build();
    juce::TextEditor& editor = Text()->GetEditor();
    // Empties the entry without a change message, so the length limit applies to the inserted text
    // alone.
    editor.setText("", false);
    // insertTextAtCaret goes through the editor's input filter, as typing does. '/' and ':' are
    // dropped first and the rest is cut at 32 characters, which ends on the blank after 'q'.
    // Cutting first would leave 30, because the two dropped characters would have used up room.
    editor.insertTextAtCaret("my/pack:name (v2) & [x]-{y}_z.'q' and more");
    EXPECT_EQ(editor.getText(), "mypackname (v2) & [x]-{y}_z.'q' ") << "32 file-name characters";
    EXPECT_TRUE(Text()->IsEditing()) << "the box edits as the popup opens";
    EXPECT_TRUE(mPopup->IsFollowingKeys());
    // Closing has to undo both things the opening started, the watch on the keys and the editing.
    mPopup->Close();
    EXPECT_FALSE(mPopup->IsFollowingKeys()) << "closing ends the watch";
    EXPECT_FALSE(Text()->IsEditing());
}

// The popup insists on a combo box of the right type under the expected title. No child at all and
// a label with that very title give the same error.
TEST_F(ComboboxPopupTest, MissingOrWrongSelector)
{
    // Both list elements have to be std::string for the loop to deduce the list's type, hence
    // std::string() and not a bare "".
    for (const std::string& selector :
         {std::string(), "<label title='" + kName + " Save Pack Selector' x='0' y='60' w='10' h='10'/>"}) {
        TextBoxBench bench(&mManager);
        EXPECT_FALSE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>" +
                                 PopupXml("", selector) + "</smartcomponent>"));
        EXPECT_EQ(bench.Error(), "Missing mandatory BrowserCombobox in BrowserComboboxMessagePopup");
    }
    // A combo box without a text entry gives no text: the default name goes.
    TextBoxBench bench(&mManager);
    // The selector has the right type but no nested text box, which is enough for the build to
    // succeed.
    ASSERT_TRUE(bench.Build("<smartcomponent title='holder' x='0' y='0' w='400' h='300'>" +
                            PopupXml("", "<browsercombobox title='" + kName +
                                             " Save Pack Selector' x='10' y='60' w='280' h='24' item-type='Packs'/>") +
                            "</smartcomponent>"))
        << bench.Error();
    auto& popup = bench.Get<BrowserComboboxMessagePopup>(kName);
    EXPECT_EQ(popup.GetCombobox()->GetTextBox(), nullptr);
    // Starts as a text the popup cannot deliver here, so a callback that never ran differs from
    // one that got an empty name.
    std::string received = "none";
    popup.mDefaultName = "Default";
    popup.mOkCallback = [&received](const std::string& name) { received = name; };
    popup.Open();
    EXPECT_TRUE(popup.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(received, "Default");
}

} // namespace
