// The text slider: the text it shows, its attributes and slots, the
// rectangles of its drawing hooks, its painting, and the typed value commit.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderFeatureBench.h"
#include "widgets/sliders/views/TextSlider.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// Fixture for the text slider tests. The sliders are bound to P0, whose value, items, unit and
// mapping the tests set in table.params[0] before Make, because the first text already exists when
// Make returns. A value changed later has to be reported with Notify.
class SliderText : public ::testing::Test, public SliderFeatureBench {
protected:
    // Puts the attributes inside the opening tag and the children between the tags, so both must
    // be valid XML; a ">" in a value is written as "&gt;".
    std::unique_ptr<TextSlider> Make(const std::string& attributes, const std::string& children = "")
    {
        // The owner returned by Compose gives up the object so that the pointer can be cast to
        // TextSlider; the unique_ptr returned below takes the ownership back.
        auto* slider = dynamic_cast<TextSlider*>(
            Compose<TextSlider, NoFeature>(R"(<slider param="P0" )" + attributes + ">" + children + "</slider>")
                .release());
        slider->UpdateAfterChildrenLoading();
        return std::unique_ptr<TextSlider>(slider);
    }
    // The value is stored before the slider is built, so the result is the text made while
    // building, with no notification involved.
    std::string TextAt(const std::string& attributes, float value)
    {
        table.params[0].value = value;
        return Make(attributes)->GetText();
    }
    // Types text into a focused slider's open editor and presses Return.
    static void Commit(TextSlider& slider, const std::string& text)
    {
        // The order matters: the focus flag comes first, then the change callback, then the text.
        // The false passed to setText keeps JUCE from sending a change message of its own, so the
        // callback runs once, before the typed text is in place.
        slider.mHasFocus = true;
        slider.textEditorTextChanged(slider.GetTextEditor());
        slider.GetTextEditor().setText(text, false);
        slider.textEditorReturnKeyPressed(slider.GetTextEditor());
    }
};

