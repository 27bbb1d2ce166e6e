// The first-generation sample browser lists: filling from folders, layout,
// keys, selection, separator lines, removal after confirmation and the
// checks made once the GUI is built. Each list is built from GUI XML inside
// a zoomable view beside the shared message popup.
#include "LogLines.h"
#include "PaintProbe.h"
#include "SampleBrowserTestSupport.h"

#include "SampleBrowser/SampleBankList.h"
#include "SampleBrowser/SampleList.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <filesystem>

namespace {

using namespace OrvexTest;
namespace JOL = Ondrel::JuceOndrelLib;
using JOL::SampleBankList;
using JOL::SampleBrowserItem;
using JOL::SampleList;

// Every owner call as a line.
struct RecordingOwner : SampleList::Owner, SampleBankList::Owner {
    void OnMoveToBankList() override { calls.push_back("bank list"); }
    void OnSampleSelected(const std::string& name, bool clear) override
    {
        // Only the file name is kept, because the samples root is a temporary path. The flag shows
        // up as a suffix, as in "sample None clear" for the additional item.
        calls.push_back("sample " + std::filesystem::path(name).filename().string() + (clear ? " clear" : ""));
    }
    void OnSampleDeleted(const std::string& name) override
    {
        calls.push_back("delete " + std::filesystem::path(name).filename().string());
    }
    void OnCloseRequested(const std::string& name) override
    {
        calls.push_back("close " + std::filesystem::path(name).filename().string());
    }
    void OnBankSelected(const std::string& name, bool factory) override
    {
        // Bank names are recorded exactly as received, which lets the tests see that the owner
        // gets a bare name such as "Alpha" and not a path.
        calls.push_back("bank " + name + (factory ? " factory" : " user"));
    }
    void OnBankDeleted(const std::string& name) override { calls.push_back("delete bank " + name); }
    void OnMoveToSampleList() override { calls.push_back("sample list"); }
    // Both interfaces write to this one vector, so it holds the order of calls across lists. It
    // outlives a rebuilt bench: a test that builds a second list still sees the calls of the first
    // unless it clears them.
    std::vector<std::string> calls;
};

// Row borders stay transparent unless a test gives them colours.
const std::string kLook = " text-color='FF00FF00' text-color-selected='FFFF0000' border-thickness='2'";
// Blue for normal rows and yellow for the selected one, distinct from the green and red of the
// text, so a mixed-up colour shows.
const std::string kBorderColours = "border-color='FF0000FF' border-color-selected='FFFFFF00'";

class SampleListTest : public ::testing::Test {
protected:
    // A list of tag and attributes, 'L', width wide, inside a zoomable view.
    template <class List>
    List& Build(const std::string& tag, const std::string& attributes, int width = 200)
    {
        // A fresh bench each time: the lists of an earlier build go with it.
        mBench = std::make_unique<ButtonBench>();
        // The view's attached_comp has to equal the list's title, 'L'. The extra attributes come
        // after the common look, so they must not repeat an attribute already written there.
        const bool built = mBench->Build(kMessagePopupXml +
                                        "<zoomablecomponent title='View' x='0' y='0' w='300' h='200' attached_comp='L'"
                                        " zooming='false'><" + tag + " title='L' x='0' y='0' w='" +
                                        std::to_string(width) + "' h='100'" + kLook + " " + attributes +
                                        "/></zoomablecomponent>");
        // The function returns a reference and so has nothing to hand back on failure; throwing
        // ends the test with the builder's own message.
        if (!built)
            throw std::runtime_error(mBench->Error());
        return mBench->Get<List>("L");
    }
    // A second call to this or to Banks() destroys the list that the first one returned, so finish
    // with the earlier reference before building again.
    SampleList& Samples(const std::string& attributes = "")
    {
        SampleList& list = Build<SampleList>("samplelist", attributes);
        list.SetOwner(&mOwner);
        return list;
    }
    SampleBankList& Banks(const std::string& attributes = "")
    {
        SampleBankList& list = Build<SampleBankList>("samplebanklist", attributes, 100);
        list.SetOwner(&mOwner);
        // The name is set before any test calls SetListFolder, since filling the list adds the row
        // of this bank and creates its folder if need be.
        list.SetDefaultUserBankName("My Samples");
        return list;
    }
    // Looks the popup up on each call, because every build makes a new one; a reference kept from
    // before a rebuild would dangle.
    JOL::MessagePopup& Popup() { return mBench->Get<JOL::MessagePopup>("MessagePopup"); }
    // The result tells whether the list consumed the key, which the arrow key tests check apart
    // from the selection.
    static bool Key(juce::Component& list, int code) { return list.keyPressed(juce::KeyPress(code)); }

