// The dispatcher over two browsers built from GUI XML: the default browser, switching by index, name, click
// and parameter, the relayed signals, closing and resizing, the forwarded slots without an active browser,
// and destruction in either order.
#include "BrowserTestSupport.h"
#include "LogLines.h"

#include "widgets/columnbrowser/MCBDispatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MCBDispatcher;

// The default browser is the second one, so showing B2 can't be confused with falling back to
// index 0. The two trees share no path, which lets a path alone decide the browser.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string xml = "<MCBDispatcher title='D' x='0' y='0' w='400' h='150' default-browser='B2'>"
                                "<multiple_params title='selected-item' param='P5'/>" +
                                BrowserBench::BrowserXml("B1", "Keys(A,B)", "Keys/A", "animation-duration-ms='0'") +
                                BrowserBench::BrowserXml("B2", "Pads(C,D)", "Pads/C", "animation-duration-ms='0'") +
                                "</MCBDispatcher>";
        ASSERT_TRUE(mBench.BuildBrowser(xml)) << mBench.Error();
        mDispatcher = &mBench.Get<MCBDispatcher>("D");
        mB1 = &mBench.Browser("B1");
        mB2 = &mBench.Browser("B2");
        // Watched only after loading, so the activation of the default browser isn't in the
        // journal and each test starts with an empty one.
        mJournal.Watch<int>(*mDispatcher, "ActiveBrowserChanged");
        mJournal.Watch<const std::string&>(*mDispatcher, "ItemPathChanged");
    }
    // Plays the host writing a path into parameter 5, bound as P5 in SetUp, and then has the
    // dispatcher read it. The buffer is 64 zero bytes of which at most 63 are filled, so the text
    // keeps its terminating zero and a longer path is cut.
    void SetSelectedItem(const std::string& path)
    {
        std::vector<char> data(64, '\0');
        std::memcpy(data.data(), path.data(), std::min<size_t>(path.size(), 63));
        dynamic_cast<FakeController&>(mDispatcher->GetParameterController(5)).SetDataFromHost(data);
        mDispatcher->UpdateViewFromModel(5);
    }

    BrowserBench mBench;
    // These three are plain pointers into the tree the bench owns. They are valid until a test
    // releases or removes the component, as the destruction test does.
    MCBDispatcher* mDispatcher = nullptr;
    XmlFixtureBrowser* mB1 = nullptr;
    XmlFixtureBrowser* mB2 = nullptr;
    SignalJournal mJournal;
};

TEST_F(DispatcherTest, TheDefaultBrowserShowsAndBothKnowTheDispatcher)
{
    EXPECT_TRUE(mB2->isVisible());
    EXPECT_FALSE(mB1->isVisible());
    EXPECT_EQ(mB2, mDispatcher->GetActiveBrowser());
    EXPECT_EQ(mDispatcher, mB1->GetDispatcher());
    EXPECT_EQ(mDispatcher, mB2->GetDispatcher());
    EXPECT_TRUE(mJournal.Take().empty()) << "nothing had asked for ActiveBrowserChanged before loading";
}

