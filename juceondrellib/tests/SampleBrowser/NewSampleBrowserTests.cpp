// The second-generation sample browser built from GUI XML: creation and its
// errors, the loaded sample read from the parameters, loading from the root,
// stepping across banks, the keys, the selector, over-long paths, the cue.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"

#include "SampleBrowser/NewSampleBrowser.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::NewSampleBrowser;

// Each test drives a browser that Build creates over the small sample tree made here, using slots,
// keys, clicks or stored parameters. Two journals then show what came out. mBench.TakeWrites()
// gives the parameter writes as pairs of id and text, and mSignals->Take() gives the signals as
// text such as "FileNameChanged(Warm)". Taking empties the journal, so a check sees what happened
// since the last take, and a forgotten take leaks into the next comparison. Parameter ids are
// plain numbers: S1, S2 and S3 are 0, 1 and 2, Cue is 3 and Slot is 4.
class NewSampleBrowserTest : public ::testing::Test {
protected:
    NewSampleBrowserTest()
    {
        // The XML names parameters by text (S1, Level, Slot, Cue), so the set has to be in place
        // before the first build.
        mBench.mParameters = SampleParameters();
        for (const char* sample : {"Factory/Bass/Sub.wav", "Factory/Pads/Cold.wav", "Factory/Pads/Warm.wav",
                                   "User/Drums/Kick 01.wav"})
            mBench.Sample(sample);
        // A factory bank without samples, which the stepping test needs between Bass and Pads.
        mBench.Dir("Factory/Empty");
    }
    // May be called again within a test. The journal is then replaced, so a test finishes with the
    // first browser before it builds the next.
    NewSampleBrowser& Build(const BrowserXml& xml = {})
    {
        mBench.MustBuildWithPopup(xml.Text());
        NewSampleBrowser& browser = mBench.Get<NewSampleBrowser>("SB");
        // Watching starts after the build, so signals sent while the browser is set up are not
        // recorded and the first Take holds the test's own actions.
        mSignals = std::make_unique<SignalJournal>();
        // The template argument of Watch names the signal's argument type: text here, a number for
        // the bank list switch, none for the navigator and double click signals.
        for (const char* name : {"FileNameChanged", "SamplePathChanged", "RemovedSample", "RemovedFolder"})
            mSignals->Watch<const std::string&>(browser, name);
        mSignals->Watch<int>(browser, "SwitchedToFactoryBankList");
        for (const char* name : {"OpenFolderNavigator", "OpenFileNavigator", "SampleDoubleClicked"})
            mSignals->Watch<>(browser, name);
        // Drops writes made during the build, so the first TakeWrites in a test starts from
        // nothing.
        mBench.TakeWrites();
        return browser;
    }
    // The parameter holds path (as after a preset load) and the browser is told.
    void Store(NewSampleBrowser& browser, int id, const std::string& path)
    {
        // The value goes in before the update because the browser reads the parameter when it is
        // told. A value set from the host does not show up in TakeWrites, so a test can Store
        // first and still compare just the browser's own writes.
        mBench.Controller(id).SetFromHost(path);
        browser.UpdateViewFromModel(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>(id));
    }
    // Turns a path such as "Factory/Pads/Warm.wav" into the full path under the bench's root
    // folder, the form in which the parameter holds a sample.
    std::string R(const std::string& relative) const { return mBench.RootFolder() + "/" + relative; }

    SampleBench mBench;
    // Declared after mBench, so it is destroyed before it and the journal goes while the bench
    // still exists.
    std::unique_ptr<SignalJournal> mSignals;
};

