// The highlighted-region mix-in: the region kept in an 8-byte data parameter,
// dragging its ends, the double click and the default region, what it draws,
// the "HasHighlight" signal, "RemoveHighlight" and the reading errors.
#include "widgets/sliders/SliderFeatureBench.h"

#include <cstring>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

using M = juce::ModifierKeys;
using Region = WithHighlightedRegion::Region;

// P5, P6 and P7 are entries 5, 6 and 7 of the parameter table, which the tests write directly.
const std::string kRegion = R"(<multiple_params param="P5" title="highlighted-region"/>)";
const std::string kEdit = R"(<multiple_params param="P6" title="highlight-edit"/>)";
const std::string kOn = R"(<multiple_params param="P7" title="highlight-on"/>)";

// Packs a region as the parameter holds it: min in bytes 0 to 3, max in bytes 4 to 7, both as raw
// floats.
std::vector<uint8_t> Bytes(Region region)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &region.min, 4);
    std::memcpy(bytes.data() + 4, &region.max, 4);
    return bytes;
}

class SliderHighlight : public ::testing::Test, public SliderFeatureBench {
protected:
    // Runs before each test builds its sliders, so by default they start with the region 0.4 to
    // 0.6 and editing on.
    SliderHighlight()
    {
        Data(5, Bytes({0.4f, 0.6f}));
        table.params[6].value = 1.0f; // editing
    }
    std::unique_ptr<HookJournalView> Make(const std::string& roles = kRegion + kEdit, const std::string& attributes = "")
    {
        auto slider = Journal<Highlight>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
        // The height matters to the drags: at 200 pixels one pixel is worth 0.004, so 25 pixels
        // move a value by 0.1.
        slider->setBounds(0, 0, 40, 200);
        return slider;
    }
    // Reads the table rather than the slider, so it shows what was really written. The block must
    // hold 8 bytes here, as nothing checks its size before the copy.
    Region Stored() const
    {
        Region region;
        std::memcpy(&region.min, table.params[5].data.data(), 4);
        std::memcpy(&region.max, table.params[5].data.data() + 4, 4);
        return region;
    }
    // Changes the region from outside: the table is written first, so the slider finds the new
    // bytes when it is notified.
    void SetStored(ISlider& slider, Region region)
    {
        table.params[5].data = Bytes(region);
        Notify(slider, 5);
    }
    // A cast to a reference throws std::bad_cast if the slider was composed without this mix-in.
    static WithHighlightedRegion& Of(ISlider& slider) { return dynamic_cast<WithHighlightedRegion&>(slider); }
    static void Press(ISlider& slider, int mods = 0) { slider.mouseDown(TimedMouseAt(slider, {20, 100}, {20, 100}, M(mods))); }
    // Each drag reports the same press point, y 100, so positions are totals from the press and a
    // smaller y means upwards.
    static void DragTo(ISlider& slider, float y, int mods = 0)
    {
        slider.mouseDrag(TimedMouseAt(slider, {20, y}, {20, 100}, M(mods)));
    }
};

void ExpectRegion(Region actual, Region expected)
{
    EXPECT_NEAR(actual.min, expected.min, 1e-5f);
    EXPECT_NEAR(actual.max, expected.max, 1e-5f);
}

