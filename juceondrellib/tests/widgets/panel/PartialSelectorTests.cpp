// The partial selector: statuses from the selector, on, mute and solo
// parameters, hover, selection writes, image and colour looks, blinking.
#include "GuiFixtures.h"
#include "SlotBench.h"

#include "actions/layout/ComponentFlasher.h"
#include "widgets/panel/PartialSelector.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ComponentFlasher;
using Ondrel::JuceOndrelLib::PartialSelector;

constexpr juce::uint32 kDefault = 0xff101010u, kHover = 0xff303030u, kSelected = 0xff505050u, kActive = 0xff707070u;

// Groups of parameters a selector may list.
enum Groups { kOnOnly = 1, kWithMute = 2, kWithSolo = 3 };

class PartialSelectorTest : public ::testing::Test {
protected:
    // n partials (n items), the selector "Sel" of n + 1 items, then the groups' parameters.
    PartialSelector& Build(int n, Groups groups, const std::string& attributes, bool colours = true)
    {
        // The list gives fixed positions: Sel at 0, then On, Mute and Solo in blocks of n. For n =
        // 3, On1 is 1, Mute1 is 4, Solo1 is 7 and Solo2 is 8, and the tests use these numbers. The
        // bench gets the parameters in the same order, so a write's id equals its list position.
        std::vector<std::string> listed{"Sel"};
        mBench.mParameters.push_back(SlotBench::Discrete("Sel", n + 1));
        for (const char* group : {"On", "Mute", "Solo"}) {
            // Stops when enough groups are in. For n = 3 and kWithMute the limit is 6: the list
            // has 1 entry before On, 4 before Mute and 7 before Solo, so Solo is left out.
            if (listed.size() > static_cast<std::size_t>(groups) * n)
                break;
            for (int k = 1; k <= n; ++k) {
                listed.push_back(group + std::to_string(k));
                mBench.mParameters.push_back(SlotBench::Continuous(listed.back()));
            }
        }
        for (int k = 1; k <= 4; ++k)
            mBench.Resources().Write("parts/" + std::to_string(k) + "_n.png", EncodePng(4, 4, juce::Colours::grey));
        for (int k = 1; k <= 4; ++k)
            for (const char* suffix : {"_s", "_d", "_a"})
                mBench.Resources().Write("parts/" + std::to_string(k) + suffix + ".png",
                                         EncodePng(4, 4, juce::Colours::grey));
        std::string items;
        // Titles count from 1 while the tests' indexes count from 0; Item() adds the 1. The alpha
        // test reads back the black background and the foreground ffc08040 given here.
        for (int k = 1; k <= n; ++k)
            items += "<smartcomponent title='ps_Item_" + std::to_string(k) + "' x='" + std::to_string(40 * (k - 1)) +
                     "' y='0' w='30' h='30' bg-color='ff000000' fg-color='ffc08040'/>";
        const std::string looks = colours ? " partial-default-color='ff101010' partial-hover-color='ff303030'"
                                            " partial-selected-color='ff505050' partial-active-color='ff707070'"
                                          : "";
        if (!mBench.Build("<partialselector title='ps' x='0' y='0' w='400' h='40' nb-partial='" + std::to_string(n) +
                          "'" + looks + " " + attributes + ">" + SlotBench::ParamList(listed) + items +
                          "</partialselector>"))
            throw std::runtime_error(mBench.Error());
        PartialSelector& selector = mBench.Get<PartialSelector>("ps");
        mJournal.Watch<int, int>(selector, "PartialSelect_ItemStatus");
        mJournal.Watch<int>(selector, "PartialSelect_LastActiveSignal");
        return selector;
    }
    // A parameter at a list position set from the host, the selector told.
    static void Set(PartialSelector& selector, int position, float value)
    {
        // The cast to a reference throws std::bad_cast if the controller is not the fake one. The
        // value is set before the selector is told, so that the refresh sees the new value, and
        // the selector is told by parameter id, not by position.
        auto& controller = dynamic_cast<FakeController&>(selector.GetParameterControllerAt(position));
        controller.SetValueFromHost(value);
        selector.UpdateViewFromModel(selector.GetEntries()[static_cast<std::size_t>(position)].paramId);
    }
    DUI::SmartComponent& Item(int index) { return mBench.Get<DUI::SmartComponent>("ps_Item_" + std::to_string(index + 1)); }
    juce::uint32 Colour(int index) { return Item(index).Background().GetColour().getARGB(); }
    // The file name of the item's background image.
    std::string Image(int index)
    {
        return juce::File(Item(index).GetImagePathForKey("bg-image")).getFileName().toStdString();
    }
    // The statuses the last calls published, as "index,status".
    std::vector<std::string> Statuses()
    {
        // Take empties the journal, so each call returns what was published since the last one,
        // and other signals are dropped. The prefix with its bracket has 25 characters and the
        // closing bracket is one more: "PartialSelect_ItemStatus(0,3)" has 29, and substr(25, 3)
        // gives "0,3".
        std::vector<std::string> out;
        for (const std::string& call : mJournal.Take())
            if (call.rfind("PartialSelect_ItemStatus(", 0) == 0)
                out.push_back(call.substr(25, call.size() - 26));
        return out;
    }