// Creation stops with a message when a role, a parameter or a child component does not fit, so
// each case spoils one thing and compares the whole text. A browser with every role follows, to
// show which ids end up in its settings.
TEST_F(NewSampleBrowserTest, CreationChecksRolesParametersRootAndChildren)
{
    struct Case {
        std::string params;
        // Name endings of the child components to leave out of the XML; "_Close" stands for the
        // button "SB_Close".
        std::vector<std::string> without;
        std::string error;
    };
    // Two sample paths are a valid base, so a case built on them fails for the one thing it
    // changes.
    const std::string two = "<multiple_params title='sample-path-1' param='S1'/>"
                            "<multiple_params title='sample-path-2' param='S2'/>";
    // The first four cases are about roles. Slot does not fit two sample paths, though the same
    // selector is accepted with three further down. Level is refused because it is not a data
    // parameter. A title of "my-sample-path" is not taken for a sample path, and a cue path alone
    // does not count as one. The other cases each leave out one child.
    const Case cases[] = {
        {two + "<multiple_params title='current-sample' param='Slot'/>", {},
         "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples."},
        {"<multiple_params title='sample-path' param='Level'/>", {}, "SampleBrowser : Sample path param must be a data."},
        {"<multiple_params title='my-sample-path' param='S1'/>", {}, "SampleBrowser : no sample path parameter defined."},
        {"<multiple_params title='cue-sample-path' param='Cue'/>", {}, "SampleBrowser : no sample path parameter defined."},
        {two, {"_FactoryBankList"}, "SampleBrowser : couldn't find sample factory bank list component."},
        {two, {"_UserBankList"}, "SampleBrowser : couldn't find sample user bank list component."},
        {two, {"_SampleList"}, "SampleBrowser : couldn't find sample list component."},
        {two, {"_Close"}, "SampleBrowser : couldn't find close button."},
        {two, {"_ImportFolder"}, "SampleBrowser : couldn't find import folder button."},
        {two, {"_ImportSample"}, "SampleBrowser : couldn't find import sample button."},
    };
    for (const Case& c : cases) {
        BrowserXml xml;
        xml.params = c.params;
        xml.without = c.without;
        // The case's error text is the failure message, since the loop would not otherwise tell
        // which case broke.
        EXPECT_FALSE(mBench.BuildWithPopup(xml.Text())) << c.error;
        EXPECT_EQ(mBench.Error(), c.error);
    }

    BrowserXml three;
    // Three paths match the discrete values of Slot, so this build succeeds with the selector that
    // the first case refused.
    three.params = two + "<multiple_params title='sample-path-3' param='S3'/>"
                         "<multiple_params title='current-sample' param='Slot'/>"
                         "<multiple_params title='cue-sample-path' param='Cue'/>";
    NewSampleBrowser& browser = Build(three);
    // The ids keep the order of the titles sample-path-1 to sample-path-3; cue and selector have
    // fields of their own and are not in the list.
    EXPECT_EQ(browser.GetSettings().samplePathIds, (std::vector<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>{0, 1, 2}));
    EXPECT_EQ(browser.GetSettings().cueId, 3u);
    EXPECT_EQ(browser.GetSettings().selectorId, 4u);
    EXPECT_EQ(browser.GetSettings().sampleRoot, mBench.RootFolder());

    BrowserXml noBank;
    noBank.attributes = "default-sample='' default-user-bank='My Bank'";
    EXPECT_FALSE(mBench.BuildWithPopup(noBank.Text()));
    // Looks for a part of the message, so the text around the attribute's name may change without
    // breaking the test.
    EXPECT_NE(mBench.Error().find("Attribute (default-bank) required not defined"), std::string::npos) << mBench.Error();
    // Has to come last: without the samples manager there is no root folder, and even the default
    // XML no longer builds.
    mBench.ForgetSamplesManager();
    EXPECT_FALSE(mBench.BuildWithPopup(BrowserXml().Text()));
    EXPECT_EQ(mBench.Error(), "SampleBrowser : sample root folder not defined.");
}

