// The first-generation sample browser built from GUI XML: its parameter
// layout and children checks, the loaded sample read from the parameter,
// imports into user banks, stepping across banks, refused paths and
// deletions refreshed through posted messages.
#include "LogLines.h"
#include "NewSampleBrowserTestSupport.h"
#include "SampleBrowserTestSupport.h"

#include "SampleBrowser/SampleBrowser.h"
#include "SampleBrowser/SampleBrowserMessage.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "Samples/ISamplesManager.h"
#include "dialogs/MessagePopup.h"

#include <filesystem>

namespace juce {
// JUCE's own message pump step (juce_linux_Messaging.cpp).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace OrvexTest;
namespace JOL = Ondrel::JuceOndrelLib;
namespace fs = std::filesystem;
using JOL::SampleBrowser;

// Log lines begin with their place in the source.
bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check must come first: the sizes are unsigned, so a text shorter than end would
    // wrap the subtraction to a huge start index and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Gives a 256-byte data parameter whose current bytes are value, so a browser built over it starts
// with that path loaded.
FakeParameter DataParameter(const std::string& name, const std::string& value = {})
{
    FakeParameter parameter;
    parameter.name = name;
    parameter.dataSize = 256;
    parameter.data.assign(value.begin(), value.end());
    // The terminator is part of the stored bytes, so even an empty value leaves one byte in data
    // rather than none.
    parameter.data.push_back('\0');
    return parameter;
}

// The name is fixed because the layouts refer to it as param='Slot'. The number of items is the
// number of discrete values: Selector(3) offers Slot 1 to Slot 3.
FakeParameter Selector(int values)
{
    FakeParameter parameter;
    parameter.name = "Slot";
    for (int i = 0; i < values; ++i)
        parameter.items.push_back("Slot " + std::to_string(i + 1));
    return parameter;
}

// Leaves the data fields at their defaults, which is what makes it a parameter that cannot hold a
// path. ParameterLayout uses it for the refused case and for the additional parameters.
FakeParameter Plain(const std::string& name, float value = 0.0f)
{
    FakeParameter parameter;
    parameter.name = name;
    parameter.value = value;
    return parameter;
}

// Wraps one list in its scrolling view. attached_comp has to repeat the title of the inner list:
// View("SampleList", "samplelist", 260) gives SB_SampleListView around SB_SampleList. Only the
// view takes x; the list sits at 0 inside it.
std::string View(const std::string& list, const std::string& tag, int x)
{
    return "<zoomablecomponent title='SB_" + list + "View' x='" + std::to_string(x) +
           "' y='0' w='120' h='300' attached_comp='SB_" + list + "' zooming='false'><" + tag + " title='SB_" + list +
           "' x='0' y='0' w='100' h='100'/></zoomablecomponent>";
}

// These strings are initialised in the order they stand here, and kAllChildren joins them, so it
// has to stay last. The views are 120 wide and placed 130 apart, which leaves the buttons the
// strip from 380 on.
const std::string kFactoryList = View("FactoryBankList", "samplebanklist", 0);
const std::string kUserList = View("UserBankList", "samplebanklist", 130);
const std::string kSampleList = View("SampleList", "samplelist", 260);
const std::string kClose = "<button title='SB_Close' x='380' y='0' w='10' h='10'/>";
const std::string kImports = "<button title='SB_ImportFolder' x='380' y='20' w='10' h='10'/>"
                             "<button title='SB_ImportSample' x='380' y='40' w='10' h='10'/>";
const std::string kAllChildren = kFactoryList + kUserList + kSampleList + kClose + kImports;

// Builds a browser titled SB from XML over fake parameters and a temporary samples root. Files are
// put on disk first, then Build or Single creates the browser, and Written reads back what it sent
// to the host.
class SampleBrowserTest : public ::testing::Test {
protected:
    // The manager must know the root before a browser is built, because a browser without a root
    // is a build error.
    SampleBrowserTest() { mManager.mRoot = mRoot.Path(); }