TEST_F(SliderHighlight, EditsOfTheRegion)
{
    // One drag per row from (0.4, 0.6), 0.004 per pixel: (end, pixels up, result).
    struct Drag {
        const char* what;
        int mods;
        std::vector<float> ys; // successive drag positions from the press at 100
        Region result;
    };
    // The region stays at least 0.05 wide and inside 0..1, and the dragged end pushes the other
    // one. At y 175 the upper end falls by 75 * 0.004 to 0.3 and takes the lower end down to 0.25.
    // At y 245 it would be at 0.02, but stops at 0.05 with the lower end at 0.
    const Drag drags[] = {
        {"upper end down to 0.3", 0, {175}, {0.25f, 0.3f}},
        {"then on to 0.02", 0, {175, 245}, {0.0f, 0.05f}},
        {"lower end up to 0.98", M::shiftModifier, {-45}, {0.95f, 1.0f}},
        {"lower end up with Ctrl", M::ctrlModifier, {75}, {0.5f, 0.6f}},
        {"lower end with the right button", M::rightButtonModifier, {125}, {0.3f, 0.6f}},
        {"upper end up", 0, {75}, {0.4f, 0.7f}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        // Each row starts again from the same region, since the previous drag has overwritten it.
        table.params[5].data = Bytes({0.4f, 0.6f});
        auto slider = Make();
        Press(*slider, d.mods);
        for (const float y : d.ys)
            DragTo(*slider, y, d.mods);
        ExpectRegion(Stored(), d.result);
        // The slider's own copy has to follow the drag as well, not only the stored bytes.
        ExpectRegion(Of(*slider).GetRegion(), d.result);
        EXPECT_EQ(table.params[0].value, 0.0f); // the main parameter is left alone
    }

    // Pressing Shift in mid-drag goes on from the lower end without a jump.
    table.params[5].data = Bytes({0.4f, 0.6f});
    auto slider = Make();
    Press(*slider);
    DragTo(*slider, 75);
    ExpectRegion(Stored(), {0.4f, 0.7f});
    // The mouse has not moved since the last drag, so only the modifier changes. Counting from the
    // press would lift the lower end by 0.1 at once; instead the next 25 pixels take it from 0.4
    // to 0.5.
    DragTo(*slider, 75, M::shiftModifier);
    ExpectRegion(Stored(), {0.4f, 0.7f});
    DragTo(*slider, 50, M::shiftModifier);
    ExpectRegion(Stored(), {0.5f, 0.7f});
    // The release ends the gesture the press began on the region parameter.
    slider->mouseUp(TimedMouseAt(*slider, {20, 50}, {20, 100}));
    const auto& calls = table.journal.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "begin 5"), calls.end());
    EXPECT_EQ(calls.back(), "end 5");

    // A double click makes a region from the main value; the default region needs no region yet.
    table.params[0].value = 0.8f;
    slider->mouseDoubleClick(TimedMouseAt(*slider, {20, 100}, {20, 100}, {}, 1000, 2));
    ExpectRegion(Stored(), {0.95f, 1.0f});
    Of(*slider).ShowDefaultHighlight(); // a region exists: nothing
    ExpectRegion(Stored(), {0.95f, 1.0f});
    // The default region starts at the main value and is 0.25 wide, cut at 1: 0.3 gives 0.55,
    // while 0.8 ends at 1. From 0.97 too little room is left, so the start moves back to 0.95 to
    // keep the width of 0.05.
    const std::pair<float, Region> defaults[] = {{0.8f, {0.8f, 1.0f}}, {0.3f, {0.3f, 0.55f}}, {0.97f, {0.95f, 1.0f}}};
    for (const auto& [value, region] : defaults) {
        // Cleared first, because ShowDefaultHighlight leaves an existing region as it is.
        SetStored(*slider, {});
        table.params[0].value = value;
        Of(*slider).ShowDefaultHighlight();
        ExpectRegion(Stored(), region);
    }
}

TEST_F(SliderHighlight, WithoutEditingOrARegionItIsAPlainSlider)
{
    // Two ways to lose the region drag: a region without the edit role, and the edit role without
    // a region. In both the main parameter takes the drag and the stored bytes stay.
    for (const bool withEdit : {false, true}) {
        SCOPED_TRACE(withEdit);
        table.params[0].value = 0.5f;
        table.params[5].data = Bytes(withEdit ? Region{} : Region{0.4f, 0.6f});
        auto slider = Make(withEdit ? kRegion + kEdit : kRegion);
        Press(*slider);
        DragTo(*slider, 75);
        EXPECT_NEAR(table.params[0].value, 0.6f, 1e-5f); // 25 px at the plain sensitivity
        ExpectRegion(Stored(), withEdit ? Region{} : Region{0.4f, 0.6f});
        const auto lines = slider->PaintLines();
        if (withEdit)
            EXPECT_TRUE(lines.empty()); // no region, nothing drawn
        else
            EXPECT_EQ(lines, std::vector<std::string>{"region c=FFFFFF00 e=0 h=0 0.400..0.600"});
    }
}

