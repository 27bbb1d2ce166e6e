// The MSEG preset browser: the window of preset buttons on the slots and its
// scrolling, the target chosen by the parameter, the load as one undo step
// (or inside an open one), and the build errors.
#include "LocalPresetTestSupport.h"
#include "UndoTestSupport.h"

#include "Preset/manager/StubPresetManager.h"
#include "Undo/IUndoSystemGetter.h"
#include "dialogs/MessagePopup.h"
#include "widgets/presets/MsegPresetBrowser.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IUndoSystem;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::MsegPresetBrowser;

// An undo history that records transactions and keeps the recorded changes.
class RecordingUndo : public NullUndoSystem, public Ondrel::JuceOndrelLib::IUndoSystemGetter {
public:
    // Keeps track of the open state as well as the log, because the code under test asks
    // IsTransactionOpen() to decide whether the load needs a transaction of its own.
    void BeginTransaction(const std::string& name, bool) override
    {
        mOpen = true;
        mLog.push_back("begin " + name);
    }
    void EndTransaction(bool) override
    {
        mOpen = false;
        mLog.push_back("end");
    }
    void AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string& name) override
    {
        // The quotes make an empty name visible in the log, as in "change ''".
        mLog.push_back("change '" + name + "'");
        // Keeps the functions of the latest change only, for a test to run by hand; nothing here
        // undoes or redoes by itself.
        mRedo = std::move(redo);
        mUndo = std::move(undo);
    }
    bool IsTransactionOpen() const override { return mOpen; }
    void AddUndoSystemListener(Listener*) override {}
    void RemoveUndoSystemListener(Listener*) override {}
    IUndoSystem& GetUndoSystem() override { return *this; }

    // Public so that a test can pretend a transaction is already open without leaving a "begin" in
    // the log.
    bool mOpen = false;
    std::vector<std::string> mLog;
    std::function<bool()> mRedo, mUndo;
};

// A stub preset manager whose one addition is to hand out the recording undo. It holds a
// reference, so the undo object must outlive it.
class UndoPresets : public Ondrel::StubPresetManager {
public:
    explicit UndoPresets(RecordingUndo& undo) : mGetter(undo) {}
    Ondrel::JuceOndrelLib::IUndoSystemGetter* GetUndoSystemGetter() override { return &mGetter; }

private:
    RecordingUndo& mGetter;
};

// Child elements for the browser. Leaving out a scroll button or naming the slots freely lets a
// test build incomplete or gapped layouts.
std::string Children(int buttons, const std::vector<int>& slots, bool left = true, bool right = true)
{
    std::string xml;
    if (left)
        xml += "<button title='m_ScrollLeft' x='0' y='0' w='10' h='10'/>";
    if (right)
        xml += "<button title='m_ScrollRight' x='190' y='0' w='10' h='10'/>";
    // Slot numbers start at 1 and each slot is 40 wide, so slot 1 begins at x = 10 and slot 4 at
    // 130.
    for (int slot : slots)
        xml += "<label title='m_Slot" + std::to_string(slot) + "' x='" + std::to_string(10 + 40 * (slot - 1)) +
               "' y='0' w='40' h='20'/>";
    // The buttons share one small rectangle away from the slots. When a test finds a button with a
    // slot's bounds, the browser must have put it there.
    for (int i = 1; i <= buttons; ++i)
        xml += "<button title='m_Preset" + std::to_string(i) + "' x='0' y='30' w='5' h='5'/>";
    return xml;
}