    // Builds a browser 'SB' over the parameters; false with Error() on a build error.
    bool Build(std::vector<FakeParameter> parameters, const std::string& params, const std::string& children = kAllChildren,
               const std::string& attributes = "default-sample=''", bool withManager = true)
    {
        // A new bench replaces the old one together with its browser, so references from an
        // earlier Build or Single must not be used afterwards.
        mBench = std::make_unique<ButtonBench>();
        mBench->mParameters = std::move(parameters);
        // Without a manager the browser has no samples root; ParameterLayout uses this for the
        // error case.
        mBench->Shared().mSamplesManager = withManager ? &mManager : nullptr;
        // The popup is part of the same GUI because OverlongPathsAreRefused looks it up there.
        // Pads and My Samples are the default banks that the tests expect as fallbacks.
        return mBench->Build(kMessagePopupXml + "<samplebrowser title='SB' x='0' y='0' w='400' h='300' " + params +
                             " default-bank='Pads' default-user-bank='My Samples' " + attributes + ">" + children +
                             "</samplebrowser>");
    }
    // Browser over one data parameter with the full set of children.
    SampleBrowser& Single(const std::string& value = {}, const std::string& attributes = "default-sample=''")
    {
        // The method returns a reference, so it cannot use ASSERT, which needs a void function.
        // The exception ends the test and carries the build error.
        if (!Build({DataParameter("Sample", value)}, "param='Sample'", kAllChildren, attributes))
            throw std::runtime_error(mBench->Error());
        return Browser();
    }
    SampleBrowser& Browser() { return mBench->Get<SampleBrowser>("SB"); }
    std::string Error() const { return mBench->Error(); }
    // What the browser last wrote into parameter id.
    std::string Written(int id = 0)
    {
        // Searches from the newest call backwards, so earlier writes to the same parameter are
        // ignored. The marker <nothing> keeps "no write at all" apart from the write of an empty
        // path.
        const auto& data = mBench->Calls().data;
        for (auto it = data.rbegin(); it != data.rend(); ++it)
            if (it->first == id)
                return std::string(it->second.begin(), it->second.end());
        return "<nothing>";
    }
    // The host's echo of a written sample path.
    void Echo(SampleBrowser& browser, int id = 0) { browser.UpdateViewFromModel(static_cast<unsigned>(id)); }
    // Hands the posted message of that kind over as the message thread would. The queue is drained first; the
    // message is then handed over directly, because once an earlier test has ended JUCE's dispatch loop, posting
    // drops messages.
    static void DeliverPosted(SampleBrowser& browser, int kind)
    {
        // Runs until no message is pending. Where the queue still works, the posted message may
        // already be handled here, so the direct call below can be a second handling of the same
        // kind.
        while (juce::dispatchNextMessageOnSystemQueue(true)) {
        }
        browser.handleMessage(JOL::SampleBrowserMessage(kind));
    }