// Bank and bank folder are worked out from the stored path. Under the root,
// "Factory/Pads/Warm.wav" gives bank Pads in Factory. Signals carry two forms of the sample: the
// name without its extension and the full path.
TEST_F(NewSampleBrowserTest, TheLoadedSampleFollowsTheParameter)
{
    BrowserXml withDefault;
    withDefault.attributes = "default-bank='Pads' default-sample='Init.wav' default-user-bank='My Bank'";
    NewSampleBrowser& browser = Build(withDefault);
    // Built with an empty parameter: the default sample stands in.
    EXPECT_EQ(browser.GetLoadedSamplePath(), "Init.wav");
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "Factory");
    Store(browser, 0, "");
    // The default sample is announced like a loaded one, Init as the name and Init.wav as the
    // path, without the root in front.
    EXPECT_EQ(mSignals->Take(), (std::vector<std::string>{"FileNameChanged(Init)", "SamplePathChanged(Init.wav)"}));

    Store(browser, 0, R("Factory/Pads/Warm.wav"));
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "Factory");
    EXPECT_EQ(mSignals->Take(),
              (std::vector<std::string>{"FileNameChanged(Warm)", "SamplePathChanged(" + R("Factory/Pads/Warm.wav") + ")"}));
    Store(browser, 0, R("User/Drums/Kick 01.wav"));
    EXPECT_EQ(browser.GetLoadedBankName(), "Drums");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "User");
    // Under the root but neither factory nor user: the default bank.
    Store(browser, 0, R("Other/Bank/s.wav"));
    // The path says bank "Bank" in "Other", but the answer is Pads, the default-bank attribute, in
    // Factory.
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "Factory");
    // Outside the root: what the path says.
    Store(browser, 0, "/elsewhere/Disk/Loops/beat.wav");
    // The last two folders before the file name are used: Loops is the bank and Disk its folder.
    EXPECT_EQ(browser.GetLoadedBankName(), "Loops");
    EXPECT_EQ(browser.GetLoadedBankFolder(), "Disk");
    mSignals->Take();

    NewSampleBrowser& plain = Build();
    Store(plain, 0, "");
    // With the default XML the name shown is the text Empty, and no SamplePathChanged follows.
    EXPECT_EQ(mSignals->Take(), std::vector<std::string>{"FileNameChanged(Empty)"});
}

// One browser can serve several sample parameters. The selector's index picks the one that is
// shown and the one that loading writes to.
TEST_F(NewSampleBrowserTest, TheSelectorChoosesTheActiveSampleParameter)
{
    BrowserXml three;
    three.params = "<multiple_params title='sample-path-1' param='S1'/><multiple_params title='sample-path-2' "
                   "param='S2'/><multiple_params title='sample-path-3' param='S3'/><multiple_params "
                   "title='current-sample' param='Slot'/>";
    NewSampleBrowser& browser = Build(three);
    // Sets S2 without telling the browser, so the switch below must fetch this value by itself.
    // Until then the browser still shows S1's bank.
    mBench.Controller(1).SetFromHost(R("User/Drums/Kick 01.wav"));
    Store(browser, 0, R("Factory/Pads/Cold.wav"));
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    mSignals->Take();
    // Index 1 points into the list of sample path ids {0, 1, 2}, which makes parameter 1 active.
    // The 4 is the id of Slot itself.
    mBench.Controller(4).SetIndexFromHost(1);
    browser.UpdateViewFromModel(4);
    EXPECT_EQ(browser.GetActiveSampleParamId(), 1u);
    EXPECT_EQ(browser.GetLoadedBankName(), "Drums");
    EXPECT_EQ(mSignals->Take().front(), "FileNameChanged(Kick 01)");
    browser.LoadSample(R("Factory/Bass/Sub.wav"), false, 0);
    // The write goes to id 1, where it would have gone to 0 before the switch.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{1, R("Factory/Bass/Sub.wav")}}));
}