    SlotBench mBench;
    // Declared after the bench and so destroyed before it, while the selector it watches still
    // exists.
    SignalJournal mJournal;
};

TEST_F(PartialSelectorTest, NoActiveItemAndSelectingNoneWritesSelectorAndOnParametersFromTheList)
{
    PartialSelector& selector = Build(3, kWithSolo, "");
    EXPECT_EQ(selector.GetLastActive(), -1) << "selector at item 0";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Colour(i), kDefault) << i;
    selector.ClearSelection();
    selector.Select(0, false);
    selector.Select(2, false);
    mBench.Calls().values.clear();
    mJournal.Take();

    CallSlot<void(const std::string&, int)>(selector, "PartialSelect_LastActive", "any list", -1);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"PartialSelect_LastActiveSignal(-1)"}));
    // Choosing no active partial writes item 0 to the selector, then each on parameter from its
    // item's selected state: 1, 0, 1 after the two Select calls above. The four writes are Sel and
    // the three On parameters; mute and solo are left alone.
    const auto& writes = mBench.Calls().values;
    ASSERT_EQ(writes.size(), 4u);
    const float expected[] = {0.0f, 1.0f, 0.0f, 1.0f}; // Sel, On1, On2, On3
    for (std::size_t w = 0; w < writes.size(); ++w) {
        EXPECT_EQ(writes[w].id, static_cast<int>(w));
        EXPECT_FLOAT_EQ(writes[w].value, expected[w]) << w;
        EXPECT_TRUE(writes[w].notify);
    }

    mBench.Calls().values.clear();
    selector.SelectPartial(3);
    EXPECT_TRUE(mBench.Calls().values.empty()) << "index at or above the partial count";
    // Item 0 means no partial, so partial 1 is item 2. With four items numbered 0 to 3 the
    // normalised value is 2 / 3.
    selector.SelectPartial(1);
    ASSERT_FALSE(mBench.Calls().values.empty());
    EXPECT_FLOAT_EQ(mBench.Calls().values[0].value, 2.0f / 3.0f) << "item 2 of 4";
}

