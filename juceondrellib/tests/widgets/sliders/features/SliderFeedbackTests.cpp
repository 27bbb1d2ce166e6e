// The feedback mix-in: its data window, its history statistics, the assigned
// parameter and what it hands to the view's hooks.
#include "GuiTestSupport.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

const char* kRoles = R"(<multiple_params param="P1" title="feedback"/><multiple_params param="P2" title="assigned"/>)";

class SliderFeedback : public ::testing::Test, public SliderFeatureBench {
protected:
    std::unique_ptr<HookJournalView> Make(const std::string& attributes, const char* roles = kRoles)
    {
        return Journal<Feedback>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
    }
    static WithFeedback& Of(ISlider& slider) { return dynamic_cast<WithFeedback&>(slider); }
    // A byte history of size 4 after the updates, one byte per update.
    std::unique_ptr<HookJournalView> Fed(const std::string& attributes, const std::vector<uint8_t>& bytes)
    {
        Data(1, {0});
        auto slider = Make(R"(feedback-data-type="byte" feedback-history-size="4" )" + attributes);
        for (uint8_t byte : bytes) {
            table.params[1].data = {byte};
            Notify(*slider, 1);
        }
        return slider;
    }
};

TEST_F(SliderFeedback, DataWindowIsReadAndChecked)
{
    Data(1, std::vector<uint8_t>(64));
    auto slider = Make(R"(feedback-data-offset="16")");
    EXPECT_EQ(Of(*slider).mDataSize, 48u);
    EXPECT_EQ(Of(*slider).mHistorySize, 48u);

    const std::pair<std::string, std::string> errors[] = {
        {R"(feedback-data-offset="16" feedback-data-size="32")",
         "s: bad data size. Param has size 40, feedback-data-offset is 16, feedback-data-size is 32(total: 48)."},
        {R"(feedback-data-type="Float")", "s: feedback-data-type unknown: Float"},
        {R"(feedback-data-size="6")", "s: feedback-data-size must be a multiple of 4 for float data-type. Got 6 bytes."},
        {R"(feedback-data-size="-4")", "attribute feedback-data-size is negative: -4"},
    };
    Data(1, std::vector<uint8_t>(40));
    for (const auto& [attributes, message] : errors)
        EXPECT_EQ(CExceptionMessage([&] { Make(attributes); }).substr(0, message.size()), message) << attributes;
}