// The slot takes a bank and a file name. It moves the browsed bank to that factory bank and writes
// the bare file name to the parameter, not the full path that LoadSample writes.
TEST_F(NewSampleBrowserTest, LoadInSampleRootBrowsesTheFactoryBankAndWritesTheName)
{
    NewSampleBrowser& browser = Build();
    CallSlot<void(const std::string&)>(browser, "LoadInSampleRoot", std::string("Pads/Warm.wav"));
    EXPECT_EQ(browser.GetBrowsedBankName(), "Pads");
    EXPECT_EQ(browser.GetBrowsedBankFolder(), "Factory");
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, "Warm.wav"}}));
    // Three pieces are not a bank and a file, so nothing is written.
    CallSlot<void(const std::string&)>(browser, "LoadInSampleRoot", std::string("Pads/Sub/Warm.wav"));
    EXPECT_TRUE(mBench.TakeWrites().empty());
}

// Text with fewer than two pieces is ignored. Clearing, in the second half, touches what the
// browser shows and leaves the parameter as it was.
TEST_F(NewSampleBrowserTest, OnePieceInTheSampleRootDoesNothingAndClearingEmptiesTheSelection)
{
    NewSampleBrowser& browser = Build();
    const std::string bank = browser.GetBrowsedBankName();
    // "/Pads/" counts as one piece too, because the slashes at its ends add none.
    for (const char* text : {"Warm.wav", "/Pads/"})
        CallSlot<void(const std::string&)>(browser, "LoadInSampleRoot", std::string(text));
    EXPECT_TRUE(mBench.TakeWrites().empty());
    EXPECT_EQ(browser.GetBrowsedBankName(), bank);

    Store(browser, 0, R("Factory/Pads/Warm.wav"));
    // Fills the sample list with Cold and Warm. The stored sample is then found at index 1, and
    // this selection is what ClearSelection has to undo.
    browser.OnBankSelected("Pads", true);
    auto& list = *browser.GetSampleList();
    ASSERT_EQ(list.GetSelectedIndex(true), 1) << "Warm is loaded";
    CallSlot<void()>(browser, "ClearSelection");
    EXPECT_EQ(browser.GetLoadedSamplePath(), "");
    EXPECT_EQ(list.GetSelectedIndex(true), -1) << "the refresh found no sample to select";
    // The rows themselves stay; just the selection is gone.
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"Cold", "Warm"}));
    EXPECT_TRUE(mBench.TakeWrites().empty()) << "the parameter keeps its sample";
}

// Next and previous run through the samples of all banks as one ring. A bank without samples must
// be skipped, or stepping would stop there.
TEST_F(NewSampleBrowserTest, SteppingWrapsAcrossBanksAndPassesEmptyOnes)
{
    NewSampleBrowser& browser = Build();
    // Banks: Bass, Empty, Pads (factory), My Bank, Drums (user).
    Store(browser, 0, R("User/Drums/Kick 01.wav"));
    browser.Open();
    // Kick 01 is the last sample of the last bank, so the next one is Sub in the first bank. The
    // step back goes round the same way.
    CallSlot<void()>(browser, "LoadNext");
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Bass/Sub.wav")}}));
    CallSlot<void()>(browser, "LoadPrevious");
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("User/Drums/Kick 01.wav")}}));
    // The first step wraps to Sub again. As Sub is the only sample in Bass, the second leaves the
    // bank, skips Empty and takes the first sample of Pads.
    CallSlot<void()>(browser, "LoadNext");
    CallSlot<void()>(browser, "LoadNext"); // Empty is passed over
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Bass/Sub.wav")},
                                                                             {0, R("Factory/Pads/Cold.wav")}}));
    // Forward from Cold to Warm, then back to Cold. The last step leaves Pads at its start and
    // must land on the end of the bank before, not on its beginning.
    CallSlot<void()>(browser, "LoadNext");
    CallSlot<void()>(browser, "LoadPrevious");
    CallSlot<void()>(browser, "LoadPrevious"); // back over Empty to the last sample of Bass
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Pads/Warm.wav")},
                                                                             {0, R("Factory/Pads/Cold.wav")},
                                                                             {0, R("Factory/Bass/Sub.wav")}}));
}