    SampleRoot mRoot;
    RecordingOwner mOwner;
    // Declared last and therefore destroyed first: the lists hold a pointer to mOwner and show
    // folders of mRoot, so they have to go before both.
    std::unique_ptr<ButtonBench> mBench;
};

TEST_F(SampleListTest, ListsAcceptedFilesInByteOrderAfterTheAdditionalItem)
{
    for (const char* name : {"Bank/b.wav", "Bank/A.WAV", "Bank/a.wav", "Bank/c.aif"})
        mRoot.Wav(name);
    mRoot.Text("Bank/notes.txt");
    const std::string bank = mRoot.Path() + "/Bank";

    SampleList& list = Samples();
    list.SetListFolder(bank, false, false, false);
    // This list has no wildcard attribute and leaves out c.aif as well as notes.txt; the next one
    // names both extensions and shows c.
    EXPECT_EQ(ShownTexts(list), (std::vector<std::string>{"A", "a", "b"})) << "shown without extension";

    SampleList& both = Samples("wildcard='*.WAV;*.aif'");
    EXPECT_EQ(both.GetAcceptedExtensions(), (std::vector<std::string>{".wav", ".aif"}));
    both.SetAdditionalItemName("None");
    both.SetListFolder(bank, false, false, true);
    EXPECT_EQ(ShownTexts(both), (std::vector<std::string>{"None", "A", "a", "b", "c"}));
    const SampleBrowserItem& none = *both.GetItems()[0];
    EXPECT_EQ(none.GetRemoveButton(), nullptr);
    // The additional item stands for no file, so it gets no remove button, while the first real
    // file right after it does.
    EXPECT_NE(both.GetItems()[1]->GetRemoveButton(), nullptr);
    both.SelectItem(both.GetItems()[0].get());
    // The clear flag is how the owner tells the additional item from a sample; choosing a real
    // file reports the name without it.
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"sample None clear"}));

    const std::string empty = mRoot.Folder("Empty");
    both.SetListFolder(empty, false, false, true);
    EXPECT_EQ(ShownTexts(both), (std::vector<std::string>{"None"})) << "even an empty folder has it";

    // The folder does not exist, so the call leaves the list as it was and GetListFolder still
    // gives the empty folder set before.
    both.SetListFolder(mRoot.Path() + "/Missing", false, false, true);
    EXPECT_EQ(both.GetListFolder(), empty) << "a missing folder keeps the list";
}

TEST_F(SampleListTest, RowsAndRequestedHeights)
{
    for (const char* name : {"Bank/a.wav", "Bank/b.wav", "Bank/c.wav"})
        mRoot.Wav(name);
    SampleList& samples = Samples("item-height='30'");
    samples.SetListFolder(mRoot.Path() + "/Bank", false, false, false);
    ASSERT_EQ(samples.GetItems().size(), 3u);
    // Rows are stacked without gaps at the height from the XML: tops at 0, 30 and 60. They are 7
    // pixels narrower than the 200 of the list.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(samples.GetItems()[static_cast<std::size_t>(i)]->getBounds(), juce::Rectangle<int>(0, 30 * i, 193, 30));
    // Three rows and the spare one make (3 + 1) * 30 = 120, more than the 100 given in the XML:
    // the list sets its own height from its content.
    EXPECT_EQ(samples.getHeight(), 120) << "one spare row";

    for (const char* name : {"Factory/a", "Factory/b"})
        mRoot.Folder(name);
    SampleBankList& banks = Banks();
    banks.SetListFolder(mRoot.Path(), false, true, false);
    ASSERT_EQ(banks.GetItems().size(), 3u) << "two factory banks and the default user bank";
    // Bank rows sit 20 apart but are only 17 high, which leaves a gap of 3 pixels. Their width is
    // 9 less than the list's 100.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(banks.GetItems()[static_cast<std::size_t>(i)]->getBounds(), juce::Rectangle<int>(0, 20 * i, 91, 17));
    // The spare row counts with the full step of 20, not with the row height of 17: (3 + 1) * 20 =
    // 80.
    EXPECT_EQ(banks.getHeight(), 80);
}