TEST_F(PartialSelectorTest, StatusFollowsActiveOnMuteAndSolo)
{
    struct Case {
        const char* what;
        int selector;     // item index of the selector parameter
        float on, mute, solo;
        float otherSolo;  // the solo of partial 2
        bool hovered;
        int status;
        juce::uint32 colour;
    };
    // The first rule that fits decides: active gives 3, on gives 1, disabled gives 0, hover gives
    // 2, and otherwise 0. Disabled means muted without a solo of its own, or not soloed while
    // another partial is. The two uses of solo differ: 0.5 already lifts the partial's own mute,
    // but 1 is needed to disable the others, as the 0.99 row shows.
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, 0, false, 0, kDefault},
        {"hovered", 0, 0, 0, 0, 0, true, 2, kHover},
        {"active beats all", 1, 1, 1, 0, 1, true, 3, kActive},
        {"on beats mute", 0, 1, 1, 0, 0, true, 1, kSelected},
        {"muted shows disabled", 0, 0, 1, 0, 0, true, 0, kDefault},
        {"muted but soloed", 0, 0, 1, 0.5f, 0, true, 2, kHover},
        {"another partial soloed", 0, 0, 0, 0, 1, true, 0, kDefault},
        {"solo below 1 solos nothing", 0, 0, 0, 0, 0.99f, true, 2, kHover},
        {"both soloed", 0, 0, 0, 1, 1, true, 2, kHover},
    };
    PartialSelector& selector = Build(3, kWithSolo, "");
    for (const Case& c : cases) {
        SlotBench::Choose(selector, 0, c.selector);
        Set(selector, 1, c.on);
        Set(selector, 4, c.mute);
        Set(selector, 7, c.solo);
        Item(0).mForcedHover = c.hovered;
        mJournal.Take();
        // The solo of partial 2 is changed last, after the journal was emptied, so the three
        // statuses read below come from this one refresh, with the other parameters and the hover
        // already in place.
        Set(selector, 8, c.otherSolo);
        EXPECT_EQ(selector.IsSoloActive(), c.solo == 1.0f || c.otherSolo == 1.0f) << c.what;
        const auto statuses = Statuses();
        ASSERT_EQ(statuses.size(), 3u) << c.what << ": a solo change refreshes every partial";
        EXPECT_EQ(statuses[0], "0," + std::to_string(c.status)) << c.what;
        EXPECT_EQ(Colour(0), c.colour) << c.what;
        Item(0).mForcedHover = false;
    }
}

TEST_F(PartialSelectorTest, ParameterChangesRefreshOnlyWhatTheyConcern)
{
    PartialSelector& selector = Build(3, kWithMute, "");
    mJournal.Take();
    selector.UpdateViewFromModel(999);
    EXPECT_TRUE(mJournal.Take().empty()) << "a parameter not in the list";
    // Selector item 2 is partial 1, hence "1,3". No partial was active before, so there is no
    // former one to refresh.
    SlotBench::Choose(selector, 0, 2);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"1,3"})) << "only the newly active item";
    Set(selector, 3, 1.0f);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"2,1"})) << "only its on parameter's item";
    // Position 4 is Mute1. All three items publish again, though just item 0 is muted: it reports
    // 0, item 1 stays active with 3 and item 2 stays on with 1.
    Set(selector, 4, 1.0f);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"0,0", "1,3", "2,1"})) << "a mute refreshes all";
}

TEST_F(PartialSelectorTest, WithoutMuteAndSoloNothingLooksDisabled)
{
    // No mute or solo parameter is listed, so the disabled picture _d is given but must not
    // appear; each item keeps its _n picture.
    PartialSelector& selector = Build(3, kOnOnly, "partial-img-path='parts' partial-default-img='_n' "
                                                  "partial-disabled-img='_d'",
                                      false);
    for (int i = 0; i < 3; ++i) {
        selector.UpdateItemStatus(i);
        EXPECT_EQ(Image(i), std::to_string(i + 1) + "_n.png");
    }
    EXPECT_FALSE(selector.IsSoloActive());
}

TEST_F(PartialSelectorTest, HoverRefreshesPlainItemsButNotTheLastActive)
{
    PartialSelector& selector = Build(3, kWithSolo, "");
    selector.ClearSelection();
    // This makes partial 1 the last active one, and entering it with the mouse publishes nothing.
    // Partial 2 is neither active nor on, so its status does follow the mouse.
    selector.Select(1, false);
    mJournal.Take();
    const juce::MouseEvent e = MouseAt(Item(1));
    Item(1).mForcedHover = true;
    selector.onSmartComponentMouseEnter(&Item(1), e);
    EXPECT_TRUE(Statuses().empty()) << "the last active item";
    Item(2).mForcedHover = true;
    selector.onSmartComponentMouseEnter(&Item(2), MouseAt(Item(2)));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"2,2"}));
    EXPECT_EQ(Colour(2), kHover);
    Item(2).mForcedHover = false;
    selector.onSmartComponentMouseExit(&Item(2), MouseAt(Item(2)));
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"2,0"}));
    EXPECT_EQ(Colour(2), kDefault);
}