TEST_F(SliderHighlight, DrawingFollowsTheOnEditAndHoverParameters)
{
    const std::string hover = R"(<multiple_params param="P4" title="highlight-hover"/>)";
    auto slider = Make(kRegion + kEdit + kOn + hover, R"(highlight-color="FF00FF00")");
    struct Case {
        float on, edit, hover;
        const char* line; // null: nothing drawn
    };
    // Drawing needs on or hover to be high enough: 0.6 and 0.7 suffice, 0.3 does not. The h flag
    // is less strict, as a hover of 0.3 sets it once on has allowed the drawing. The e flag
    // follows the edit parameter.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, nullptr},
        {0.6f, 1.0f, 0.0f, "region c=FF00FF00 e=1 h=0 0.400..0.600"},
        {0.6f, 0.0f, 0.0f, "region c=FF00FF00 e=0 h=0 0.400..0.600"},
        {0.0f, 1.0f, 0.3f, nullptr}, // hover active but not on
        {0.0f, 1.0f, 0.7f, "region c=FF00FF00 e=1 h=1 0.400..0.600"},
        {0.6f, 0.0f, 0.3f, "region c=FF00FF00 e=0 h=1 0.400..0.600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.edit << " " << c.hover);
        table.params[7].value = c.on;
        table.params[6].value = c.edit;
        table.params[4].value = c.hover;
        // One slider serves all rows and gets no notification, so painting has to pick up the
        // current table values.
        const auto lines = slider->PaintLines();
        if (c.line == nullptr)
            EXPECT_TRUE(lines.empty());
        else
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
    // "highlight-display-extremities" 0: the ends are never marked.
    table.params[7].value = 1.0f;
    // Editing is on, so the e=0 below can only come from the attribute. Without the on role the
    // region is drawn anyway.
    table.params[6].value = 1.0f;
    table.params[4].value = 0.0f;
    EXPECT_EQ(Make(kRegion + kEdit, R"(highlight-display-extremities="0")")->PaintLines(),
              std::vector<std::string>{"region c=FFFFFF00 e=0 h=0 0.400..0.600"});
}

TEST_F(SliderHighlight, HasHighlightOnChangeOnlyAndRemoving)
{
    // Editing is off while the slider is built, so its highlight state starts at 0 although a
    // region is stored.
    table.params[6].value = 0.0f;
    auto slider = Make();
    std::vector<int> emitted;
    ConnectSignal<void(int)>(*slider, "HasHighlight", [&](int state) { emitted.push_back(state); });
    Notify(*slider, 5); // not editing: stays 0, not emitted
    table.params[6].value = 1.0f;
    Notify(*slider, 6);
    // Neither a repeated notification nor another region changes the state, so the single 1 from
    // switching editing on remains the only signal.
    Notify(*slider, 6);
    SetStored(*slider, {0.1f, 0.2f});
    EXPECT_EQ(emitted, std::vector<int>{1});
    CallSlot<void()>(*slider, "RemoveHighlight");
    ExpectRegion(Stored(), {});
    EXPECT_EQ(emitted, (std::vector<int>{1, 0}));

    // Removing without a region writes nothing.
    table.journal.calls.clear();
    // The journal was emptied just before, so any call found in it would come from this second
    // removal.
    Of(*slider).RemoveHighlight();
    EXPECT_TRUE(table.journal.calls.empty()) << ::testing::PrintToString(table.journal.calls);
    EXPECT_EQ(Of(*slider).GetHighlightParamId(), 5u);

    // A block of another size or with a value that is not a number is no region.
    auto other = Make();
    // One bad number is enough: max is valid here, yet the whole region counts as unset.
    table.params[5].data = Bytes({std::nanf(""), 0.5f});
    Notify(*other, 5);
    EXPECT_FALSE(Of(*other).GetRegion().IsSet());
    // A wrong size that appears after building only unsets the region; the same size at building
    // time throws, as ReadingErrors shows.
    table.params[5].data.resize(4);
    Notify(*other, 5);
    EXPECT_FALSE(Of(*other).GetRegion().IsSet());
}

TEST_F(SliderHighlight, ReadingErrors)
{
    // The region role is required, and the edit role alone does not replace it. The message ends
    // with the component's name, s.
    EXPECT_EQ(CExceptionMessage([&] { Make(kEdit); }),
              "WithHighlightedRegion: Can't find highlighted-region parameter for component s");
    table.params[5].data.resize(4);
    EXPECT_EQ(CExceptionMessage([&] { Make(); }),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max value)s");
    // A fresh entry that was never given a data block fails with the same message as a block of
    // the wrong size.
    table.params[5] = SliderParam{};
    EXPECT_EQ(CExceptionMessage([&] { Make(); }),
              "WithHighlightedRegion: highlighted-region parameter must be a data of size 8. (min value & max value)s");
}

} // namespace