TEST_F(SampleListTest, ArrowKeys)
{
    for (const char* name : {"Bank/a.wav", "Bank/b.wav", "Bank/c.wav", "Factory/X/x.wav"})
        mRoot.Wav(name);
    SampleList& list = Samples();
    // Key, selection before (-1: none), selection after.
    struct Case {
        int key;
        int64_t before;
        int64_t after;
    };
    // The ends differ: up on the first row stays there, while down on the last one wraps to 0.
    // With nothing selected, either key takes the first row.
    const Case cases[] = {
        {juce::KeyPress::upKey, 0, 0},   {juce::KeyPress::upKey, 2, 1},   {juce::KeyPress::downKey, 2, 0},
        {juce::KeyPress::downKey, 0, 1}, {juce::KeyPress::downKey, -1, 0}, {juce::KeyPress::upKey, -1, 0},
    };
    list.SetListFolder(mRoot.Path() + "/Bank", false, false, false);
    for (const Case& c : cases) {
        // Every case sets its own starting row, so none depends on where the previous one ended.
        list.SetSelectedIndex(c.before);
        EXPECT_TRUE(Key(list, c.key));
        EXPECT_EQ(list.GetSelectedIndex(), c.after) << c.key << " from " << c.before;
    }
    // Drops whatever the moves above reported, so that only the left and right keys are judged
    // below.
    mOwner.calls.clear();
    EXPECT_TRUE(Key(list, juce::KeyPress::leftKey));
    // Left hands over to the bank list, but there is nothing to the right of the samples, so that
    // key is reported as not handled. The bank list below mirrors this.
    EXPECT_FALSE(Key(list, juce::KeyPress::rightKey));
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"bank list"}));

    list.SetListFolder(mRoot.Folder("Empty"), false, false, false);
    list.SetSelectedIndex(-1);
    EXPECT_TRUE(Key(list, juce::KeyPress::downKey)) << "handled on an empty list";
    // With no rows the index has to stay -1; wrapping to 0 would point at a row that doesn't
    // exist.
    EXPECT_EQ(list.GetSelectedIndex(), -1);

    SampleBankList& banks = Banks();
    banks.SetListFolder(mRoot.Path(), false, true, false);
    mOwner.calls.clear();
    EXPECT_TRUE(Key(banks, juce::KeyPress::downKey));
    EXPECT_TRUE(Key(banks, juce::KeyPress::downKey));
    EXPECT_TRUE(Key(banks, juce::KeyPress::downKey)) << "the last bank wraps to the first";
    EXPECT_TRUE(Key(banks, juce::KeyPress::upKey)) << "up on the first bank stays";
    EXPECT_TRUE(Key(banks, juce::KeyPress::rightKey));
    EXPECT_FALSE(Key(banks, juce::KeyPress::leftKey));
    // Five handled keys give four lines: the up key on the first bank changes nothing and so tells
    // the owner nothing. The first down key starts from no selection and takes bank X.
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"bank X factory", "bank My Samples user", "bank X factory",
                                                      "sample list"}));
}