TEST_F(PartialSelectorTest, ImageModeShowsEachLookAndHoverKeepsTheImage)
{
    PartialSelector& selector = Build(3, kWithMute, "partial-img-path='parts' partial-default-img='_n' "
                                                    "partial-selected-img='_s' partial-disabled-img='_d' "
                                                    "partial-active-img='_a'",
                                      false);
    EXPECT_TRUE(selector.IsImageMode());
    // Item 1 makes partial 0 active, position 2 is On2 and position 6 is Mute3, so the three
    // partials show the active, selected and disabled pictures in turn.
    SlotBench::Choose(selector, 0, 1);
    Set(selector, 2, 1.0f);
    Set(selector, 6, 1.0f);
    Item(2).mForcedHover = false;
    EXPECT_EQ(Image(0), "1_a.png");
    EXPECT_EQ(Image(1), "2_s.png");
    EXPECT_EQ(Image(2), "3_d.png");
    Set(selector, 6, 0.0f);
    Item(2).mForcedHover = true;
    selector.UpdateItemStatus(2);
    EXPECT_EQ(Statuses().back(), "2,2");
    EXPECT_EQ(Image(2), "3_n.png") << "hovering changes no image";
    // The picture's number is the index plus 1. No picture 12 was written, so the name is formed
    // without needing the file.
    EXPECT_EQ(selector.ImageOf(11, "_x"), "parts/12_x.png");
}

TEST_F(PartialSelectorTest, ReadingTheElement)
{
    struct Case {
        const char* attributes;
        const char* error;
        int partials;
    };
    // An empty error text means that the build must succeed, and the partial count is then
    // checked. Without nb-partial there are 12, and "5x" is read as its leading 5. A picture path
    // needs a default suffix, and "yes" is refused for flash-partial.
    const Case cases[] = {
        {"", "", 12},
        {"nb-partial='5x'", "", 5},
        {"partial-img-path='parts'", "Partial Editor - Missing default image suffix", 0},
        {"partial-img-path='parts' partial-default-img='_n'", "", 12},
        {"flash-partial='yes'", "Invalid argument for attribute flash-partial", 0},
    };
    for (const Case& c : cases) {
        SlotBench bench;
        bench.mParameters.push_back(SlotBench::Discrete("Sel", 3));
        const bool built =
            bench.Build(std::string("<partialselector title='ps' x='0' y='0' w='40' h='40' param='Sel' ") +
                        c.attributes + "/>");
        ASSERT_EQ(built, *c.error == '\0') << c.attributes << ": " << bench.Error();
        if (!built) {
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
            continue;
        }
        PartialSelector& selector = bench.Get<PartialSelector>("ps");
        EXPECT_EQ(selector.GetPartialCount(), c.partials) << c.attributes;
        EXPECT_FALSE(selector.getWantsKeyboardFocus());
    }
}

