// The magnetism mix-in: zones read from "zone" and "magnet-values" children,
// drags through magnets, wheel jumps over uncovered values, zone tooltips and
// the reading errors.
#include "log/CException.h"
#include "widgets/sliders/SliderFeatureBench.h"

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// Three zones: travel 0..0.3 for 0..0.3, a magnet at 0.5 over 0.3..0.4, then 0.4..0.7 for 0.7..1.
const std::string kThreeZones =
    R"(<zone val-to="0.3"/><zone val="0.5" size="0.1"/><zone val-from="0.7" val-to="1"/>)";

class SliderMagnetism : public ::testing::Test, public SliderFeatureBench {
protected:
    std::unique_ptr<ISlider> Make(const std::string& children, const std::string& attributes = "")
    {
        return Compose<ISlider, Magnetic>(R"(<slider param="P0" )" + attributes + ">" + children + "</slider>");
    }
    static WithMagnetism& Of(ISlider& slider) { return dynamic_cast<WithMagnetism&>(slider); }
    static std::vector<std::array<float, 4>> Zones(ISlider& slider)
    {
        std::vector<std::array<float, 4>> out;
        for (const auto& z : Of(slider).GetZones())
            out.push_back({z.mPosFrom, z.mPosTo, z.mValFrom, z.mValTo});
        return out;
    }
};

// One drag delta from a start value and the value it should give.
struct Step {
    const char* children;
    float start;
    float delta;
    float expected;
};

void ExpectZones(const std::vector<std::array<float, 4>>& actual, const std::vector<std::array<float, 4>>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(actual[i][k], expected[i][k], 1e-5) << "zone " << i << " field " << k;
}