TEST_F(SampleListTest, ClickingTheSelectedRowDoesNothingAndLinesFollowTheSelection)
{
    for (const char* name : {"Bank/a.wav", "Bank/b.wav", "Bank/c.wav"})
        mRoot.Wav(name);
    SampleList& list = Samples(kBorderColours);
    list.SetListFolder(mRoot.Path() + "/Bank", false, false, false);
    SignalJournal journal;
    journal.Watch<int>(list, "IsAdditionalElementClick");
    SampleBrowserItem& second = *list.GetItems()[1];
    // Calls the handler directly with the row as the clicked component, so no real mouse event or
    // window is involved.
    list.onSmartComponentClicked(&second, MouseAt(second));
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"sample b.wav"}));
    // Rows are found by the shown name, without the extension. This one is already selected, and
    // the count of owner calls further down shows that selecting it again reports nothing.
    list.SelectItemByName("b");
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(second.GetTextColour(), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(second.Border().GetColour(), juce::Colour(0xFFFFFF00u));
    // The selected colours belong to one row at a time; its neighbour keeps the normal green.
    EXPECT_EQ(list.GetItems()[0]->GetTextColour(), juce::Colour(0xFF00FF00u));
    list.onSmartComponentClicked(&second, MouseAt(second));
    EXPECT_EQ(mOwner.calls.size(), 1u) << "the selected row again: nothing";
    // Two clicks on the row leave a single entry, so the repeated click is dropped before the
    // signal as well as before the owner call.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"IsAdditionalElementClick(0)"}));
    list.SelectItemByName("");
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_EQ(second.GetTextColour(), juce::Colour(0xFF00FF00u)) << "normal colours again";

    // Built again without border colours, so that the rows' own borders cannot be mistaken for the
    // separator lines. The references to the first list and its rows are dead from here on.
    SampleList& painted = Samples();
    painted.SetListFolder(mRoot.Path() + "/Bank", false, false, false);
    painted.SelectItemByName("b");
    PaintProbe probe(painted.getWidth(), painted.getHeight(), juce::Colours::black, "lines");
    probe.PaintComponent(painted);
    probe.Save();
    const juce::Colour selected(0xFFFF0000u);
    // An unselected line is the normal text colour at an opacity of 0x1A / 255, about a tenth.
    // Over the black background that gives a green of about 26, so the comparison needs the
    // blended colour and not the declared one.
    const juce::Colour plain = juce::Colours::black.interpolatedWith(juce::Colour(0xFF00FF00u), 0x1A / 255.0f);
    // With a width of 200 this is column 140, where no text can hide the colour of a line.
    const int x = painted.getWidth() / 2 + 40; // right of the centred names
    EXPECT_TRUE(NearColour(probe.At(x, 0), plain)) << "top of row 0";
    // Row 1 covers 30 to 60, so the lines at both of its edges take the selected colour, including
    // the one that is also the top of row 2.
    EXPECT_TRUE(NearColour(probe.At(x, 30), selected)) << "top of row 1";
    EXPECT_TRUE(NearColour(probe.At(x, 60), selected)) << "top of row 2";
    EXPECT_TRUE(NearColour(probe.At(x, 90), plain)) << "below the last row";
    EXPECT_TRUE(NearColour(probe.At(x, 45), juce::Colours::black)) << "nothing between the lines";

}

TEST_F(SampleListTest, BankSections)
{
    // "Hidden" exists in both sections to show that the ignore list applies to factory and user
    // banks alike. "Other" in that list matches no folder and has no effect.
    for (const char* name : {"Factory/b", "Factory/A", "Factory/a", "Factory/Hidden", "User/Zed", "User/Hidden",
                             "User/Alpha"})
        mRoot.Folder(name);
    SampleBankList& banks = Banks("ignore-banks='Hidden,Other' additional-element-name='All'");
    EXPECT_EQ(banks.GetIgnoredBanks(), (std::vector<std::string>{"Hidden", "Other"}));
    banks.SetListFolder(mRoot.Path(), false, true, false);
    // Sections come first and sorting works only within them: the additional item, the factory
    // banks, the default user bank, then the other user banks. That is why "My Samples" stands
    // before "Alpha".
    EXPECT_EQ(ShownTexts(banks), (std::vector<std::string>{"All", "A", "a", "b", "My Samples", "Alpha", "Zed"}));
    EXPECT_TRUE(std::filesystem::is_directory(mRoot.Path() + "/User/My Samples")) << "created when missing";
    const auto& items = banks.GetItems();
    EXPECT_EQ(items[1]->GetRemoveButton(), nullptr) << "factory banks cannot be removed";
    EXPECT_NE(items[1]->GetLogo(), nullptr);
    EXPECT_EQ(items[4]->GetRemoveButton(), nullptr) << "nor the default user bank";
    EXPECT_NE(items[5]->GetRemoveButton(), nullptr);
    // Picks one row of each kind: the additional item, a factory bank, the default user bank and
    // another user bank. The additional item is reported with the factory flag set.
    for (std::size_t i : {0u, 1u, 4u, 5u})
        banks.SelectItem(items[i].get());
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"bank All factory", "bank A factory", "bank My Samples user",
                                                      "bank Alpha user"}));
    EXPECT_EQ(banks.GetSelectedName(), "Alpha");

    SampleRoot bare;
    SampleBankList& only = Banks("additional-element-name='All'");
    only.SetListFolder(bare.Path(), false, true, false);
    EXPECT_EQ(ShownTexts(only), (std::vector<std::string>{"All", "My Samples"})) << "no factory folder";
}