TEST_F(PartialSelectorTest, BlinkSwapsImagesAtItsPeriodThenStops)
{
    PartialSelector& selector = Build(4, kWithMute, "partial-img-path='parts' partial-default-img='_n' "
                                                    "partial-disabled-img='_d' partial-active-img='_a'",
                                      false);
    struct Run {
        const char* slot;
        int selector;
        int item;
        int period;
        std::vector<std::string> images;
    };
    // PartialSelect_Blink alternates the two pictures starting with _d, PartialSelect_BlinkActive
    // starting with _a. The last tick restores the normal look and stops the timer: _n for the
    // plain partial 3, _a for the active partial 1, which is why that picture comes twice in a
    // row.
    const Run runs[] = {
        {"PartialSelect_Blink", 0, 3, 200, {"4_d.png", "4_a.png", "4_d.png", "4_a.png", "4_n.png"}},
        {"PartialSelect_BlinkActive", 2, 1, 300, {"2_a.png", "2_d.png", "2_a.png", "2_a.png"}},
    };
    for (const Run& run : runs) {
        SlotBench::Choose(selector, 0, run.selector);
        if (run.selector == 0)
            CallSlot<void(int)>(selector, run.slot, run.item);
        else
            CallSlot<void()>(selector, run.slot);
        ASSERT_TRUE(selector.isTimerRunning()) << run.slot;
        EXPECT_EQ(selector.getTimerInterval(), run.period);
        std::vector<std::string> shown;
        for (std::size_t tick = 0; tick < run.images.size(); ++tick) {
            // The callback is called by hand, once for each tick, so the result does not depend on
            // real time or a running message loop.
            selector.timerCallback();
            shown.push_back(Image(run.item));
        }
        EXPECT_EQ(shown, run.images) << run.slot << " (the active item's normal look is its active image)";
        EXPECT_FALSE(selector.isTimerRunning()) << run.slot;
    }
    // Four partials have the indexes 0 to 3, so -1 and 4 are the nearest misses on either side.
    for (const int index : {-1, 4, 12, 40}) {
        CallSlot<void(int)>(selector, "PartialSelect_Blink", index);
        EXPECT_FALSE(selector.isTimerRunning()) << index << " names no item";
    }
    SlotBench::Choose(selector, 0, 0);
    CallSlot<void()>(selector, "PartialSelect_BlinkActive");
    EXPECT_FALSE(selector.isTimerRunning()) << "no active partial";
}

TEST_F(PartialSelectorTest, FlashPartialFlashesTheBlinkingItem)
{
    PartialSelector& selector = Build(3, kWithMute, "flash-partial='true'");
    const ComponentFlasher* flasher = selector.GetFlasher();
    ASSERT_NE(flasher, nullptr);
    EXPECT_EQ(flasher->GetName(), "flash-box-opt-ps");
    const auto& a = flasher->GetAttributes();
    EXPECT_EQ((std::vector<int>{a.fadeInSteps, a.holdSteps, a.fadeOutSteps, a.refreshRate}),
              (std::vector<int>{2, 0, 4, 20}));
    EXPECT_EQ(a.flashColour, juce::Colours::white);
    CallSlot<void(int)>(selector, "PartialSelect_Blink", 1);
    selector.timerCallback();
    EXPECT_EQ(flasher->GetFlashing(), &Item(1));
    // The fade-in starts from the item's own colour; its first tick moves toward white.
    const_cast<ComponentFlasher*>(flasher)->timerCallback();
    EXPECT_NE(Colour(1), kDefault) << "moving toward white";
    EXPECT_GT(Item(1).Background().GetColour().getBrightness(), juce::Colour(kDefault).getBrightness());
}

TEST_F(PartialSelectorTest, UsesAlphasHighlightsTheActiveForeground)
{
    PartialSelector& selector = Build(3, kWithMute, "uses-alphas='1'");
    // The foreground from the tag is saved and then made fully transparent on loading, so that it
    // can be given back when the item becomes active.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Item(i).Foreground().GetColour().getARGB(), 0x00ffffffu) << "hidden after loading";
    SlotBench::Choose(selector, 0, 2);
    Set(selector, 1, 1.0f);
    EXPECT_EQ(Item(1).Foreground().GetColour().getARGB(), 0xffc08040u) << "the active item's saved foreground";
    EXPECT_TRUE(Item(1).Foreground().IsGradientOn());
    // The gradient has one stop, the saved foreground with its alpha scaled: 255 x 0.75 = 191.25,
    // rounded to 191, which is bf in hexadecimal.
    const auto& stops = Item(1).Background().GetGradient().colourStops;
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].colour.getARGB(), 0xbfc08040u) << "alpha 255 x 0.75, rounded";
    EXPECT_EQ(Colour(0), 0xff000000u) << "an on item takes its saved background";
    EXPECT_FALSE(Item(0).Foreground().IsGradientOn());
}

} // namespace