TEST_F(SliderText, TextRule)
{
    // P0 is the slider's parameter, so none of the expected texts may hold these items or this
    // unit of its neighbour.
    table.params[1].items = {"Lo", "Hi"};
    table.params[1].unit = "dB";
    // A range of 0 to 100 tells the mapped text from the raw one: 0.5 shows as 50.0 when mapped
    // and as 0.500 when not.
    table.params[0].mapping = LinearMapping(0.0f, 100.0f);
    struct Case {
        const char* attributes;
        float value;
        const char* text;
    };
    // A text-for-value entry replaces the number and its unit but keeps the prefix, so 0.5 gives
    // ">Centre" without "Hz", while 0.499 misses the entry and shows as ">49.9". Of two entries
    // for one value the later wins. An entry is split at its first semicolon, so "0;a;b" yields
    // "a;b", and its value may be an expression: "1 - 0.5" matches 0.5.
    const Case cases[] = {
        {R"(display-mapping="0")", 0.5f, "0.500"},
        {R"(display-mapping="0" precision-displayed="1")", 0.5f, "0.5"},
        {R"(display-mapping="0" display-unit="1" unit="Hz")", 0.5f, "0.500"},
        {R"(precision-displayed="1")", 0.5f, "50.0"},
        {R"(precision-displayed="1" display-unit="1" unit="Hz")", 0.5f, "50.0 Hz"},
        {R"(precision-displayed="1" unit="Hz")", 0.5f, "50.0"}, // "unit" alone is not read
        {R"(text-for-value="0.5;Centre" text-for-value="1;Full" text-prefix="&gt;" display-unit="1" unit="Hz")",
         0.5f, ">Centre"},
        {R"(text-for-value="0.5;Centre" text-prefix="&gt;" precision-displayed="1")", 0.499f, ">49.9"},
        {R"(text-for-value="0.5;Centre" text-for-value="0.5;Middle")", 0.5f, "Middle"},
        {R"(text-for-value="0;a;b")", 0.0f, "a;b"},
        {R"(text-for-value="1 - 0.5;half")", 0.5f, "half"},
        {R"(display-param-text="1" text-prefix="~" display-unit="1" unit="Hz")", 0.25f, "~25.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextAt(c.attributes, c.value), c.text) << c.attributes << " at " << c.value;

    // "display-mapping" false leaves the unit attributes unread.
    auto unread = Make(R"(display-mapping="0" display-unit="1" unit="Hz" adapt-precision="1")");
    EXPECT_FALSE(unread->mDisplayUnit);
    EXPECT_EQ(unread->mUnit, "");
    EXPECT_FALSE(unread->mAdaptPrecision);
}

TEST_F(SliderText, DiscreteTooltipAndWhenTheTextIsRebuilt)
{
    // Two items make the parameter discrete, and value 1 picks the last, "Hi". The parameter's own
    // unit is used until a "unit" attribute replaces it.
    table.params[0].items = {"Lo", "Hi"};
    table.params[0].unit = "dB";
    table.params[0].value = 1.0f;
    EXPECT_EQ(Make(R"(display-unit="1")")->GetText(), "Hi dB");
    EXPECT_EQ(Make(R"(display-unit="1" unit="x")")->GetText(), "Hi x");

    // Without items the parameter is continuous again.
    table.params[0].items.clear();
    table.params[0].value = 0.25f;
    auto tooltip = Make(R"(display-tooltip="1" text-prefix="~")");
    std::vector<DeclarativeUI::ParamDisplayInfo> infos;
    // The qualified call runs the ISlider version even if a derived class overrides it, so the
    // text is compared with what the base reports.
    tooltip->ISlider::GetParamDisplayInfos(infos);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(tooltip->GetText(), infos.front().text);

    auto slider = Make("");
    EXPECT_EQ(slider->GetText(), "0.250");
    // A marker text that no rebuild could produce, so finding it again shows that the text was
    // left alone.
    slider->SetText("kept");
    SliderFeatureBench::Notify(*slider, 0); // same value: not rebuilt
    EXPECT_EQ(slider->GetText(), "kept");
    slider->SetText("");
    SliderFeatureBench::Notify(*slider, 0); // no text yet: rebuilt
    EXPECT_EQ(slider->GetText(), "0.250");
    CallSlot<void(int)>(*slider, "DisplayMapping", 0);
    EXPECT_EQ(slider->GetText(), "0.250");
    // With a range of 0 to 10 the mapped and raw texts differ, 5.000 against 0.500. The value is
    // changed before each of the following notifications, since an unchanged value would leave the
    // old text in place.
    table.params[0].mapping = LinearMapping(0.0f, 10.0f);
    slider->OnParamIdChanged(0, 0);
    CallSlot<void(int)>(*slider, "DisplayMapping", 1);
    table.params[0].value = 0.5f;
    SliderFeatureBench::Notify(*slider, 0);
    EXPECT_EQ(slider->GetText(), "5.000");
    // With the mapping off again, 0.75 has to show as 0.750 and not as 7.500.
    CallSlot<void(int)>(*slider, "DisplayMapping", 0);
    table.params[0].value = 0.75f;
    SliderFeatureBench::Notify(*slider, 0);
    EXPECT_EQ(slider->GetText(), "0.750");
}

TEST_F(SliderText, ErrorsSlotsAndMap)
{
    // Only the start of the message is compared. A shorter message makes substr return all of it,
    // so the comparison fails instead of throwing.
    const std::string malformed = "text-for-value attribute malformed in s. Should be 'value_in_float;text'.";
    for (const char* bad : {R"(text-for-value="0.5")", R"(text-for-value="")"})
        EXPECT_EQ(CExceptionMessage([&] { Make(bad); }).substr(0, malformed.size()), malformed) << bad;
    EXPECT_NE(CExceptionMessage([&] { Make(R"(display-arrows="1")"); })
                  .find("Attribute (arrows-color) required not defined"),
              std::string::npos);

    auto slider = Make(R"(display-arrows="1" arrows-color="FF0000FF")");
    // Eight hex digits are read as ARGB, with or without "0x"; unreadable text gives transparent
    // white. None of the results equals the blue from the attribute, so a slot that did nothing
    // would be noticed.
    for (const auto& [text, colour] : {std::pair{"FF00FF00", 0xFF00FF00u}, std::pair{"0xFF00FF00", 0xFF00FF00u},
                                       std::pair{"zz", 0x00FFFFFFu}}) {
        CallSlot<void(const std::string&)>(*slider, "SetArrowsColor", std::string(text));
        EXPECT_EQ(slider->mArrowsColour.getARGB(), colour) << text;
    }
    // Counting the base entries at run time keeps the test valid when ISlider gains attributes;
    // the text slider adds eight of its own.
    const std::size_t base = Make("")->ISlider::GetAttributesMap().GetEntries().size();
    const AttributesMap& map = slider->TextSlider::GetAttributesMap();
    EXPECT_EQ(map.GetName(), "textslider");
    EXPECT_EQ(map.GetEntries().size(), base + 8);
    // The default of three decimals is what makes 0.5 show as "0.500" in the other tests.
    EXPECT_EQ(static_cast<uint32_t>(map.GetEntry("precision-displayed").getter(*slider)), 3u);
}

TEST_F(SliderText, HookRectangles)
{
    using R = juce::Rectangle<float>;
    // The slider is 100 x 20, so a span height of 0.2 is 4 pixels. The strip ends one pixel above
    // the bottom, 15 + 4 = 19, and runs from the centre to one pixel before the edge, 50 to 99 or
    // 1 to 50 depending on the sign.
    auto plain = Make(R"(span-height="0.2")");
    EXPECT_EQ(plain->GetSpanRects(1.0f, false), std::vector<R>{R(50, 15, 49, 4)});
    EXPECT_EQ(plain->GetSpanRects(-1.0f, false), std::vector<R>{R(1, 15, 49, 4)});
    // The true flag adds a strip on the opposite side with half the height, 2 pixels, resting on
    // the same lower edge at 19.
    EXPECT_EQ(plain->GetSpanRects(1.0f, true), (std::vector<R>{R(50, 15, 49, 4), R(1, 17, 49, 2)}));
    EXPECT_EQ(Make(R"(rounded-span="1")")->GetSpanRects(1.0f, false), std::vector<R>{R(48, 15, 49, 4)});
    // The first two numbers are the ends as fractions of the full width: 0.2 and 0.6 of 100 give
    // 20 and 60. Ends in falling order give an empty rectangle, not a mirrored one.
    const R trail = plain->GetTrailRect({0.2f, 0.6f, 0.4f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(trail.getX(), 20.0f);
    EXPECT_FLOAT_EQ(trail.getRight(), 60.0f);
    EXPECT_FLOAT_EQ(trail.getY(), 15.0f);
    EXPECT_FLOAT_EQ(trail.getHeight(), 4.0f);
    EXPECT_TRUE(plain->GetTrailRect({0.6f, 0.2f, 0.4f, 1.0f, 1.0f}).isEmpty());

    // Without "arrows-size" the glyph box is the slider's height; the text leaves half of it.
    auto arrows = Make(R"(display-arrows="1" arrows-color="FFFFFFFF")");
    EXPECT_FLOAT_EQ(arrows->GetArrowsBoxWidth(), 20.0f);
    // Half of the 20 pixel arrow box is taken from the width: 100 - 10 = 90.
    EXPECT_FLOAT_EQ(arrows->GetResolvedRect().getWidth(), 90.0f);
    EXPECT_FLOAT_EQ(Make(R"(value-marker="1")")->GetResolvedRect().getHeight(), 10.5f);
}

TEST_F(SliderText, PaintsTextMarkersAndCorners)
{
    table.params[0].value = 0.5f;
    // The drawable's own attributes are the builder's business: set here directly.
    const auto look = [](TextSlider& s) {
        s.Text().SetColour(juce::Colours::white);
        s.Text().SetFontSize(9.0f);
    };
    // With a value marker the slider shows two texts, the value above and the marker below, which
    // the pixel counts tell apart by row and colour.
    auto slider = Make(R"(value-marker="1")");
    look(*slider);
    PaintProbe probe(100, 20, juce::Colours::black, "marker");
    probe.Paint([&](juce::Graphics& g) {
        slider->PaintContent(g);
        slider->DrawValueMarker(g, juce::Colours::red, juce::Colour(0x00FFFFFFu), 0, 0.25f);
        slider->DrawValueSpan(g, juce::Colours::lime, juce::Colour(0x00FFFFFFu), false, 0.0f, 0.5f);
    });
    probe.Save();
    // Counts the matching pixels in rows y0 up to but not including y1, over the full width of
    // 100.
    const auto count = [&](int y0, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 100; ++x)
                n += test(probe.At(x, y)) ? 1 : 0;
        return n;
    };
    // The thresholds pass over faint glyph edges blended with the black ground. The green limit in
    // the red test keeps white text from counting as red, and lime passes neither test.
    const auto white = [](juce::Colour c) { return c.getRed() > 128 && c.getGreen() > 128 && c.getBlue() > 128; };
    const auto red = [](juce::Colour c) { return c.getRed() > 128 && c.getGreen() < 64; };
    // The text counts have only a lower bound, since the exact number depends on how the font is
    // rendered.
    EXPECT_GT(count(0, 10, white), 5);  // the value text in the upper half
    EXPECT_EQ(count(10, 20, white), 0);
    EXPECT_GT(count(10, 20, red), 5);   // the marker text in the lower half
    EXPECT_EQ(count(0, 10, red), 0);
    // A positive span length fills to the right of the centre. Row 17 lies in the strip from 15 to
    // 19, with x 70 in its right half and x 25 in the left half, which stays black.
    EXPECT_EQ(probe.At(70, 17), juce::Colours::lime);
    EXPECT_EQ(probe.At(25, 17), juce::Colours::black);

    // The focus corners in the text colour, not while the editor is shown nor on rounded drawables.
    const auto corners = [&](TextSlider& s) {
        PaintProbe p(100, 20, juce::Colours::black);
        p.Paint([&](juce::Graphics& g) { s.PaintContent(g); });
        return p.At(0, 0).getRed() > 100 && p.At(99, 19).getRed() > 100;
    };
    auto focused = Make("");
    look(*focused);
    // The state fields are set directly, so no window or real keyboard focus is needed.
    focused->mHasFocus = true;
    EXPECT_TRUE(corners(*focused));
    focused->mEditorShown = true;
    EXPECT_FALSE(corners(*focused));
    auto rounded = Make("");
    look(*rounded);
    rounded->SetCornerRadius(4.0f);
    rounded->mHasFocus = true;
    EXPECT_FALSE(corners(*rounded));
}

TEST_F(SliderText, TypedValueCommits)
{
    struct Case {
        std::vector<std::string> texts; // empty: continuous over [low, high]
        // The ends of the linear mapping; rows with texts leave both at 0 because their position
        // comes from the list.
        float low, high;
        const char* typed;
        float position; // -1: the editor stays open
    };
    // Sorted lists take the first text at or past the typed number in list order: 3 gives index 2
    // of 3 in both, "4" when rising and "2" when falling. Beyond the last text the last is taken.
    // An unordered list needs an exact match. Among words the number is an index, cut to a whole
    // number and clamped: 0.9 gives 0 and 7 gives 2.
    const std::vector<std::string> rising{"1", "2", "4", "8"}, falling{"8", "4", "2", "1"}, unordered{"2", "1", "4"},
        words{"Off", "Low", "High"};
    // Continuous input is clamped to the range and then scaled: 12.5 of 0 to 100 gives 0.125, and
    // 50000 of 20 to 20000 gives 1. A range of no width and a list with a single text both give 0,
    // where a plain division would have a zero divisor. A lone minus sign commits 0.
    const Case cases[] = {
        {{}, 0, 100, "12.5", 0.125f},       {{}, 20, 20000, "50000", 1.0f},   {{}, 20, 20000, "-3", 0.0f},
        {{}, 5, 5, "7", 0.0f},              {{}, 0, 100, "-", 0.0f},          {rising, 0, 0, "3", 2.0f / 3.0f},
        {rising, 0, 0, "0", 0.0f},          {rising, 0, 0, "9", 1.0f},        {falling, 0, 0, "3", 2.0f / 3.0f},
        {falling, 0, 0, "9", 0.0f},         {falling, 0, 0, "0.5", 1.0f},     {unordered, 0, 0, "1", 0.5f},
        {unordered, 0, 0, "3", -1.0f},      {words, 0, 0, "1", 0.5f},         {words, 0, 0, "-5", 0.0f},
        {words, 0, 0, "0.9", 0.0f},         {words, 0, 0, "7", 1.0f},         {{"Solo"}, 0, 0, "42", 0.0f},
    };
    for (const Case& c : cases) {
        SliderParam& p = table.params[0];
        p.items = c.texts;
        // None of the expected positions is 0.3, so a commit has to move the parameter.
        p.value = 0.3f;
        p.mapping = LinearMapping(c.low, c.high);
        // The journal is emptied for each row, so a value written by an earlier row can't satisfy
        // this one.
        table.journal.values.clear();
        auto slider = Make("");
        Commit(*slider, c.typed);
        const std::string label = std::string(c.typed) + " into " + std::to_string(c.texts.size()) + " texts";
        // A refused entry leaves the editor open with the typed text intact and writes nothing to
        // the parameter.
        if (c.position < 0.0f) {
            EXPECT_TRUE(slider->IsEditorShown()) << label;
            EXPECT_EQ(slider->GetTextEditor().getText(), c.typed) << label;
            EXPECT_TRUE(table.journal.values.empty()) << label;
            continue;
        }
        EXPECT_FALSE(slider->IsEditorShown()) << label;
        // Stops here if nothing was written, because back() on an empty vector is undefined.
        ASSERT_FALSE(table.journal.values.empty()) << label;
        EXPECT_NEAR(table.journal.values.back(), c.position, 1e-6f) << label;
    }
}

TEST_F(SliderText, ValueTextsAnalysisAndFailingCommits)
{
    // The first expectation says whether every text is a number, the second how they are ordered.
    // Equal neighbours count as unordered, and a single number as increasing. {"1", "x", "3"} is
    // increasing yet not numeric, so the order alone doesn't show that the texts can be compared
    // as numbers.
    const std::pair<std::vector<std::string>, std::pair<bool, TextSlider::ValueTextsOrder>> cases[] = {
        {{"1", "1"}, {true, TextSlider::kUnordered}},    {{"7"}, {true, TextSlider::kIncreasing}},
        {{"1", "x", "3"}, {false, TextSlider::kIncreasing}}, {{"3", "2", "-1"}, {true, TextSlider::kDecreasing}},
        {{}, {false, TextSlider::kUnordered}},
    };
    for (const auto& [texts, expected] : cases) {
        table.params[0].items = texts;
        auto slider = Make("");
        EXPECT_EQ(slider->TextsAreNumbers(), expected.first) << texts.size();
        EXPECT_EQ(slider->GetTextsOrder(), expected.second) << texts.size();
    }

    table.params[0].items.clear();
    table.params[0].mapping = LinearMapping(0.0f, 1.0f);
    // An exception thrown while the parameter is set must not leave the commit: the slider prints
    // its type name, exactly and without a line break, and keeps the editor open.
    for (const auto& [thrower, name] :
         {std::pair<std::function<void()>, std::string>{[] { throw std::out_of_range("x"); }, "std::out_of_range"},
          {[] { throw std::invalid_argument("x"); }, "std::invalid_argument"}}) {
        auto slider = Make("");
        // Installed after Make, so that only the commit can run into the exception, and removed at
        // the end of the round before the next slider is built.
        table.params[0].beforeSet = thrower;
        testing::internal::CaptureStdout();
        Commit(*slider, "0.5");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), name);
        EXPECT_TRUE(slider->IsEditorShown());
        table.params[0].beforeSet = nullptr;
    }
}

} // namespace