TEST_F(DispatcherTest, SwitchingByIndexAndName)
{
    CallSlot<void(int)>(*mDispatcher, "ChangeActiveBrowserIndex", 0);
    CallSlot<void(int)>(*mDispatcher, "ChangeActiveBrowserIndex", 0);
    EXPECT_EQ((std::vector<std::string>{"ActiveBrowserChanged(0)"}), mJournal.Take()) << "once for the same index";
    EXPECT_TRUE(mB1->isVisible());
    EXPECT_FALSE(mB2->isVisible());

    // An unknown name keeps the active browser and sends nothing, which is why the journal below
    // holds only the switch to B2.
    CallSlot<void(const std::string&)>(*mDispatcher, "ChangeActiveBrowserString", std::string("Nobody"));
    EXPECT_EQ(mB1, mDispatcher->GetActiveBrowser());
    CallSlot<void(const std::string&)>(*mDispatcher, "ChangeActiveBrowserString", std::string("B2"));
    EXPECT_EQ(mB2, mDispatcher->GetActiveBrowser());
    EXPECT_EQ((std::vector<std::string>{"ActiveBrowserChanged(1)"}), mJournal.Take());

    // An index past the two browsers isn't ignored: both are hidden, the signal still carries 5,
    // and the dispatcher is left without an active browser for the checks that follow.
    CallSlot<void(int)>(*mDispatcher, "ChangeActiveBrowserIndex", 5);
    EXPECT_FALSE(mB1->isVisible());
    EXPECT_FALSE(mB2->isVisible());
    EXPECT_EQ((std::vector<std::string>{"ActiveBrowserChanged(5)"}), mJournal.Take());
    LogLines log;
    const std::string before = mB2->PreSelected();
    // Without an active browser a forwarded slot logs an error and does nothing else, while a key
    // press is reported as not handled.
    CallSlot<void()>(*mDispatcher, "Next");
    EXPECT_NE(std::string::npos, log.Dump().find("gui/error: D has no active browser.")) << log.Dump();
    EXPECT_EQ(before, mB2->PreSelected());
    EXPECT_FALSE(mDispatcher->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
}

TEST_F(DispatcherTest, OnlyTheActiveBrowsersSignalsAreRelayed)
{
    mB1->SelectNode(mB1->Node("Keys/B"), false, false);
    EXPECT_TRUE(mJournal.Take().empty()) << "the inactive browser";
    mB2->SelectNode(mB2->Node("Pads/D"), false, false);
    // The relayed path joins its parts without a slash: node Pads/D is announced as PadsD.
    // SetSelectedItem needs the same form.
    EXPECT_EQ((std::vector<std::string>{"ItemPathChanged(PadsD)"}), mJournal.Take());
    LogLines log;
    // Called directly with the active browser as sender, since a signal from any other would be
    // dropped before its name mattered. An unknown name ends in a log line.
    mDispatcher->OnBrowserSignal(mB2, "Bogus", "x");
    EXPECT_NE(std::string::npos, log.Dump().find("gui/error: Signal not found for browser D : Bogus")) << log.Dump();
}

TEST_F(DispatcherTest, ClicksClosingAndResizing)
{
    // Shown explicitly, because the closing and resizing checks below mean something only if the
    // dispatcher was visible before.
    mDispatcher->setVisible(true);
    mDispatcher->OnBrowserClicked(mB2);
    EXPECT_TRUE(mJournal.Take().empty()) << "the active browser: nothing";
    mDispatcher->OnBrowserClicked(mB1);
    EXPECT_EQ((std::vector<std::string>{"ActiveBrowserChanged(0)"}), mJournal.Take());
    EXPECT_TRUE(mB1->isVisible());
    EXPECT_FALSE(mB2->isVisible());

    CallSlot<void()>(*mB2, "CloseBrowser");
    EXPECT_TRUE(mDispatcher->isVisible()) << "a hidden browser closing changes nothing";
    CallSlot<void()>(*mB1, "CloseBrowser");
    EXPECT_FALSE(mDispatcher->isVisible()) << "the active one closes the whole dispatcher";

    // Opening again brings back the browser that was active when it closed, B1, and not the
    // default B2.
    mDispatcher->Open();
    EXPECT_TRUE(mDispatcher->isVisible());
    EXPECT_TRUE(mB1->isVisible());
    // A real change of width, 400 to 500; while shown, this closes the dispatcher.
    mDispatcher->setSize(500, 150);
    EXPECT_FALSE(mDispatcher->isVisible()) << "resized while shown";
}

TEST_F(DispatcherTest, TheSelectedItemParameterPicksTheBrowserHoldingThePath)
{
    // B2 is active at this point and only B1 holds the path, so the dispatcher has to search its
    // browsers and switch.
    SetSelectedItem("KeysB");
    EXPECT_EQ(mB1, mDispatcher->GetActiveBrowser());
    EXPECT_EQ((std::vector<std::string>{"ActiveBrowserChanged(0)"}), mJournal.Take());
    // An empty path and one that no browser holds both leave B1 active without a signal.
    SetSelectedItem("");
    SetSelectedItem("Nowhere");
    EXPECT_EQ(mB1, mDispatcher->GetActiveBrowser());
    EXPECT_TRUE(mJournal.Take().empty());
}

TEST_F(DispatcherTest, DestructionInEitherOrderLeavesNoDanglingCall)
{
    // A browser destroyed first: the dispatcher goes on and is destroyed later without touching it.
    std::unique_ptr<DUI::SmartComponent> first = mDispatcher->ReleaseSmartChild(mB1);
    ASSERT_NE(nullptr, first);
    first.reset();
    // The slot of a destroyed browser becomes null and isn't removed, so B2 keeps index 1. Code
    // that walks GetBrowsers() must expect null entries.
    EXPECT_EQ(nullptr, mDispatcher->GetBrowsers()[0]);
    // Switching to the emptied slot must get by without a browser to show.
    CallSlot<void(int)>(*mDispatcher, "ChangeActiveBrowserIndex", 0);

    // The dispatcher destroyed first: the browser that outlives it no longer calls it.
    std::unique_ptr<DUI::SmartComponent> survivor = mDispatcher->ReleaseSmartChild(mB2);
    ASSERT_NE(nullptr, survivor);
    DUI::SmartComponent* parent = mDispatcher->GetSmartParent();
    ASSERT_NE(nullptr, parent);
    // This destroys the dispatcher, so mDispatcher must not be used from here on. B2 lives on
    // because survivor owns it.
    parent->RemoveSmartChild(mDispatcher);
    EXPECT_EQ(nullptr, mB2->GetDispatcher());
    // Selecting and closing would both normally reach the dispatcher. With the link cleared, the
    // browser handles them alone and hides itself.
    mB2->SelectNode(mB2->Node("Pads/D"), false, false);
    CallSlot<void()>(*mB2, "CloseBrowser");
    EXPECT_FALSE(mB2->isVisible());
}

// A browser built in code with an empty tree, named by the test.
class NamedBrowser : public IMCBBrowser {
public:
    explicit NamedBrowser(const std::string& name) : IMCBBrowser(name) {}
    bool DeleteItem(MCBTreeNode*) override { return false; }
    void Save() override {}
    MCBTreeNode* GetDefaultItem() override { return nullptr; }
    void CreateDataTree() override {}
};

TEST(MCBDispatcherLoad, ActiveBrowserChangedAtLoadOnlyWhenAskedBefore)
{
    // Both runs load the same dispatcher; they differ only in whether the signal was asked for
    // before the default browser was activated.
    for (const bool asked : {false, true}) {
        BrowserBench bench;
        // A modifiable string, since rapidxml parses in place and its nodes point into this text.
        // It has to outlive the document.
        std::string text = "<MCBDispatcher title='D' x='0' y='0' w='100' h='100' default-browser='B'/>";
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        std::unique_ptr<MCBDispatcher> dispatcher = MCBDispatcher::Create(document.first_node(), "D", bench.Shared());
        SignalJournal journal;
        if (asked)
            journal.Watch<int>(*dispatcher, "ActiveBrowserChanged");
        // Both browsers start visible, so A being hidden at the end is the dispatcher's doing.
        for (const char* name : {"A", "B"})
            dispatcher->addAndMakeVisible(dispatcher->AddSmartChild(std::make_unique<NamedBrowser>(name)));
        // The children must be in place before this call: it looks up the default browser by name,
        // finds B at index 1 and activates it.
        dispatcher->UpdateAfterChildrenLoading();
        EXPECT_EQ(asked ? std::vector<std::string>{"ActiveBrowserChanged(1)"} : std::vector<std::string>{},
                  journal.Take());
        const std::vector<IMCBBrowser*> browsers = dispatcher->GetBrowsers();
        ASSERT_EQ(2u, browsers.size());
        EXPECT_FALSE(browsers[0]->isVisible());
        EXPECT_TRUE(browsers[1]->isVisible());
    }
}

} // namespace
