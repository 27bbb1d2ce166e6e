// The curve slope view: the square and the curve's three points for a value,
// the coupling of "rising" and "reverse", scaling, what its map writes, and
// the stroke it paints.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "PaintProbe.h"
#include "widgets/sliders/SliderFactoryFixture.h"
#include "widgets/sliders/views/CurveSlopeSlider.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// The view alone, counting the repaints its map asks for.
class CountingCurve : public CurveSlopeSlider {
public:
    using CurveSlopeSlider::CurveSlopeSlider;
    // Counts the request and does not call the base, so the tests see what the map's setters ask
    // for without a real repaint behind it.
    void RepaintWholePaintingArea() override { ++repaints; }
    int repaints = 0;
};

class CurveSlope : public SliderFactoryFixture {
protected:
    // The attribute text is pasted into the tag as it stands, so it must be well-formed XML.
    // "Cutoff" is the parameter the tests drive through mTable.params[2].
    std::unique_ptr<ISlider> Make(const std::string& attributes, int width = 60, int height = 40)
    {
        auto slider = Build(R"(<slider view="curveslopeslider" param="Cutoff" )" + attributes + "/>");
        slider->setBounds(0, 0, width, height);
        return slider;
    }
    // The cast to a reference throws std::bad_cast when the factory built another view, so a wrong
    // registration fails the test at once.
    static CurveSlopeSlider& Of(ISlider& slider) { return dynamic_cast<CurveSlopeSlider&>(slider); }
};

TEST_F(CurveSlope, PointsForValueAndDirection)
{
    using P = juce::Point<float>;
    // The control point runs along the diagonal that crosses the line from start to end. At 0.25
    // on the rising curve it is a quarter of the side in from the top left: 16 + 7 = 23 and 6 + 7
    // = 13. On the falling one it is (23, 6 + 21 = 27). At 0.5 both give the centre, a straight
    // line.
    struct Case {
        const char* attributes;
        float value;
        P start, end, control;
        // "rising" decides this flag when the view is built: a "reverse" attribute that says
        // otherwise is overridden, as the third and fourth cases show.
        bool reverse;
    };
    // 60 x 40 at scale 1: side 28, the square at (16, 6).
    const Case cases[] = {
        {"", 0.25f, {16, 34}, {44, 6}, {23, 13}, true},
        {R"(rising="0")", 0.25f, {16, 6}, {44, 34}, {23, 27}, false},
        {R"(rising="0" reverse="1")", 0.25f, {16, 6}, {44, 34}, {23, 27}, false},
        {R"(reverse="0")", 0.25f, {16, 34}, {44, 6}, {23, 13}, true},
        {"", 0.5f, {16, 34}, {44, 6}, {30, 20}, true},
        {R"(rising="false")", 0.5f, {16, 6}, {44, 34}, {30, 20}, false},
        {R"(margin="2")", 1.0f, {12, 38}, {48, 2}, {48, 38}, true},
    };
    for (const Case& c : cases) {
        mTable.params[2].value = c.value;
        auto slider = Make(c.attributes);
        const CurveSlopeSlider::Curve curve = Of(*slider).GetCurve();
        const std::string where = std::string(c.attributes) + " at " + std::to_string(c.value);
        // Exact float comparison holds here because the values are quarters, halves and wholes of
        // whole-pixel sides.
        EXPECT_EQ(curve.start, c.start) << where;
        EXPECT_EQ(curve.end, c.end) << where;
        EXPECT_EQ(curve.control, c.control) << where;
        EXPECT_EQ(slider->mReverse, c.reverse) << where;
        EXPECT_EQ(curve.thickness, 4.0f) << where;
    }

    // At scale 2 the margin and the stroke double.
    mTable.params[2].value = 0.25f;
    auto scaled = Make("");
    DeclarativeUI::OndrelContext context;
    context.SetScale(2.0f);
    scaled->SetContext(&context);
    const CurveSlopeSlider::Curve curve = Of(*scaled).GetCurve();
    EXPECT_EQ(curve.start, P(22, 28)); // side 40 - 24 = 16
    EXPECT_EQ(curve.thickness, 8.0f);
    // The context is declared after the slider and so is destroyed first; detaching it keeps the
    // slider from holding a dangling pointer while it is torn down.
    scaled->SetContext(nullptr);
}

TEST_F(CurveSlope, MapWritesAndRepaints)
{
    CountingCurve curve("c", ISliderAttribute{}, &mTable, {2});
    curve.setBounds(0, 0, 60, 40);
    curve.SetSpecificAttributes(nullptr, mShared);
    // Even without a node the default of "rising" switches the flag on. The flipped points at the
    // end rest on it, hence the assertion.
    ASSERT_TRUE(curve.mReverse);
    const AttributesMap& map = curve.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "curveslopeslider");
    for (const auto& [name, value] : {std::pair{"curve-size", 4.0f}, std::pair{"margin", 6.0f}})
        EXPECT_EQ(static_cast<float>(map.GetEntry(name).defaultValue), value) << name;
    EXPECT_TRUE(static_cast<bool>(map.GetEntry("rising").defaultValue));

    map.GetEntry("margin").setter(curve, AttributeValue(6.0f)); // unchanged: no repaint
    EXPECT_EQ(curve.repaints, 0);
    // Two real changes, one request each. The margin of 2 stays in force for the rest of the test.
    map.GetEntry("margin").setter(curve, AttributeValue(2.0f));
    map.GetEntry("curve-size").setter(curve, AttributeValue(3.0f));
    EXPECT_EQ(curve.repaints, 2);
    EXPECT_EQ(curve.GetCurve().thickness, 3.0f);

    // "rising" through the map flips the corners, not the mirroring of the value.
    mTable.params[2].value = 0.25f;
    map.GetEntry("rising").setter(curve, AttributeValue(false));
    EXPECT_TRUE(curve.mReverse);
    // The square is now 40 - 2 * 2 = 36 wide at (12, 2). The flag still mirrors 0.25 to 0.75, so
    // the control lies at 12 + 27 = 39 and 2 + 9 = 11.
    const CurveSlopeSlider::Curve flipped = curve.GetCurve();
    EXPECT_EQ(flipped.start, juce::Point<float>(12, 2));
    EXPECT_EQ(flipped.control, juce::Point<float>(39, 11)); // r = 0.75 of the 36 px square
}

TEST_F(CurveSlope, PaintsTheCurveInTheTextColour)
{
    mTable.params[2].value = 0.5f;
    auto slider = Make("", 60, 40);
    slider->Text().SetColour(juce::Colours::red);
    PaintProbe probe(60, 40, juce::Colours::black, "curve");
    probe.PaintComponent(*slider);
    probe.Save("diagonal");
    // The straight diagonal from (16, 34) to (44, 6), 4 px thick.
    EXPECT_EQ(probe.At(30, 20), juce::Colours::red);
    // Points on the stroke satisfy x + y = 50, as here. The two black probes have sums of 30 and
    // 70, about 14 px off the line, far beyond half the thickness.
    EXPECT_EQ(probe.At(20, 30), juce::Colours::red);
    EXPECT_EQ(probe.At(20, 10), juce::Colours::black);
    EXPECT_EQ(probe.At(40, 30), juce::Colours::black);

    auto disabled = Make("");
    disabled->UpdateAfterChildrenLoading();
    EXPECT_EQ(disabled->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::UpDownResizeCursor));
    // Disabling has to bring back the normal cursor by itself, with no further update call.
    disabled->setEnabled(false);
    EXPECT_EQ(disabled->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

} // namespace