    // Members are destroyed in reverse order: the bench with its browser goes first, while the
    // manager it points to and the folder on disk still exist.
    SampleRoot mRoot;
    RootSamplesManager mManager;
    std::unique_ptr<ButtonBench> mBench;
};

TEST_F(SampleBrowserTest, ParameterLayout)
{
    // One selector followed by three sample parameters, a layout whose selector needs exactly
    // three values.
    const std::string three = "<multiple_params title='s' param='Slot'/><multiple_params title='a' param='A'/>"
                              "<multiple_params title='b' param='B'/><multiple_params title='c' param='C'/>";
    ASSERT_TRUE(Build({Selector(3), DataParameter("A"), DataParameter("B"), DataParameter("C")}, "", three + kAllChildren))
        << Error();
    EXPECT_EQ(Browser().GetSampleCount(), 3);
    EXPECT_FALSE(Browser().IsSingleMode());

    // Four slot values against three sample parameters: the counts must match, so the build fails.
    EXPECT_FALSE(Build({Selector(4), DataParameter("A"), DataParameter("B"), DataParameter("C")}, "", three + kAllChildren));
    EXPECT_EQ(Error(), "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.");

    // With additional-parameters each sample has a second parameter: one selector, three paths and
    // three extras make seven entries. The sample count must still be 3, not 6.
    const std::string seven = three + "<multiple_params title='x' param='XA'/><multiple_params title='y' param='XB'/>"
                                      "<multiple_params title='z' param='XC'/>";
    ASSERT_TRUE(Build({Selector(3), DataParameter("A"), DataParameter("B"), DataParameter("C"), Plain("XA", 1),
                       Plain("XB", 1), Plain("XC", 1)},
                      "", seven + kAllChildren, "default-sample='' additional-parameters='true'"))
        << Error();
    EXPECT_EQ(Browser().GetSampleCount(), 3);

    // The parameter exists but holds no data, so it is the type that is refused, not a missing
    // name.
    EXPECT_FALSE(Build({Plain("Sample")}, "param='Sample'"));
    EXPECT_EQ(Error(), "SampleBrowser : Sample path param must be a data.");
    EXPECT_FALSE(Build({DataParameter("Sample")}, "param='Sample'", kAllChildren, "default-sample=''", false));
    EXPECT_EQ(Error(), "SampleBrowser : sample root folder not defined.");
}

TEST_F(SampleBrowserTest, RequiredChildren)
{
    // Build takes its parameters by value and moves from its own copy, so this vector can serve
    // all the cases.
    const std::vector<FakeParameter> sample{DataParameter("Sample")};
    struct Case {
        std::string children;
        std::string error;
    };
    // The first three cases lack one child that is required in any layout. The last two have only
    // part of the user trio, first the list without its import buttons, then one import button
    // alone; either way the error names all three.
    const Case cases[] = {
        {kUserList + kSampleList + kClose + kImports, "couldn't find sample factory bank list component."},
        {kFactoryList + kUserList + kClose + kImports, "couldn't find sample list component."},
        {kFactoryList + kUserList + kSampleList + kImports, "couldn't find close button."},
        {kFactoryList + kUserList + kSampleList + kClose,
         "To support user sample, define all children SB_UserBankList, SB_ImportFolder, SB_ImportSample. Define none "
         "of them to support only Factory samples"},
        {kFactoryList + kSampleList + kClose + "<button title='SB_ImportSample' x='0' y='0' w='9' h='9'/>",
         "To support user sample, define all children SB_UserBankList, SB_ImportFolder, SB_ImportSample. Define none "
         "of them to support only Factory samples"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Build(sample, "param='Sample'", c.children));
        EXPECT_EQ(Error(), "SampleBrowser : " + c.error);
    }
    // Leaving out the whole trio is valid, unlike leaving out a part of it.
    EXPECT_TRUE(Build(sample, "param='Sample'", kFactoryList + kSampleList + kClose)) << "factory samples only";
}

TEST_F(SampleBrowserTest, LoadedSampleFromTheParameter)
{
    // The path below the root is split into its parts: User is the bank root, Drums the bank, and
    // Kick 01 the sample name without its extension.
    const std::string kick = mRoot.Wav("User/Drums/Kick 01.wav");
    SampleBrowser& browser = Single(kick);
    EXPECT_EQ(browser.GetLoadedBankRoot(), "User");
    EXPECT_EQ(browser.GetLoadedBankName(), "Drums");
    EXPECT_EQ(browser.GetLoadedSampleName(), "Kick 01");
    EXPECT_EQ(browser.GetSampleList()->GetSelectedName(), "Kick 01");

    // Watching starts after the build, so the journal holds just the signal that the echo sets
    // off.
    SignalJournal journal;
    journal.Watch<const std::string&>(browser, "FileNameChanged");
    Echo(browser);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"FileNameChanged(Kick 01)"}));

    // A sample from another root belongs to no bank here. The name still comes from the file,
    // while bank root and bank fall back to Factory and the default bank Pads.
    SampleRoot elsewhere;
    SampleBrowser& outside = Single(elsewhere.Wav("Snare.wav"));
    EXPECT_EQ(outside.GetLoadedBankRoot(), "Factory");
    EXPECT_EQ(outside.GetLoadedBankName(), "Pads");
    EXPECT_EQ(outside.GetLoadedSampleName(), "Snare");

    // With no path in the parameter the signal carries the word Empty instead of a sample name.
    SampleBrowser& empty = Single();
    journal.Watch<const std::string&>(empty, "FileNameChanged");
    Echo(empty);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"FileNameChanged(Empty)"}));
}