class MsegPresetBrowserTest : public ::testing::Test {
protected:
    // The undo, the preset stub and the bench are declared in this order since each takes the
    // previous one by reference or pointer; destruction runs the other way round.
    MsegPresetBrowserTest() : mPresets(mUndo), mBench(&mPresets)
    {
        mBench.LinkOnBuild<MsegPresetBrowser>("msegpresetbrowser");
        mBench.mParameters = {FakeParameter{"Target", {"0", "1", "2", "3"}}};
    }
    // The number of preset files and the number of buttons in children are independent, so that a
    // mismatch can be built. A failing build throws, which the build error test relies on.
    MsegPresetBrowser& Browser(int presets, const std::string& attributes, const std::string& children)
    {
        std::filesystem::remove_all(mBench.Resources().Path() + LocalPresetBench::kFactory);
        // Starting at 10 keeps the names at two digits, so sorting by text agrees with the
        // numbering for up to 90 presets. The file at index 1 is "p11" and holds 0.2 in slot 0.
        for (int i = 0; i < presets; ++i)
            mBench.Preset(true, "p" + std::to_string(10 + i), "0=0." + std::to_string(i + 1) + "\n");
        mBench.Manager();
        mBench.MustBuild(kMessagePopupXml + "<msegpresetbrowser title='m' x='0' y='0' w='200' h='40' param='Target' " +
                         attributes + ">" + children + "</msegpresetbrowser>");
        return mBench.Get<MsegPresetBrowser>("m");
    }
    void Click(MsegPresetBrowser& browser, const std::string& child)
    {
        // The click goes straight to the browser's handler, so a disabled scroll button gets
        // through as well. The browser itself must then keep the offset within its limits.
        browser.onSmartComponentClicked(browser.FindChild("m_" + child, false), MouseAt(browser));
    }
    // The indices of the visible preset buttons.
    static std::vector<int> Window(const MsegPresetBrowser& browser)
    {
        std::vector<int> shown;
        for (std::size_t i = 0; i < browser.GetPresetButtons().size(); ++i)
            if (browser.GetPresetButtons()[i]->isVisible())
                shown.push_back(static_cast<int>(i));
        return shown;
    }

    RecordingUndo mUndo;
    UndoPresets mPresets;
    LocalPresetBench mBench;
};

TEST_F(MsegPresetBrowserTest, WindowScrollsBySteps)
{
    MsegPresetBrowser& browser = Browser(10, "scroll-step='4'", Children(10, {1, 2, 3, 4}));
    EXPECT_EQ(Window(browser), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(browser.GetPresetButtons()[2]->getBounds(), browser.GetSlots()[2]->getBounds());
    EXPECT_FALSE(browser.FindChild("m_ScrollLeft", false)->isEnabled());
    std::vector<std::size_t> offsets;
    for (const char* click : {"ScrollRight", "ScrollRight", "ScrollRight", "ScrollLeft", "ScrollLeft", "ScrollLeft"}) {
        Click(browser, click);
        offsets.push_back(browser.GetWindowOffset());
    }
    // Ten presets in four slots allow offsets up to 10 - 4 = 6. The steps of 4 run 0, 4, then 6
    // instead of 8, and stay there; going back they give 2, then 0 instead of -2, and 0 again.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{4, 6, 6, 2, 0, 0}));
    Click(browser, "ScrollRight");
    Click(browser, "ScrollRight");
    EXPECT_EQ(Window(browser), (std::vector<int>{6, 7, 8, 9}));
    // At offset 6 the button with index 6 moves to the first slot: a button's slot is its index
    // minus the offset.
    EXPECT_EQ(browser.GetPresetButtons()[6]->getBounds(), browser.GetSlots()[0]->getBounds());
    EXPECT_FALSE(browser.FindChild("m_ScrollRight", false)->isEnabled());

    struct Case {
        int buttons;
        std::vector<int> slots;
        std::string attributes;
        bool leftEnabled, rightEnabled;
        std::size_t offsetAfterRight;
    };
    // A zero step leaves the offset at 0 although the button is enabled. In the last row slot 3 is
    // absent, so slot 4 is not used: four presets on two slots leave room to scroll, and without a
    // scroll-step the offset moves by 1.
    const std::vector<Case> cases{
        {3, {1, 2, 3}, "", false, false, 0},
        {2, {1, 2, 3}, "", false, true, 0},
        {6, {1, 2}, "scroll-step='0'", false, true, 0},
        {4, {1, 2, 4}, "", false, true, 1}, // the gap ends the slots at two
    };
    for (const Case& c : cases) {
        // As many files as buttons are made, since the build refuses unequal numbers.
        MsegPresetBrowser& b = Browser(c.buttons, c.attributes, Children(c.buttons, c.slots));
        EXPECT_EQ(b.FindChild("m_ScrollLeft", false)->isEnabled(), c.leftEnabled) << c.buttons;
        EXPECT_EQ(b.FindChild("m_ScrollRight", false)->isEnabled(), c.rightEnabled) << c.buttons;
        Click(b, "ScrollRight");
        EXPECT_EQ(b.GetWindowOffset(), c.offsetAfterRight) << c.buttons;
    }
}

TEST_F(MsegPresetBrowserTest, ParameterChoosesTheTarget)
{
    // By default step 0 stands for no target and the others are shifted by one: step 1 gives
    // target 0 and step 0 gives -1. With "index-at-zero" the step is the target itself, and the
    // attribute takes "true" as well as "1".
    for (const auto& [attributes, step, target] : std::vector<std::tuple<std::string, int, int>>{
             {"", 1, 0}, {"index-at-zero='true'", 1, 1}, {"", 0, -1}, {"index-at-zero='1'", 0, 0}}) {
        MsegPresetBrowser& browser = Browser(2, attributes, Children(2, {1, 2}));
        ButtonBench::ControllerOf(browser).SetIndexFromHost(step);
        browser.UpdateViewFromModel(0);
        EXPECT_EQ(browser.GetTarget(), target) << attributes << " " << step;
    }
    // Step 0 without "index-at-zero": no such target, the error popup tells it.
    MsegPresetBrowser& browser = Browser(2, "", Children(2, {1, 2}));
    ButtonBench::ControllerOf(browser).SetIndexFromHost(0);
    browser.UpdateViewFromModel(0);
    Click(browser, "Preset2");
    auto& popup = mBench.Get<MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(mBench.mManager->GetErrorCode(), 1);
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Could not load/save parameters.");

    // Step 2 loads the second button's preset into target 1 (parameter 2).
    ButtonBench::ControllerOf(browser).SetIndexFromHost(2);
    browser.UpdateViewFromModel(0);
    Click(browser, "Preset2");
    // The second block of the bench's manager consists of parameter 2 alone, so slot 0 of the file
    // goes to that parameter and not to parameter 0. 0.2 is not exact in binary, hence the
    // comparison with tolerance.
    EXPECT_FLOAT_EQ(mBench.mValues[2], 0.2f);
}

TEST_F(MsegPresetBrowserTest, AClickIsOneUndoStep)
{
    MsegPresetBrowser& browser = Browser(2, "", Children(2, {1, 2}));
    // Step 1 is target 0, a target that exists. Without it the load would end in the error popup.
    ButtonBench::ControllerOf(browser).SetIndexFromHost(1);
    browser.UpdateViewFromModel(0);
    TextSignalJournal journal;
    journal.Watch<>(browser, "PresetLoaded");

    Click(browser, "Preset1");
    EXPECT_EQ(mUndo.mLog, (std::vector<std::string>{"begin MSEG Envelope : Preset Load", "change ''", "end"}));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"PresetLoaded()"}));
    // Calling an empty std::function throws, so the test stops here if the load recorded no
    // change.
    ASSERT_TRUE(mUndo.mUndo && mUndo.mRedo);
    EXPECT_TRUE(mUndo.mUndo());
    EXPECT_TRUE(mUndo.mRedo());
    // Undo and redo each report "PresetLoaded" again, so a listener can refresh after them as it
    // does after a click.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"PresetLoaded()", "PresetLoaded()"}));

    // Inside an open transaction the load joins it.
    mUndo.mLog.clear();
    mUndo.mOpen = true;
    Click(browser, "Preset2");
    // No begin, change or end is logged when a transaction is already open, yet the preset is
    // loaded and announced as usual.
    EXPECT_TRUE(mUndo.mLog.empty());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"PresetLoaded()"}));
    EXPECT_FLOAT_EQ(mBench.mValues[0], 0.2f);
}