// The browser handles the keys itself in its normal view and hands them to the sample list in
// folder mode. Escape is the exception: it closes the browser in both modes.
TEST_F(NewSampleBrowserTest, KeysStepCloseAndInFolderModeBelongToTheSampleList)
{
    NewSampleBrowser& browser = Build();
    Store(browser, 0, R("Factory/Pads/Cold.wav"));
    browser.Open();
    EXPECT_TRUE(browser.isVisible());
    // Cold is the loaded sample already, yet Down writes it again, because the cursor starts
    // before the first row and does not follow the loaded sample. The second Down moves to Warm.
    EXPECT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Pads/Cold.wav")}}))
        << "the keyboard cursor starts on the first sample";
    EXPECT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Pads/Warm.wav")}}));
    // Return loads the sample under the cursor once more, so Warm is written a second time.
    EXPECT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Pads/Warm.wav")}}));
    // Escape closes the browser but returns false, so the key counts as not used.
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(browser.isVisible());

    browser.Open();
    // Switches to folder mode, where the sample list shows a tree and the factory list is the
    // current bank list.
    CallSlot<void(int)>(browser, "ViewFactoryBankList", 0);
    EXPECT_TRUE(browser.IsFolderMode());
    EXPECT_TRUE(browser.GetSampleList()->mTreeMode);
    EXPECT_EQ(browser.GetCurrentBankList(), browser.GetBankList(true));
    EXPECT_FALSE(browser.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(browser.isVisible()) << "Escape closes in folder mode too";
    // The browser is closed at this point, and the list's true still comes through. The list test
    // shows the same answer to Left.
    EXPECT_TRUE(browser.keyPressed(juce::KeyPress(juce::KeyPress::leftKey))) << "the sample list's answer";

    // Drops the signals of the steps above, so the comparison at the end holds just the two import
    // buttons. Open and Close add none of the watched signals.
    mSignals->Take();
    Click(mBench.Get("SB_ImportFolder"));
    Click(mBench.Get("SB_ImportSample"));
    browser.Open();
    Click(mBench.Get("SB_Close"));
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(mSignals->Take(), (std::vector<std::string>{"OpenFolderNavigator()", "OpenFileNavigator()"}));
}

// The longest path that may be loaded has 256 bytes. A longer one is not written; it is logged
// once and shown in the popup.
TEST_F(NewSampleBrowserTest, AnOverLongPathIsRefusedAndShown)
{
    // Listens before the build, so the count of one below also shows that building logged nothing
    // under "sample".
    LogLines log({"sample"});
    NewSampleBrowser& browser = Build();
    // The slash and 256 letters make 257 bytes, one more than is accepted.
    const std::string tooLong = "/" + std::string(256, 'a');
    browser.LoadSample(tooLong, false, 0);
    EXPECT_TRUE(mBench.TakeWrites().empty());
    ASSERT_EQ(LinesOf(log, "sample").size(), 1u) << log.Dump();
    EXPECT_TRUE(LineIs(LinesOf(log, "sample")[0], "sample", "error", "LoadSample",
                       "The selected sample path is too long to be loaded. (" + tooLong + ")."));
    auto& popup = mBench.Get<MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Loading failed");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Failed to load sample: Sample path is too long.");

    // Without the slash exactly 256 bytes are left, the longest path that passes.
    browser.LoadSample(tooLong.substr(1), false, 0);
    EXPECT_EQ(mBench.TakeWrites().size(), 1u) << "256 bytes are written";
    // The slot uses the same popup with a shorter message. The changed text shows that the popup
    // was filled anew and did not keep the reason from the refused path.
    CallSlot<void()>(browser, "LoadingFailed");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Failed to load sample.");
}