TEST_F(SampleBrowserTest, ImportsIntoUserBanks)
{
    // Gives the later check a real factory bank into which a copy could wrongly go.
    mRoot.Folder("Factory/Pads");
    SampleRoot outside;
    const std::string loops = outside.Folder("Loops");
    outside.Wav("Loops/l1.wav");
    outside.Text("Loops/readme.txt");
    outside.Wav("Loops/Sub/deep.wav");
    const std::string a = outside.Wav("a.wav");

    SampleBrowser& browser = Single();
    // The second import of the same folder must not merge into the first: it becomes Loops(1), and
    // both banks get their own l1.wav.
    browser.AddFolder(loops, true);
    browser.AddFolder(loops, true);
    for (const char* bank : {"Loops", "Loops(1)"}) {
        const std::string folder = mRoot.Path() + "/User/" + bank;
        EXPECT_TRUE(fs::is_regular_file(folder + "/l1.wav")) << bank;
        EXPECT_FALSE(fs::exists(folder + "/readme.txt")) << "only accepted files";
        EXPECT_FALSE(fs::exists(folder + "/Sub")) << "no sub-folders";
    }
    // The bank imported last is the one browsed, so the samples added next go into it.
    EXPECT_EQ(browser.GetBrowsedBankName(), "Loops(1)");

    // The name is taken at the second call, and the number goes before the extension: a.wav, then
    // a(1).wav.
    browser.AddSample(a, true, true);
    browser.AddSample(a, true, true);
    EXPECT_TRUE(fs::is_regular_file(mRoot.Path() + "/User/Loops(1)/a.wav"));
    EXPECT_TRUE(fs::is_regular_file(mRoot.Path() + "/User/Loops(1)/a(1).wav"));
    EXPECT_EQ(Written(), mRoot.Path() + "/User/Loops(1)/a(1).wav") << "the copy is loaded";

    browser.ViewFactoryBankList(true);
    EXPECT_EQ(browser.GetBrowsedBankRoot(), "Factory");
    // While a factory bank is browsed, the copy goes to the default user bank. The test has not
    // made that folder, so the import has to create it.
    browser.AddSample(a, true, false);
    EXPECT_TRUE(fs::is_regular_file(mRoot.Path() + "/User/My Samples/a.wav")) << "never into a factory bank";
    EXPECT_FALSE(fs::exists(mRoot.Path() + "/Factory/Pads/a.wav"));

    LogLines log({"sample"});
    // Here a is a file, not a folder, so the import is refused with a log line.
    browser.AddFolder(a, true);
    // Must be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(EndsWith(log.Lines().back().message, a + " is not a valid folder path.")) << log.Dump();
}

TEST_F(SampleBrowserTest, SteppingWrapsAcrossBanksSkippingEmptyOnes)
{
    // Three banks in order: A with two samples, B empty, C with one. Starting on the only sample
    // of C makes a step in either direction leave the bank.
    mRoot.Wav("Factory/A/a1.wav");
    mRoot.Wav("Factory/A/a2.wav");
    mRoot.Folder("Factory/B");
    const std::string last = mRoot.Wav("Factory/C/c1.wav");
    SampleBrowser& browser = Single(last);
    ASSERT_EQ(browser.GetLoadedBankName(), "C");

    browser.LoadRelativeSample(1);
    EXPECT_EQ(Written(), mRoot.Path() + "/Factory/A/a1.wav") << "past the last bank: the first sample of the first";
    // Plays the host's answer to the write, so that the next step starts from a1 rather than from
    // c1.
    Echo(browser);
    browser.LoadRelativeSample(-1);
    EXPECT_EQ(Written(), last) << "before the first: the last sample of the last bank";
    Echo(browser);
    // Going back from c1 leads to B, which has nothing to load, and so on to the last sample of A,
    // not its first.
    browser.LoadRelativeSample(-1);
    EXPECT_EQ(Written(), mRoot.Path() + "/Factory/A/a2.wav") << "the empty bank B is skipped";
}

