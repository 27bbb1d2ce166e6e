// A hand-off of the keys the panel asks for now and makes later, in a real window on a virtual
// display: a tag chosen gives the result list the keys once its posted refresh runs, Return in the
// search gives them to it once the Return delay ends. Each is held until the user's next step, by the
// real pointer and keyboard, is done: a box clicked and typed into meanwhile keeps the keys and what
// was typed, a control clicked meanwhile keeps them, and with nothing meanwhile the list takes them.
#include "database/support/PostedWork.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/presetbrowser/PresetInfoViewerFixture.h"
#include "window/ShownWindow.h"
#include "window/XKeyboard.h"

#include "PresetBrowser/filters/ITagsListView.h"
#include "PresetBrowser/filters/TagsController.h"
#include "widgets/presetbrowser/PresetsResultList.h"
#include "widgets/presetbrowser/SmartSearchBarPresetBrowser.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ITagsListView;

class QuietTagsView : public ITagsListView {
public:
    void RefreshTags(bool) override {}
    void SetHighlightedItem(int, bool) override {}
};

class Focusable : public juce::Component {
public:
    Focusable() { setWantsKeyboardFocus(true); }
};

class DeferredKeysWindow;

struct Meanwhile {
    const char* name;
    // The user's step after the hand-off was asked for and before it lands.
    std::function<bool(DeferredKeysWindow&)> step;
    // Where the keys are once it landed.
    std::function<bool(DeferredKeysWindow&)> holds;
    // Typed afterwards into the box the step typed into (nothing when empty).
    std::string typedAfter;
};
void PrintTo(const Meanwhile& row, std::ostream* out) { *out << row.name; }

struct HandOff {
    const char* name;
    // The user's gesture that asks for it, and its late landing (the posted work run, the delay's end).
    std::function<bool(DeferredKeysWindow&)> ask;
    std::function<bool(DeferredKeysWindow&)> land;
};
void PrintTo(const HandOff& row, std::ostream* out) { *out << row.name; }

class DeferredKeysWindow : public PresetInfoViewerFixture,
                           public ::testing::WithParamInterface<std::tuple<HandOff, Meanwhile>> {
public:
    // A tag chosen: its refresh, and the keys for the list, are posted.
    bool ChooseTag()
    {
        auto& tags = mBrowser->GetTagsController();
        tags.SetPoster(mPosted.Poster());
        tags.SetView(&mView);
        mPosted.Run();
        if (!mPointer.Click(mTag) || !PumpMessagesUntil([this] { return mTag.hasKeyboardFocus(false); }, 10000))
            return false;
        tags.SetCurrentTagName("Red", true);
        return true;
    }
    bool RunPosted() { return mPosted.Run() == 1; }
    // Return in the search: the delay after it is held until the test ends it.
    bool SearchWithReturn()
    {
        using Ondrel::JuceOndrelLib::SmartSearchBar;
        SmartSearchBar& bar = *page->mSearchBar;
        bar.SetRefreshDelay(kHeldDelayMs);
        // Clicked right of the information panel, which lies over the bar's left part.
        if (!TypeInto(bar, bar.GetEditor(), "Al", juce::Point<int>(360, 15)))
            return false;
        return mKeys.Press("Return", [&bar] { return bar.isTimerRunning(SmartSearchBar::kReturnTimer); });
    }
    bool EndReturnDelay()
    {
        using Ondrel::JuceOndrelLib::SmartSearchBar;
        SmartSearchBar& bar = *page->mSearchBar;
        if (!bar.isTimerRunning(SmartSearchBar::kReturnTimer))
            return false;
        bar.timerCallback(SmartSearchBar::kReturnTimer);
        return true;
    }

    juce::TextEditor& Bank() { return pack->GetTextBox()->GetEditor(); }
    juce::TextEditor& Comment() { return comment->GetEditor(); }
    // The list takes no keys itself: its scrolling view does.
    bool ListHolds() const
    {
        const juce::Component* view = page->mResultList->GetView();
        return view != nullptr && view->hasKeyboardFocus(true);
    }
    bool BankHolds() { return Bank().hasKeyboardFocus(false); }
    bool CommentHolds() { return Comment().hasKeyboardFocus(false); }
    bool OtherHolds() const { return mOther.hasKeyboardFocus(false); }
    // A click into a box and text typed there, as the user does.
    bool TypeInto(juce::Component& box, juce::TextEditor& editor, const std::string& text,
                  std::optional<juce::Point<int>> at = {})
    {
        mTypedInto = &editor;
        return mPointer.Click(box, at.value_or(box.getLocalBounds().getCentre())) && PumpMessagesUntil([&editor] { return editor.hasKeyboardFocus(false); }, 10000) &&
               mKeys.Type(text, [&editor, text] { return editor.getText().endsWith(juce::String(text)); });
    }
    bool TypeIntoBank(const std::string& text) { return TypeInto(*pack->GetTextBox(), Bank(), text); }
    bool TypeIntoComment(const std::string& text) { return TypeInto(*comment, Comment(), text); }
    bool ClickOther()
    {
        return mPointer.Click(mOther) && PumpMessagesUntil([this] { return mOther.hasKeyboardFocus(false); }, 10000);
    }

protected:
    // Longer than any test: the delay ends when the test ends it.
    static constexpr int kHeldDelayMs = 600000;

    void TearDown() override
    {
        if (mWindow != nullptr && mBench != nullptr)
            mWindow->removeChildComponent(&mBench->Root());
    }

    std::unique_ptr<ShownWindow> mWindow;
    // Where the user was when the tag was chosen, and another control.
    Focusable mTag;
    Focusable mOther;
    QuietTagsView mView;
    PostedWork mPosted;
    XPointer mPointer;
    XKeyboard mKeys;
    juce::TextEditor* mTypedInto = nullptr;
};