TEST_F(MsegPresetBrowserTest, BuildErrors)
{
    // The first two rows have as many buttons as presets, so the absent scroll button is the sole
    // cause. The third has both scroll buttons but three presets for two buttons.
    const std::vector<std::tuple<int, std::string, std::string>> cases{
        {2, Children(2, {1}, false, true), "Mseg Preset Browser : No left scroll button defined"},
        {2, Children(2, {1}, true, false), "Mseg Preset Browser : No right scroll button defined"},
        {3, Children(2, {1}), "Mseg Preset Browser : Number of buttons and presets don't match."},
    };
    for (const auto& [presets, children, message] : cases) {
        EXPECT_THROW(Browser(presets, "", children), std::runtime_error);
        EXPECT_EQ(mBench.Error(), message);
    }
    mBench.mManager.reset();
    // Uses Build() directly: the fixture's Browser() would create the manager again, and Build()
    // reports failure by its result instead of throwing.
    EXPECT_FALSE(mBench.Build(kMessagePopupXml + "<msegpresetbrowser title='m' x='0' y='0' w='200' h='40' param='Target'>" +
                              Children(1, {1}) + "</msegpresetbrowser>"));
    EXPECT_EQ(mBench.Error(), "Mseg Preset Browser : no manager linked.");
}

} // namespace