namespace {

// A release at releaseMs of a press at downMs, moved or not.
juce::MouseEvent Release(juce::Component& c, juce::int64 downMs, juce::int64 releaseMs, bool moved)
{
    const juce::Point<float> at{2.0f, 2.0f};
    // Built by hand to choose both times freely. The press and release points are the same, so
    // only the last argument tells a moved click from a still one.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time(releaseMs), at, juce::Time(downMs), 1, moved);
}

TEST_F(SliderText, FocusKeysAndLongClicksWithoutAWindow)
{
    // Keyboard entry switched off: a press takes no focus, a long click opens nothing.
    auto off = Make(R"(kbd-editable="0" show-text-editor-on-click="1")");
    off->mouseDown(TimedMouseAt(*off, {2, 2}, {2, 2}));
    EXPECT_FALSE(off->HasTypingFocus());
    // The focus is forced, and 500 ms is well over the limit, so it is the switched-off keyboard
    // entry that keeps the editor closed.
    off->mHasFocus = true;
    off->mouseUp(Release(*off, 1000, 1500, false));
    EXPECT_FALSE(off->IsEditorShown());

    // A long click opens the editor from 134 ms on, and only without moving.
    const std::tuple<juce::int64, bool, bool> clicks[] = {{134, false, true}, {133, false, false}, {500, true, false}};
    for (const auto& [held, moved, opens] : clicks) {
        auto slider = Make(R"(show-text-editor-on-click="1")");
        slider->mouseDown(TimedMouseAt(*slider, {2, 2}, {2, 2}));
        EXPECT_TRUE(slider->HasTypingFocus());
        slider->mouseUp(Release(*slider, 1000, 1000 + held, moved));
        EXPECT_EQ(slider->IsEditorShown(), opens) << held << (moved ? " moved" : "");
        // An editor opened by a click starts empty, not with the current value.
        if (opens) {
            EXPECT_EQ(slider->GetTextEditor().getText(), "");
        }
    }

    // A letter ends the focus state; the editor refuses a seventh character and letters.
    auto slider = Make("");
    slider->mHasFocus = true;
    slider->keyPressed(juce::KeyPress('a', {}, 'a'));
    EXPECT_FALSE(slider->HasTypingFocus());
    // In JUCE insertTextAtCaret goes through the input filter, while the setText used by Commit
    // does not. The minus sign and the point count towards the six characters, which leaves
    // "-12.45".
    slider->GetTextEditor().insertTextAtCaret("-12.4567x");
    EXPECT_EQ(slider->GetTextEditor().getText(), "-12.45");
}

TEST_F(SliderText, APressOnTheValueTextDoesNotDrag)
{
    table.params[0].value = 0.5f;
    auto slider = Make("");
    slider->setBounds(0, 0, 100, 40);
    // GetTextWidth returns the rectangle of the glyphs, so its centre is a point on the text.
    const juce::Rectangle<float> glyphs = slider->Text().GetTextWidth(slider->GetText(), false);
    ASSERT_FALSE(glyphs.isEmpty());
    const juce::Point<float> onText = glyphs.getCentre();
    slider->mouseDown(TimedMouseAt(*slider, onText, onText));
    // A drag of 30 pixels upwards that would raise the value if the press had started one.
    slider->mouseDrag(TimedMouseAt(*slider, onText.translated(0, -30), onText));
    slider->mouseUp(TimedMouseAt(*slider, onText.translated(0, -30), onText));
    EXPECT_FLOAT_EQ(table.params[0].value, 0.5f);

    // The same drag from a point beside the text does change the value, which shows that the first
    // one was held back by where it began. The assertion checks that this point really lies
    // outside the glyphs.
    const juce::Point<float> beside{2.0f, 2.0f};
    ASSERT_FALSE(glyphs.contains(beside));
    slider->mouseDown(TimedMouseAt(*slider, beside, beside));
    slider->mouseDrag(TimedMouseAt(*slider, beside.translated(0, -30), beside));
    EXPECT_GT(table.params[0].value, 0.5f);
}

} // namespace