TEST_F(SampleListTest, RemovalAsksFirst)
{
    mRoot.Wav("Drums/Kick.wav");
    mRoot.Folder("User/Drums");
    SampleList& list = Samples();
    list.SetListFolder(mRoot.Path() + "/Drums", false, false, false);
    SampleBrowserItem& kick = *list.GetItems()[0];
    JOL::Button& remove = *kick.GetRemoveButton();
    EXPECT_FALSE(remove.isVisible());
    // The hover handlers are called directly. The button exists from the start and only its
    // visibility follows the mouse.
    kick.OnGroupEnter(MouseAt(kick));
    EXPECT_TRUE(remove.isVisible()) << "shown while the mouse is over the row";
    EXPECT_EQ(remove.GetText(), "\xEE\xA8\x8A");
    kick.OnGroupExit(MouseAt(kick));
    EXPECT_FALSE(remove.isVisible());

    JOL::MessagePopup& popup = Popup();
    // The row receives the click and tells a removal from a selection by the component passed in.
    // The empty call list after Cancel also shows that this click did not select the sample.
    kick.onSmartComponentClicked(&remove, MouseAt(remove));
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Delete");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(),
              "Are you sure you want to delete sample Kick ? This will affect all presets using this sample.\n"
              "If this sample was used in the current preset, it will be removed as well.");
    Click(*popup.GetButtons()[1].button);
    EXPECT_TRUE(mOwner.calls.empty()) << "Cancel changes nothing";
    // The dialog has to be opened a second time after Cancel. Only its first button lets the
    // deletion reach the owner, and the list itself just reports the wish.
    kick.onSmartComponentClicked(&remove, MouseAt(remove));
    Click(*popup.GetButtons()[0].button);
    EXPECT_EQ(mOwner.calls, (std::vector<std::string>{"delete Kick.wav"}));

    SampleBankList& banks = Banks();
    banks.SetListFolder(mRoot.Path(), false, true, false);
    ASSERT_EQ(ShownTexts(banks), (std::vector<std::string>{"My Samples", "Drums"}));
    SampleBrowserItem& drums = *banks.GetItems()[1];
    // Building the bank list replaced the bench, so the popup reference from above is no longer
    // valid and the lines below fetch the popup again.
    drums.onSmartComponentClicked(drums.GetRemoveButton(), MouseAt(drums));
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
              "Are you sure you want to delete bank Drums ? All presets using samples coming from this bank will be "
              "affected.\nIf any samples of this bank were used in the current preset, they will be removed from "
              "their slots.");
    Click(*Popup().GetButtons()[0].button);
    // Looks at the last call only, because the recorder still holds "delete Kick.wav" from the
    // first half.
    EXPECT_EQ(mOwner.calls.back(), "delete bank Drums");
}

// Doesn't use the fixture, whose Build supplies both the view and the popup and throws on failure.
// Each case here takes away just one of the two, so the error can be traced to it.
TEST(SampleListBuild, NeedsAZoomableParentAndTheMessagePopup)
{
    ButtonBench plain;
    EXPECT_FALSE(plain.Build(kMessagePopupXml + "<component title='Box' x='0' y='0' w='300' h='200'>"
                                                "<samplelist title='L' x='0' y='0' w='200' h='100'/></component>"));
    EXPECT_EQ(plain.Error(), "Parent of SampleBrowserList \"L\" should be a zoomablecomponent");

    ButtonBench noPopup;
    EXPECT_FALSE(noPopup.Build("<zoomablecomponent title='View' x='0' y='0' w='300' h='200' attached_comp='L' "
                               "zooming='false'><samplebanklist title='L' x='0' y='0' w='100' h='100'/>"
                               "</zoomablecomponent>"));
    // Only the popup's name is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(noPopup.Error().find("MessagePopup"), std::string::npos) << noPopup.Error();
}

} // namespace