TEST_P(DeferredKeysWindow, APostedHandOffLeavesTheKeysWhereTheUserPutThemSince)
{
    ASSERT_TRUE(mPointer.IsOpen() && mKeys.IsOpen()) << "no X display";
    const std::string alpha = Write("Alpha");
    ASSERT_TRUE(Build()) << mBench->Error();
    mWindow = std::make_unique<ShownWindow>(1000, 760);
    mWindow->addAndMakeVisible(mBench->Root());
    mTag.setBounds(10, 710, 80, 40);
    mOther.setBounds(110, 710, 80, 40);
    mWindow->addAndMakeVisible(mTag);
    mWindow->addAndMakeVisible(mOther);
    ASSERT_TRUE(PumpMessagesUntil([this] { return pack->isShowing(); }, 5000));
    MakeCurrent(alpha);
    ASSERT_TRUE(pack->isEnabled()) << "a user preset's bank box is editable";

    const auto& [handOff, meanwhile] = GetParam();
    ASSERT_TRUE(handOff.ask(*this));
    mTypedInto = nullptr;
    ASSERT_TRUE(meanwhile.step(*this));
    ASSERT_TRUE(handOff.land(*this));
    EXPECT_TRUE(meanwhile.holds(*this)) << "the keys are on " << (ListHolds() ? "the result list" : "another component");
    if (meanwhile.typedAfter.empty())
        return;
    ASSERT_NE(mTypedInto, nullptr);
    juce::TextEditor& into = *mTypedInto;
    const juce::String expected = into.getText() + juce::String(meanwhile.typedAfter);
    EXPECT_TRUE(mKeys.Type(meanwhile.typedAfter, [&into, &expected] { return into.getText() == expected; }))
        << "the box holds \"" << into.getText() << "\", not \"" << expected << "\"";
}

const HandOff kHandOffs[] = {
    {"TagsPostedRefresh", [](DeferredKeysWindow& test) { return test.ChooseTag(); },
     [](DeferredKeysWindow& test) { return test.RunPosted(); }},
    {"SearchReturnDelay", [](DeferredKeysWindow& test) { return test.SearchWithReturn(); },
     [](DeferredKeysWindow& test) { return test.EndReturnDelay(); }},
};

const Meanwhile kMeanwhile[] = {
    {"NothingTheListTakesThem", [](DeferredKeysWindow&) { return true; },
     [](DeferredKeysWindow& test) { return test.ListHolds(); }, ""},
    {"BankBoxTypedIntoKeepsThem", [](DeferredKeysWindow& test) { return test.TypeIntoBank("Jo"); },
     [](DeferredKeysWindow& test) { return test.BankHolds(); }, "urney"},
    {"CommentBoxTypedIntoKeepsThem", [](DeferredKeysWindow& test) { return test.TypeIntoComment(" and"); },
     [](DeferredKeysWindow& test) { return test.CommentHolds(); }, " more"},
    {"AnotherControlClickedKeepsThem", [](DeferredKeysWindow& test) { return test.ClickOther(); },
     [](DeferredKeysWindow& test) { return test.OtherHolds(); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, DeferredKeysWindow,
                         ::testing::Combine(::testing::ValuesIn(kHandOffs), ::testing::ValuesIn(kMeanwhile)),
                         [](const ::testing::TestParamInfo<std::tuple<HandOff, Meanwhile>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