// With a cue parameter a single click previews a sample and a double click loads it. The two
// choices are held apart, so a preview does not disturb the loaded sample.
TEST_F(NewSampleBrowserTest, TheCueParameterTakesPreviewsAndShowsTheCursor)
{
    BrowserXml cue;
    cue.params = "<multiple_params title='sample-path-1' param='S1'/>"
                 "<multiple_params title='cue-sample-path' param='Cue'/>";
    cue.listAttributes += " use-cue-item='true' border-color-selected='#FF00FF00'";
    NewSampleBrowser& browser = Build(cue);
    Store(browser, 0, R("Factory/Pads/Cold.wav"));
    browser.Open();
    auto& list = *browser.GetSampleList();
    Click(*list.GetItems()[1]);
    // The write goes to the cue parameter, id 3; S1 at id 0 still holds Cold.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{3, R("Factory/Pads/Warm.wav")}}));
    EXPECT_EQ(browser.GetCueSamplePath(), R("Factory/Pads/Warm.wav"));
    // GetSelectedIndex(false) asks for the cue's row and true for the loaded one. Here they
    // differ: Warm at 1, Cold at 0.
    EXPECT_EQ(list.GetSelectedIndex(false), 1);
    EXPECT_EQ(list.GetSelectedIndex(true), 0) << "the loaded sample stays selected";
    list.GetItems()[1]->mouseDoubleClick(MouseAt(*list.GetItems()[1]));
    // The double click alone writes once, to id 0 this time.
    EXPECT_EQ(mBench.TakeWrites(), (std::vector<std::pair<int, std::string>>{{0, R("Factory/Pads/Warm.wav")}}));
    EXPECT_FALSE(browser.isVisible()) << "a double click loads and closes";
    EXPECT_EQ(mSignals->Take().back(), "SampleDoubleClicked()");

    // Without a cue parameter a preview writes nothing.
    BrowserXml noCue;
    noCue.listAttributes += " use-cue-item='true'";
    NewSampleBrowser& plain = Build(noCue);
    plain.LoadCueSample(R("Factory/Pads/Warm.wav"), 0);
    EXPECT_TRUE(mBench.TakeWrites().empty());
}

// Paints the open browser into an image and checks one pixel of the selected sample row, along
// with the texts and colours of the bank list.
TEST_F(NewSampleBrowserTest, TheOpenBrowserIsDrawnWithItsBanksAndSamples)
{
    BrowserXml look;
    // The selected background is fully opaque, so the pixel below can be compared with it
    // directly, without mixing in the black behind it.
    look.listAttributes += " border='1' border-color='#00000000' border-thickness='1' bg-color-selected='#FF304050'";
    NewSampleBrowser& browser = Build(look);
    Store(browser, 0, R("Factory/Pads/Warm.wav"));
    browser.Open();
    PaintProbe probe(browser.getWidth(), browser.getHeight(), juce::Colour(0xFF000000));
    probe.PaintComponent(browser);
    probe.Save("open");
    const auto& banks = browser.GetCurrentBankList()->GetItems();
    // Factory banks come before user banks, and a bank without samples is listed too, although
    // stepping passes it.
    EXPECT_EQ(RowTexts(*browser.GetCurrentBankList()),
              (std::vector<std::string>{"Bass", "Empty", "Pads", "My Bank", "Drums"}));
    EXPECT_EQ(browser.GetCurrentBankList()->GetSelectedName(), "Pads");
    // Index 2 is Pads, the bank of the stored sample.
    EXPECT_EQ(banks[2]->GetTextColour(), juce::Colour(0xFFFFA000));
    EXPECT_EQ(browser.GetSampleList()->GetSelectedIndex(true), 1);
    // The selected sample row's background, inside the sample list's view (x 270, y 40).
    const auto& row = *browser.GetSampleList()->GetItems()[1];
    // The row's position counts from the list and the probe's from the browser, so the view's
    // corner at 270, 40 is added. The point lies 90 pixels into the row and 3 below its top.
    EXPECT_TRUE(NearColour(probe.At(270 + row.getX() + 90, 40 + row.getY() + 3), juce::Colour(0xFF304050)))
        << probe.At(270 + row.getX() + 90, 40 + row.getY() + 3).toString();
}

} // namespace
