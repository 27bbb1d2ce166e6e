// The secondary-parameter mix-in: which parameter a gesture edits, what the
// slider shows meanwhile, the second marker, the tooltip record and its error.
#include "GuiTestSupport.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

using M = juce::ModifierKeys;
const std::string kSecondary = R"(<multiple_params param="P1" title="secondary"/>)";

class SliderSecondary : public ::testing::Test, public SliderFeatureBench {
protected:
    SliderSecondary()
    {
        table.params[0].value = 0.2f;
        table.params[1].value = 0.6f;
    }
    std::unique_ptr<HookJournalView> Make(const std::string& attributes, const std::string& roles = kSecondary)
    {
        auto slider = Journal<Double>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
        slider->setBounds(0, 0, 40, 200);
        return slider;
    }
    // The parameter a hook call of this kind with these modifiers ends up with.
    static int Routed(ISlider& slider, int kind, int mods, ParamId id = 0)
    {
        slider.InterceptMouseEvent(kind, TimedMouseAt(slider, {5, 5}, {5, 5}, M(mods)), id);
        return static_cast<int>(id);
    }
};

TEST_F(SliderSecondary, AModifiedPressDragsTheSecondaryForTheWholeGesture)
{
    auto slider = Make("");
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}, M(M::shiftModifier)));
    EXPECT_EQ(slider->GetMainParamIndex(), 1u); // the view shows the secondary meanwhile
    slider->mouseDrag(TimedMouseAt(*slider, {20, 75}, {20, 100}));
    slider->mouseUp(TimedMouseAt(*slider, {20, 75}, {20, 100}));
    EXPECT_NEAR(table.params[1].value, 0.7f, 1e-4f); // the plain sensitivity: 25 px x 0.004
    EXPECT_FLOAT_EQ(table.params[0].value, 0.2f);
    EXPECT_EQ(slider->GetMainParamIndex(), 0u);

    // Without a modifier at the press the main parameter is edited; only a modified release is rerouted.
    EXPECT_EQ(Routed(*slider, ISlider::kPress, 0), 0);
    EXPECT_EQ(Routed(*slider, ISlider::kDrag, M::shiftModifier), 0);
    EXPECT_EQ(Routed(*slider, ISlider::kRelease, M::shiftModifier), 1);
    EXPECT_EQ(Routed(*slider, ISlider::kDoubleClick, M::ctrlModifier), 1);
    EXPECT_EQ(Routed(*slider, ISlider::kDoubleClick, 0), 0);
    // Sensitivity: the plain one for the secondary, the slider's own with Ctrl or for the main.
    const juce::MouseEvent plain = TimedMouseAt(*slider, {1, 1});
    EXPECT_FLOAT_EQ(slider->GetDragSensitivity(plain, 1), slider->mSensitivity);
    EXPECT_EQ(slider->GetDragSensitivity(TimedMouseAt(*slider, {1, 1}, {}, M(M::ctrlModifier)), 1),
              ISlider::kNoSensitivity);
    EXPECT_EQ(slider->GetDragSensitivity(plain, 0), ISlider::kNoSensitivity);
}

TEST_F(SliderSecondary, BothValuesShown)
{
    auto slider = Make(R"(show-both-params="1" secondary-color="FF00FF00")");
    EXPECT_EQ(Routed(*slider, ISlider::kPress, M::shiftModifier), 1);
    EXPECT_EQ(slider->GetMainParamIndex(), 0u);
    EXPECT_EQ(slider->PaintLines(), (std::vector<std::string>{"marker c=FF00FF00 id=1 v=0.600"}));
    slider->lines.clear();
    Notify(*slider, 1);
    table.params[1].value = 0.4f;
    Notify(*slider, 1);
    EXPECT_EQ(slider->lines, (std::vector<std::string>{"markers -1.000->0.600", "markers 0.600->0.400"}));
    // Hidden by default.
    EXPECT_TRUE(Make("")->PaintLines().empty());
}

TEST_F(SliderSecondary, TooltipModulationFirstAndError)
{
    table.params[1].name = "Second";
    std::vector<DeclarativeUI::ParamDisplayInfo> infos;
    Make("")->GetParamDisplayInfos(infos);
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().paramId, 1u);
    EXPECT_EQ(infos.back().name, "Second");
    infos.clear();
    Make(R"(hide-secondary-tooltip="1")")->GetParamDisplayInfos(infos);
    for (const auto& info : infos)
        EXPECT_NE(info.paramId, 1u);

    // The modulation display first: a press it sent to the amount stays there.
    auto both = Journal<DoubleAndModulation>(R"(<slider param="P0">)" + kSecondary +
                                             R"(<multiple_params param="P3" title="mod-amount"/></slider>)");
    dynamic_cast<WithModulationDisplay&>(*both).SetModulationActive(true);
    EXPECT_EQ(Routed(*both, ISlider::kPress, M::rightButtonModifier), 3);
    EXPECT_FALSE(dynamic_cast<WithSecondaryParam&>(*both).IsSecondaryDragging());

    const std::string missing = R"((s) WithSecondaryParam requires a multiple-param with title "secondary" )";
    EXPECT_EQ(CExceptionMessage([&] { Make("", ""); }).substr(0, missing.size()), missing);
}

} // namespace