TEST_F(SampleBrowserTest, OverlongPathsAreRefused)
{
    SampleBrowser& browser = Single();
    LogLines log({"sample"});
    const std::string prefix = mRoot.Path() + "/";
    // Pads the path to exactly 256 characters, the dataSize of the parameter; tooLong has 257. The
    // root path must be shorter than that, or the unsigned subtraction would wrap.
    const std::string longest = prefix + std::string(256 - prefix.size(), 'x');
    const std::string tooLong = longest + "y";
    // Neither file exists on disk, so the length alone decides.
    browser.OnSampleSelected(tooLong, false);
    EXPECT_EQ(Written(), "<nothing>");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(EndsWith(log.Lines().back().message,
                         "The selected sample path is too long to be loaded. (" + tooLong + ")."))
        << log.Dump();
    EXPECT_EQ(log.Lines().back().category, "sample");
    EXPECT_EQ(log.Lines().back().level, "error");
    JOL::MessagePopup& popup = mBench->Get<JOL::MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Loading failed");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Failed to load sample: Sample path is too long.");
    // The boundary itself is accepted: 256 characters fit.
    browser.OnSampleSelected(longest, false);
    EXPECT_EQ(Written(), longest);
}

TEST_F(SampleBrowserTest, DeletionsRefreshAfterThePostedMessage)
{
    const std::string kick = mRoot.Wav("User/Drums/Kick.wav");
    mRoot.Wav("User/Drums/Snare.wav");
    mRoot.Wav("User/Keys/k.wav");
    SampleBrowser& browser = Single(kick);
    // The loaded sample lies below User, so the user banks are the current list.
    ASSERT_EQ(browser.GetCurrentBankList()->getName(), "SB_UserBankList");
    ASSERT_EQ(ShownTexts(*browser.GetSampleList()), (std::vector<std::string>{"Kick", "Snare"}));

    // Deleting has two steps: the file goes at once, the rows follow when the message is handled.
    browser.OnSampleDeleted(mRoot.Path() + "/User/Drums/Snare.wav");
    EXPECT_FALSE(fs::exists(mRoot.Path() + "/User/Drums/Snare.wav"));
    EXPECT_EQ(browser.GetSampleList()->GetItems().size(), 2u) << "not before the message is handled";
    DeliverPosted(browser, JOL::SampleBrowserMessage::SampleDeleted);
    EXPECT_EQ(ShownTexts(*browser.GetSampleList()), (std::vector<std::string>{"Kick"}));

    // The path is valid but lies under a different root, so the request must leave the file alone.
    SampleRoot other;
    browser.OnSampleDeleted(other.Wav("keep.wav"));
    EXPECT_TRUE(fs::exists(other.Path() + "/keep.wav")) << "nothing outside the samples root";

    // Drums still holds the loaded Kick.wav, so the folder is removed with its content. The
    // browsed bank falls back to the default user bank and the loaded bank to the default factory
    // bank, while the list shows Drums until the message arrives.
    browser.OnBankDeleted("Drums");
    EXPECT_FALSE(fs::exists(mRoot.Path() + "/User/Drums"));
    EXPECT_EQ(browser.GetBrowsedBankName(), "My Samples");
    EXPECT_EQ(browser.GetLoadedSampleName(), "") << "the loaded sample's bank went";
    EXPECT_EQ(browser.GetLoadedBankName(), "Pads");
    EXPECT_EQ(ShownTexts(*browser.GetCurrentBankList()), (std::vector<std::string>{"My Samples", "Drums", "Keys"}));
    DeliverPosted(browser, JOL::SampleBrowserMessage::BankDeleted);
    EXPECT_EQ(ShownTexts(*browser.GetCurrentBankList()), (std::vector<std::string>{"My Samples", "Keys"}));
}

TEST_F(SampleBrowserTest, UnchangedListsTouchNoDisk)
{
    mRoot.Wav("Factory/Pads/p.wav");
    SampleBrowser& browser = Single(mRoot.Path() + "/Factory/Pads/p.wav");
    // Settles whatever reading is left over from the build, so the count taken next is a steady
    // baseline.
    browser.UpdateLists(false, false);
    // The counter is static and keeps counting across browsers, so only the difference means
    // anything.
    const std::size_t before = JOL::SampleFolderListing::FileSystemCalls();
    browser.UpdateLists(false, false);
    EXPECT_EQ(JOL::SampleFolderListing::FileSystemCalls(), before);
    // The second argument forces a fresh reading. The rise also shows that the counter does notice
    // disk access, without which the equality above would prove little.
    browser.UpdateLists(false, true);
    EXPECT_GT(JOL::SampleFolderListing::FileSystemCalls(), before);
}

} // namespace