TEST_F(SliderFeedback, HistoryStatistics)
{
    auto slider = Fed("", {10, 200, 50, 100});
    const FeedbackRange& range = Of(*slider).GetFeedbackRange();
    // The oldest value (10) leaves the window next: not a candidate for the low.
    EXPECT_FLOAT_EQ(range.start, 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(range.end, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(range.alphaAtStart, 0.75f);
    EXPECT_FLOAT_EQ(range.alphaAtEnd, 0.5f);
    EXPECT_FLOAT_EQ(range.marker, 360.0f / 4.0f / 255.0f);

    const std::pair<int, float> windows[] = {{1, 100.0f}, {2, 75.0f}, {3, 350.0f / 3.0f}, {5, 90.0f}};
    for (const auto& [window, mean] : windows)
        EXPECT_FLOAT_EQ(Of(*Fed("feedback-smooth-window='" + std::to_string(window) + "'", {10, 200, 50, 100}))
                            .GetFeedbackRange()
                            .marker,
                        mean / 255.0f)
            << window;

    // One value: an empty range; a fifth value pushes the oldest out.
    const FeedbackRange single = Of(*Fed("", {128})).GetFeedbackRange();
    EXPECT_EQ(single.start, 1.0f);
    EXPECT_EQ(single.end, 0.0f);
    auto five = Fed("", {10, 200, 50, 100, 0});
    EXPECT_EQ(Of(*five).GetHistory().size(), 4u);
    EXPECT_FLOAT_EQ(Of(*five).GetFeedbackRange().start, 0.0f);
    EXPECT_FLOAT_EQ(Of(*five).GetFeedbackRange().end, 100.0f / 255.0f); // 200 is the oldest now

    // Reversed: the drawn range runs from high to low.
    const FeedbackRange reversed = Of(*Fed(R"(feedback-reverse="1")", {10, 200, 50, 100})).GetFeedbackRange();
    EXPECT_GE(reversed.start, reversed.end);
    EXPECT_FLOAT_EQ(reversed.start, 1.0f - 50.0f / 255.0f);
}

TEST_F(SliderFeedback, WindowsOfFloatsBytesAndOverlongUpdates)
{
    // Floats: two per update from offset 4 into a history of 3 (the update of 2 fits, the next drops one).
    std::vector<uint8_t> bytes(12);
    const float values[] = {0.25f, 0.5f, 0.75f};
    std::memcpy(bytes.data(), values, sizeof values);
    Data(1, bytes);
    auto floats = Make(R"(feedback-data-offset="4" feedback-data-size="8" feedback-history-size="3")");
    Notify(*floats, 1);
    Notify(*floats, 1);
    EXPECT_EQ(Of(*floats).GetHistory(), (std::vector<float>{0.75f, 0.5f, 0.75f}));

    // An update longer than the history keeps its newest values.
    Data(1, {1, 2, 3, 4, 5, 6});
    auto bytesSlider = Make(R"(feedback-data-type="byte" feedback-history-size="2")");
    Notify(*bytesSlider, 1);
    EXPECT_EQ(Of(*bytesSlider).GetHistory(), (std::vector<float>{5.0f / 255.0f, 6.0f / 255.0f}));

    // A window that no longer fits the data reads all of it from byte 0.
    Data(1, {0, 0, 0, 9, 9});
    auto moved = Make(R"(feedback-data-type="byte" feedback-data-offset="3" feedback-data-size="2" feedback-history-size="8")");
    table.params[1].data = {7, 8};
    Notify(*moved, 1);
    EXPECT_EQ(Of(*moved).GetHistory(), (std::vector<float>{7.0f / 255.0f, 8.0f / 255.0f}));
}

TEST_F(SliderFeedback, PaintsValueRangeOrSpan)
{
    // No history: the marker at the feedback value, reversed twice over.
    table.params[1].value = 0.3f;
    auto plain = Make(R"(reverse="1" feedback-reverse="1")");
    Notify(*plain, 1);
    EXPECT_EQ(plain->PaintLines(), (std::vector<std::string>{"marker c=FFFF0000 id=1 v=0.300"}));
    table.params[1].value = 0.4f;
    plain->lines.clear();
    Notify(*plain, 1);
    EXPECT_EQ(plain->lines, (std::vector<std::string>{"markers 0.300->0.400"}));
    auto span = Make(R"(feedback-display-span="1")");
    span->bipolar = true;
    EXPECT_EQ(span->PaintLines(), (std::vector<std::string>{"span c=FFFF0000 b=0 s=0.500 l=-0.100"}));

    // History: the trail, or the span to the mean (with the smoothed range below it).
    auto trail = Fed("", {10, 200, 50, 100});
    EXPECT_EQ(trail->PaintLines(),
              (std::vector<std::string>{"trail c=FFFF0000 0.196..0.784 m=0.353 a=0.750/0.500"}));
    auto smooth = Fed(R"(feedback-display-span="1" feedback-smooth-span="1")", {10, 200, 50, 100});
    EXPECT_EQ(smooth->PaintLines(), (std::vector<std::string>{"trail c=FFFF0000 0.000..0.784 m=0.353 a=0.750/0.500",
                                                             "span c=FFFF0000 b=0 s=0.000 l=0.353"}));
    // Disabled: the main value, without the feedback's own reversal.
    table.params[0].value = 0.6f;
    trail->setEnabled(false);
    EXPECT_EQ(trail->PaintLines(), (std::vector<std::string>{"marker c=FFFF0000 id=1 v=0.600"}));
}

TEST_F(SliderFeedback, HidingStartsANewHistory)
{
    auto slider = Fed("", {10, 200, 50, 100});
    CallSlot<void(int)>(*slider, "ShowHideFeedback", 0);
    EXPECT_FALSE(Of(*slider).IsFeedbackShown());
    EXPECT_TRUE(Of(*slider).GetHistory().empty());
    EXPECT_TRUE(slider->PaintLines().empty());
    Notify(*slider, 1); // not collected while hidden
    EXPECT_TRUE(Of(*slider).GetHistory().empty());
    CallSlot<void(int)>(*slider, "HideShowFeedback", 0);
    // No statistics yet: the last value straight from the data.
    EXPECT_EQ(slider->PaintLines(), (std::vector<std::string>{"marker c=FFFF0000 id=1 v=0.392"}));

    slider->lines.clear();
    CallSlot<void(const std::string&)>(*slider, "SetFeedbackColor", std::string("FF00FF00"));
    CallSlot<void(const std::string&)>(*slider, "SetFeedbackColor", std::string("FF00FF00"));
    CallSlot<void(const std::string&)>(*slider, "SetFeedbackColor", std::string("zz")); // kept, logged
    EXPECT_EQ(slider->lines, (std::vector<std::string>{"repaint"}));
    EXPECT_EQ(Of(*slider).mColour, juce::Colour(0xFF00FF00u));
}

TEST_F(SliderFeedback, AssignedParameterWithoutFeedback)
{
    auto slider = Make(R"(feedback-hide-main-param="1" hide-slider-if-not-assigned="1")",
                       R"(<multiple_params param="P2" title="assigned"/>)");
    slider->setVisible(true);
    table.params[2].value = 0.0f;
    Notify(*slider, 2);
    EXPECT_FALSE(Of(*slider).IsFeedbackShown());
    EXPECT_FALSE(slider->isVisible());
    EXPECT_EQ(slider->GetDisplayState(), 0);
    table.params[2].value = 0.8f;
    Notify(*slider, 2);
    EXPECT_TRUE(Of(*slider).IsFeedbackShown());
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->GetDisplayState(), 2);
    EXPECT_TRUE(slider->PaintLines().empty()); // no feedback parameter: nothing drawn

    // The assigned state as one byte of a data parameter; a byte past the data is not assigned.
    Data(2, {0, 1});
    auto bytes = Make(R"(use-assign-param-as-data="1")", R"(<multiple_params param="P2" title="assigned"/>)");
    Of(*bytes).mAssignedDataIndex = 1;
    Notify(*bytes, 2);
    EXPECT_TRUE(Of(*bytes).IsFeedbackShown());
    Of(*bytes).mAssignedDataIndex = 2;
    Notify(*bytes, 2);
    EXPECT_FALSE(Of(*bytes).IsFeedbackShown());
}

} // namespace