TEST_F(SliderMagnetism, ReadsZonesAndMagnets)
{
    struct Case {
        const char* children;
        const char* attributes;
        std::vector<std::array<float, 4>> zones; // travel from, to, value from, to
    };
    const float n = 1.0f / 1.1f;
    const Case cases[] = {
        {R"(<magnet-values norm-values="0.5" dead-zone-size="0.1"/>)", "",
         {{0, 0.5f, 0, 0.5f}, {0.5f, 0.6f, 0.5f, 0.5f}, {0.6f, 1.1f, 0.5f, 1}}},
        {R"(<magnet-values norm-values="0.5" dead-zone-size="0.1"/>)", R"(normalize-drag="1")",
         {{0, 0.5f * n, 0, 0.5f}, {0.5f * n, 0.6f * n, 0.5f, 0.5f}, {0.6f * n, 1, 0.5f, 1}}},
        {R"(<magnet-values norm-values="0, 0.5, 0.5, 1"/>)", "",
         {{0, 0.5f, 0, 0.5f}, {0.5f, 0.6f, 0.5f, 0.5f}, {0.6f, 1.1f, 0.5f, 1}}},
        {kThreeZones.c_str(), "", {{0, 0.3f, 0, 0.3f}, {0.3f, 0.4f, 0.5f, 0.5f}, {0.4f, 0.7f, 0.7f, 1}}},
        {R"(<magnet-values norm-values=""/>)", "", {{0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        auto slider = Make(c.children, c.attributes);
        ExpectZones(Zones(*slider), c.zones);
    }
}

TEST_F(SliderMagnetism, DragsAndWheelStepsAcrossZones)
{
    // One drag delta from a start value, through the composition's ApplyDragDelta.
    const Step steps[] = {
        {kThreeZones.c_str(), 0.3f, 0.05f, 0.5f},   // into the magnet: no value between 0.3 and 0.5
        {kThreeZones.c_str(), 0.5f, 0.04f, 0.5f},   // inside the dead zone's second half
        {kThreeZones.c_str(), 0.5f, 0.06f, 0.71f},  // out past its end: on from 0.7
        {kThreeZones.c_str(), 0.7f, -0.01f, 0.5f},  // back into the magnet
        {kThreeZones.c_str(), 0.2f, 0.05f, 0.25f},  // linear inside a range zone
        {kThreeZones.c_str(), 0.85f, 0.05f, 0.9f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.start << " + " << s.delta);
        auto slider = Make(s.children);
        const float v = slider->ApplyDragDelta(0, s.start, s.delta).value;
        EXPECT_NEAR(v, s.expected, 1e-5);
    }

    // The wheel jumps over the uncovered values and steps normally elsewhere.
    struct Wheel {
        float start;
        float deltaY;
        bool handled;
        float expected;
    };
    const Wheel wheels[] = {
        {0.5f, 1.0f, true, 0.7f}, {0.7f, -1.0f, true, 0.5f}, {0.3f, 1.0f, true, 0.5f},
        {0.5f, -1.0f, true, 0.3f}, {0.2f, 1.0f, false, 0.2f}, {1.0f, 1.0f, true, 1.0f},
    };
    for (const Wheel& w : wheels) {
        SCOPED_TRACE(testing::Message() << "wheel at " << w.start << " by " << w.deltaY);
        table.params[0].value = w.start;
        auto slider = Make(kThreeZones);
        juce::MouseWheelDetails details{};
        details.deltaY = w.deltaY;
        ParamId id = 0;
        EXPECT_EQ(slider->InterceptMouseWheel(TimedMouseAt(*slider, {5, 5}), details, id), w.handled);
        EXPECT_NEAR(table.params[0].value, w.expected, 1e-5);
    }
}

TEST_F(SliderMagnetism, TravelNoZoneCoversNeverTurnsTheValueBack)
{
    // Beyond the zones the drag goes on with the travel itself, held between the
    // values of the zones around it so that moving on never moves the value back.
    const Step steps[] = {
        {kThreeZones.c_str(), 0.95f, 0.1f, 1.0f}, // travel 0.75 past the end at 0.7: stays at 1
        {kThreeZones.c_str(), 1.0f, 0.0f, 1.0f},  // exactly at the travel's end
        {kThreeZones.c_str(), 1.0f, -0.05f, 0.95f},
        {R"(<zone val-to="0.5" to="1"/>)", 0.5f, 0.2f, 1.2f}, // values behind their travel: the travel itself
        {R"(<zone from="0.5" to="1" val-from="0" val-to="1"/>)", 0.0f, -0.1f, 0.0f}, // before the start
        {R"(<zone from="0.5" to="1" val-from="0.6" val-to="1"/>)", 0.6f, -0.3f, 0.2f},
        // A gap in the travel between values 0.2 and 0.3: held between them.
        {R"(<zone val-to="0.2" to="0.2"/><zone from="0.6" to="0.8" val-from="0.3" val-to="1"/>)", 0.2f, 0.3f, 0.3f},
        {R"(<zone val-to="0.2" to="0.2"/><zone from="0.6" to="0.8" val-from="0.3" val-to="1"/>)", 0.2f, 0.05f,
         0.25f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.children << " " << s.start << " + " << s.delta);
        EXPECT_NEAR(Make(s.children)->ApplyDragDelta(0, s.start, s.delta).value, s.expected, 1e-5);
    }

    // A real drag upwards from 0.95: the value reaches 1 and stays there.
    table.params[0].value = 0.95f;
    auto slider = Make(kThreeZones);
    slider->setBounds(0, 0, 40, 200);
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    std::vector<float> values;
    for (const float y : {95.0f, 80.0f, 60.0f, 20.0f}) {
        slider->mouseDrag(TimedMouseAt(*slider, {20, y}, {20, 100}));
        values.push_back(table.params[0].value);
    }
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << ::testing::PrintToString(values);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(SliderMagnetism, DragStartOnASkippingMagnetLeavesAtOnce)
{
    const std::string magnet = R"(<zone val-to="0.5"/><zone val="0.5" size="0.2" skip-at-drag-start="1"/>)"
                               R"(<zone val-to="1"/>)";
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        table.params[0].value = 0.5f;
        std::string children = magnet;
        if (!skip)
            children.replace(children.find(R"( skip-at-drag-start="1")"), 23, "");
        auto slider = Make(children);
        ParamId id = 0;
        const auto press = TimedMouseAt(*slider, {5, 5});
        slider->InterceptMouseEvent(ISlider::kPress, press, id);
        // A small first movement: a skipping magnet is left at once, the other holds.
        const auto result = slider->ApplyDragDelta(0, 0.5f, 0.01f);
        EXPECT_NEAR(result.value, skip ? 0.51f : 0.5f, 1e-5);
        EXPECT_FALSE(result.reanchor);
        table.params[0].value = result.value;
        slider->InterceptMouseEvent(ISlider::kDrag, press, id);
        EXPECT_EQ(slider->ApplyDragDelta(0, 0.5f, 0.01f).reanchor, skip);
    }
}

TEST_F(SliderMagnetism, ValueWrapContinuesFromTheStart)
{
    auto slider = Make(R"(<zone val-to="1"/>)", R"(value-wrap="1")");
    EXPECT_NEAR(slider->ApplyDragDelta(0, 0.9f, 0.2f).value, 0.1f, 1e-5);
    EXPECT_NEAR(slider->ApplyDragDelta(0, 0.1f, -0.2f).value, 0.9f, 1e-5);
}

TEST_F(SliderMagnetism, ZoneTooltips)
{
    struct Case {
        const char* tooltip;
        float value;
        const char* expected; // null: no record
    };
    const Case cases[] = {
        {"{zval*100:0}%", 0.15f, "50%"},
        {"{zval*100:0}%", 0.5f, "100%"}, // on the magnet
        {"{nval:2} of {zval:1}", 0.15f, "0.15 of 0.5"},
        {"{nval+:1}", 0.15f, nullptr},    // cannot be evaluated
        {"{nval:x}", 0.15f, nullptr},     // decimals not an integer
        {"open { stays", 0.15f, "open { stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        table.params[0].value = c.value;
        auto slider = Make(std::string(R"(<zone val-to="0.3" tooltip=")") + c.tooltip + R"("/>)" +
                           R"(<zone val="0.5" size="0.1" tooltip=")" + c.tooltip + R"("/>)");
        EXPECT_FALSE(slider->mSliderTooltip);
        std::vector<DeclarativeUI::ParamDisplayInfo> infos;
        slider->GetParamDisplayInfos(infos);
        if (c.expected == nullptr) {
            EXPECT_TRUE(infos.empty());
        } else {
            ASSERT_EQ(infos.size(), 1u);
            EXPECT_EQ(infos[0].text, c.expected);
        }
    }
    EXPECT_TRUE(Make(kThreeZones)->mSliderTooltip);
}

TEST_F(SliderMagnetism, ReadingErrorsNameTheComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(<zone val-to="1"/><magnet-values norm-values="0.5"/>)",
         "(s) WithMagnetism: <zone> and <magnet-values> are exclusive."},
        {"", "(s) WithMagnetism: need at least one <zone>."},
        {R"(<zone val="0.5"/>)", "(s) WithMagnetism: zones with val or mapped-val must have a size or from/to attributes"},
        {R"(<zone val-from="0.2" val-to="0.5" from="0.3" to="0.3"/>)",
         "(s) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {R"(<zone val="0.5" from="0.4" to="0.3"/>)",
         "(s) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {R"(<zone val-to="0.5" skip-at-drag-start="1"/>)",
         "(s) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
        {R"(<magnet-values/>)", "(s) magnet-values: needs either norm-values or mapped-values attribute."},
    };
    for (const auto& [children, message] : cases) {
        SCOPED_TRACE(children);
        try {
            Make(children);
            ADD_FAILURE() << "no error";
        } catch (const Ondrel::CException& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST_F(SliderMagnetism, SetOrderDecidesWhoAnswersTheDrag)
{
    // A magnet at 0.5 (dead zone 0.1); four steps 0, 1/3, 2/3, 1 where a set
    // discretizes. A drag from 0.3 by 0.22 reaches the magnet, or 2/3 if snapped.
    const std::string magnet = R"(<magnet-values norm-values="0.5"/>)";
    const std::string modulation = R"(<multiple_params param="P3" title="mod-amount"/>)";
    const std::string region = R"(<multiple_params param="P5" title="highlighted-region"/>)";
    const std::string upper = R"(<multiple_params param="P1" title="constrain-upper"/>)";
    table.params[0].mapping = LinearMapping(0.0f, 1.0f);
    table.params[0].value = 0.5f;
    table.params[1].value = 0.7f;
    table.params[3].value = 0.5f;
    Data(5, std::vector<uint8_t>(8));
    const auto xml = [](const std::string& attributes, const std::string& children) {
        return R"(<slider param="P0" )" + attributes + ">" + children + "</slider>";
    };
    struct Row {
        const char* set;
        std::function<std::unique_ptr<ISlider>()> make;
        int id;
        float start;
        float delta;
        float expected;
    };
    const Row rows[] = {
        // Magnetism first: the steps are not applied to the main parameter, only to others.
        {"magneticdiscretized", [&] { return Compose<ISlider, MagneticDiscretized>(xml(R"(steps="4")", magnet)); },
         0, 0.3f, 0.22f, 0.5f},
        {"magneticdiscretized", [&] { return Compose<ISlider, MagneticDiscretized>(xml(R"(steps="4")", magnet)); },
         1, 0.3f, 0.22f, 2.0f / 3.0f},
        // Discretization before magnetism: snapped while it answers, magnets otherwise.
        {"magneticmodulationhighlightdiscretized",
         [&] {
             return Compose<ISlider, MagneticModulationHighlightDiscretized>(
                 xml(R"(steps="4")", magnet + modulation + region));
         },
         0, 0.3f, 0.22f, 2.0f / 3.0f},
        {"magneticmodulationhighlightdiscretized",
         [&] {
             return Compose<ISlider, MagneticModulationHighlightDiscretized>(
                 xml(R"(steps="1")", magnet + modulation + region));
         },
         0, 0.3f, 0.22f, 0.5f},
        // The constraint (upper bound 0.7 - 0.1) does not hold a drag of the main parameter.
        {"magneticconstrainedfader",
         [&] {
             return Compose<ISlider, MagneticConstrainedFader>(
                 xml(R"(constrain-upper-margin="0.1" fader-size="10")", R"(<zone val-to="1"/>)" + upper));
         },
         0, 0.5f, 0.3f, 0.8f},
        // The modulation display still answers for the amount it edits (its dead zone at
        // the base 0.5 holds the amount), magnetism for the main parameter.
        {"magneticmodulation",
         [&] { return Compose<ISlider, MagneticModulation>(xml("", magnet + modulation)); }, 3, 0.6f, -0.15f,
         0.5f},
        {"magneticmodulation",
         [&] { return Compose<ISlider, MagneticModulation>(xml("", magnet + modulation)); }, 0, 0.3f, 0.22f, 0.5f},
        {"magneticmodulationhighlight",
         [&] { return Compose<ISlider, MagneticModulationHighlight>(xml("", magnet + modulation + region)); }, 3,
         0.6f, -0.15f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.set << " id " << row.id);
        auto slider = row.make();
        Notify(*slider, 1);
        EXPECT_NEAR(slider->ApplyDragDelta(static_cast<ParamId>(row.id), row.start, row.delta).value, row.expected,
                    1e-5);
    }
}

} // namespace
