// The copy selector over three real copy icons: the two-click copy and
// paste with its target flags, the selection, the paste's undo transaction,
// the icon texts, showing and hiding, and the declaration errors.
#include "actions/ParamStateTestSupport.h"

#include "actions/presets/CopySelector.h"
#include "widgets/controls/CopyIcon.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CopyIcon;
using Ondrel::JuceOndrelLib::CopySelector;

// 0 "Idx" (none, 1, 2, 3); 1-3 "T1"-"T3" target flags; 4-6 "S1"-"S3" selection flags.
class CopySelectorTest : public ::testing::Test {
protected:
    // Puts the icons, the knob and the selector on a new bench and returns whether the XML was
    // accepted. The bench of an earlier call is destroyed here, so references taken from it end
    // with it.
    bool Try(const std::string& attributes, const std::string& children = kIcons)
    {
        mBench = std::make_unique<ParamStateBench>();
        mBench->Add("Idx", {"none", "1", "2", "3"});
        // Ids follow the order of the Add calls: T1-T3 become 1-3 and S1-S3 become 4-6. Targets()
        // and the writes to 4 and 6 in the tests count on that.
        for (const char* prefix : {"T", "S"})
            for (int i = 1; i <= 3; ++i)
                mBench->Add(prefix + std::to_string(i));
        std::string icons;
        for (int i = 1; i <= 3; ++i)
            icons += "<copyicon title='i" + std::to_string(i) + "' x='0' y='0' w='24' h='24' index='" +
                     std::to_string(i) + "'/>";
        // A component that exists but is no copy icon, for the wrong-type error.
        icons += "<slider title='knob' x='0' y='0' w='24' h='24' param='T1'/>";
        std::string params;
        for (const char* name : {"Idx", "T1", "T2", "T3", "S1", "S2", "S3"})
            params += "<multiple_params param='" + std::string(name) + "'/>";
        return mBench->BuildWith(icons, "<copyselector title='cs' nb-components='3' " + attributes + ">" + params +
                                            children + "</copyselector>");
    }
    // Throws the bench's error when the XML is refused, so a bad declaration ends the test with
    // its message. The journal starts after the build and records the clicks alone.
    CopySelector& Build(const std::string& attributes = "")
    {
        if (!Try(attributes))
            throw std::runtime_error(mBench->Error());
        auto& selector = mBench->Action<CopySelector>("cs");
        mJournal = std::make_unique<SignalJournal>();
        mJournal->Watch<>(selector, "TrigCopy");
        mJournal->Watch<>(selector, "TrigPaste");
        return selector;
    }
    CopyIcon& Icon(int i)
    {
        // Icons are counted from 1, like their titles. The reference cast throws if the component
        // has another type.
        return dynamic_cast<CopyIcon&>(*mBench->Shared().mComponents.find("i" + std::to_string(i))->second);
    }
    std::vector<float> Targets() const
    {
        return {mBench->mStore.Value(1), mBench->mStore.Value(2), mBench->mStore.Value(3)};
    }
    float Index() const { return mBench->mStore.Value(0); }

    static constexpr const char* kIcons = "<component name='i1'/><component name='i2'/><component name='i3'/>";
    std::unique_ptr<ParamStateBench> mBench;
    std::unique_ptr<SignalJournal> mJournal;
};

TEST_F(CopySelectorTest, TwoClicksCopyThenPasteIntoTheTargets)
{
    CopySelector& selector = Build("reset-to-first-index='false'");
    selector.Click(Icon(2));
    // "Idx" has four items, so item 2 is stored as 2 / 3 of the range.
    EXPECT_FLOAT_EQ(Index(), 2.0f / 3.0f);
    EXPECT_EQ(Targets(), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(selector.GetMode(), CopySelector::kPasteMode);
    EXPECT_TRUE(Icon(2).isTimerRunning());
    // The icons that were not clicked change over to pasting as well.
    EXPECT_EQ(Icon(1).GetCopyMode(), 1);
    selector.Click(Icon(2));
    EXPECT_EQ(Targets(), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(mJournal->Take(), (std::vector<std::string>{"TrigCopy()", "TrigPaste()"}));
    // The paste click leaves the selector in paste mode; this slot, called when the paste is
    // finished, brings back copy mode.
    CallSlot<void()>(selector, "PasteDone");
    EXPECT_EQ(selector.GetMode(), CopySelector::kCopyMode);
    EXPECT_FLOAT_EQ(Index(), 2.0f / 3.0f); // kept without the reset
    EXPECT_EQ(Icon(1).GetCopyMode(), 0);

    // A paste click on a selected icon targets the selection, on an unselected one only that icon.
    CopySelector& selecting = Build();
    // Selects icons 1 and 3 through S1 and S3. Icon 2 stays unselected, which makes it the source
    // first and a lone target later.
    mBench->mStore.WriteFromOutside(4, 1.0f);
    mBench->mStore.WriteFromOutside(6, 1.0f);
    EXPECT_EQ(selecting.GetSelection(), (std::vector<bool>{true, false, true}));
    selecting.Click(Icon(2));
    selecting.Click(Icon(3));
    EXPECT_EQ(Targets(), (std::vector<float>{1, 0, 1}));
    selecting.Click(Icon(2));
    EXPECT_EQ(Targets(), (std::vector<float>{0, 1, 0}));
    CallSlot<void()>(selecting, "PasteDone");
    // Without the attribute the reset is on: the index returns to "none" and the target flags are
    // cleared.
    EXPECT_FLOAT_EQ(Index(), 0.0f);
    EXPECT_EQ(Targets(), (std::vector<float>{0, 0, 0}));
}

TEST_F(CopySelectorTest, ThePasteIsOneUndoTransaction)
{
    CopySelector& selector = Build("transaction_name='Paste @ to @'");
    auto& undo = mBench->Undo();
    // The copy click opens no transaction; the paste click does, and it stays open for the writes
    // that follow.
    selector.Click(Icon(1));
    EXPECT_FALSE(undo.IsTransactionOpen());
    selector.Click(Icon(3));
    EXPECT_TRUE(selector.IsTransactionOpen());
    EXPECT_TRUE(undo.IsTransactionOpen());
    mBench->mStore.Write(1, 0.5f, nullptr, true);
    // A second paste click opens none; the next "PasteDone" ends none.
    selector.Click(Icon(3));
    // The selector has let go of its transaction while the undo manager's is still open, so
    // "PasteDone" has nothing to end.
    EXPECT_FALSE(selector.IsTransactionOpen());
    CallSlot<void()>(selector, "PasteDone");
    EXPECT_TRUE(undo.IsTransactionOpen());
    // Still open at this point, so the test closes it by hand.
    undo.EndTransaction(false);

    CopySelector& named = Build("reset-to-first-index='0'");
    auto& undo2 = mBench->Undo();
    named.Click(Icon(1));
    mBench->Later();
    named.Click(Icon(3));
    EXPECT_TRUE(undo2.IsTransactionOpen());
    mBench->mStore.Write(2, 0.5f, nullptr, true); // what the paste writes
    mBench->mStore.Write(3, 0.5f, nullptr, true);
    CallSlot<void()>(named, "PasteDone");
    EXPECT_FALSE(undo2.IsTransactionOpen());
    const int count = undo2.GetTransactionCount();
    ASSERT_GE(count, 1);
    // With no transaction_name the title of the selector is used. Names are counted from 1, so the
    // count itself is the newest step.
    EXPECT_EQ(undo2.GetTransactionName(static_cast<uint32_t>(count)), "cs");
}

TEST_F(CopySelectorTest, TextsShowingAndDeclarationErrors)
{
    // The text 'true' does not switch the option on; '1' below does.
    EXPECT_FALSE(Build("show-on-copy='true'").GetShowOnCopy());
    CopySelector& partial = Build("copy-text='C' copied-text='D'");
    // The texts count as a set: with paste-text left out, the two given ones are dropped too.
    EXPECT_EQ(partial.GetCopyText(), "");
    EXPECT_EQ(partial.GetCopiedText(), "");

    CopySelector& shown = Build("show-on-copy='1' copy-text='C' copied-text='D' paste-text='P'");
    EXPECT_EQ(Icon(1).GetText(), "C");
    // Icon 3 alone gets this status. After the paste it is still visible, while icon 2 is hidden
    // again.
    CallSlot<void(int, int)>(Icon(3), "UpdateStatus", 2, 3);
    shown.Click(Icon(1));
    EXPECT_EQ(Icon(1).GetText(), "D");
    EXPECT_EQ(Icon(2).GetText(), "P");
    EXPECT_TRUE(Icon(2).isVisible());
    shown.Click(Icon(1));
    CallSlot<void()>(shown, "PasteDone");
    EXPECT_FALSE(Icon(2).isVisible());
    EXPECT_TRUE(Icon(3).isVisible());
    EXPECT_EQ(Icon(2).GetText(), "C");

    // These call Try, since Build would throw on the refusals that are wanted here.
    EXPECT_FALSE(Try("", "<component name='nobody'/>"));
    EXPECT_EQ(mBench->Error(), "[Copy Selector] Component nobody does not exist.");
    EXPECT_FALSE(Try("", "<component name='knob'/>"));
    EXPECT_EQ(mBench->Error(), "[Copy Selector] Component knob is not an CopyIcon.");
    EXPECT_FALSE(Try("", "<component/>"));
    // A missing name is looked up as an empty one, hence the two spaces in the message.
    EXPECT_EQ(mBench->Error(), "[Copy Selector] Component  does not exist.");
}

} // namespace
