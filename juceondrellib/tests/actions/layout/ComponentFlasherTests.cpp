// The component flasher: its three phases tick by tick, per-component
// colours and strengths, components that take their colour back, the slots,
// the partial selector's single flash and the errors of its GUI XML.
#include "actions/ActionBench.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "actions/layout/ComponentFlasher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::ComponentFlasher;
using OrvexTest::ActionBench;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Opaque black, the background the fixture gives its components. It is the base of the expected
// blends, and a finished flash must bring back exactly this value.
constexpr juce::uint32 kOwn = 0xff000000u;

// A component class whose attributes also hold a number "width" and a constant colour "fixed-color".
class SizedComponent : public DUI::SmartComponent {
public:
    using SmartComponent::SmartComponent;
    const Ondrel::JuceOndrelLib::AttributesMap& GetAttributesMap() const override
    {
        // The lambda runs once, on the first call, and the resulting map is shared by every
        // instance. The captured this only serves the call to the base map. The width entry is
        // stored as a member pointer rather than an object's address, so the map does not depend
        // on the instance that built it.
        static const Ondrel::JuceOndrelLib::AttributesMap map = [this] {
            Ondrel::JuceOndrelLib::AttributesMap own("sized", SmartComponent::GetAttributesMap());
            // Two entries that a flasher must refuse for different reasons: width can be written
            // but holds an int, while fixed-color holds a colour but is a constant. BuildErrors
            // expects the same message for both.
            own.DefReadWrite("width", &SizedComponent::mWidthValue, 0);
            own.DefConstant("fixed-color", Ondrel::JuceOndrelLib::AttributeValue(juce::Colours::red));
            return own;
        }();
        return map;
    }
    int mWidthValue = 0;
};

juce::uint32 BgOf(DUI::SmartComponent& component)
{
    // Reads the colour through the attribute map, under the same name that flash-type uses, and
    // returns it as a plain number so that a failed comparison prints something readable.
    return static_cast<juce::Colour>(component.GetAttributesMap().GetEntry("bg-color").getter(component)).getARGB();
}

juce::uint32 Blend(juce::uint32 base, juce::uint32 flash, float amount)
{
    // An amount of 0 gives the base and 1 gives the flash colour; between them each channel is
    // interpolated.
    return juce::Colour(base).interpolatedWith(juce::Colour(flash), amount).getARGB();
}

// Components c, d and e with a black background.
class FlasherTest : public ::testing::Test {
protected:
    FlasherTest()
    {
        for (const char* name : {"c", "d", "e"}) {
            // The component lives on the heap behind its unique_ptr, so the raw pointer registered
            // below stays valid when the vector grows and moves its elements.
            DUI::SmartComponent& component = *components.emplace_back(std::make_unique<DUI::SmartComponent>(name));
            component.Background().SetColour(juce::Colour(kOwn));
            bench.Shared().mComponents.emplace(name, &component);
        }
    }
    ComponentFlasher& Build(const std::string& attributes, const std::string& children)
    {
        // The attributes go into the opening tag and the children between the tags. The title is
        // always f, which is the name the action is looked up by afterwards.
        bench.Build("<actions><component-flasher title='f' " + attributes + ">" + children +
                    "</component-flasher></actions>");
        return bench.Action<ComponentFlasher>("f");
    }
    std::string BuildError(const std::string& attributes, const std::string& children)
    {
        return bench.BuildError("<actions><component-flasher title='f' " + attributes + ">" + children +
                                "</component-flasher></actions>");
    }
    // Indices follow the order of the constructor's list: 0 is c, 1 is d and 2 is e.
    DUI::SmartComponent& C(int index) { return *components[static_cast<std::size_t>(index)]; }
    // The colours of c at the start and after each tick, until the timer stops.
    std::vector<juce::uint32> Run(ComponentFlasher& flasher)
    {
        bench.Call<void()>(flasher, "FlashComponents");
        std::vector<juce::uint32> colours{BgOf(C(0))};
        while (flasher.isTimerRunning() && colours.size() < 100) {
            flasher.timerCallback();
            if (flasher.isTimerRunning())
                colours.push_back(BgOf(C(0)));
        }
        return colours;
    }

    ActionBench bench;
    std::vector<std::unique_ptr<DUI::SmartComponent>> components;
};

// A std::string and not a literal, so that the tests can join it to other XML text with +.
const std::string kOneChild = "<smartcomponent title='c' flash-type='bg-color'/>";

TEST_F(FlasherTest, DefaultsFadeOutOverNineteenBlendsThenTheOwnColour)
{
    // Without attributes there is neither fade-in nor hold: the flash starts at full strength and
    // fades over 20 ticks of 50 ms, one second in all.
    ComponentFlasher& flasher = Build("", kOneChild);
    bench.Call<void()>(flasher, "FlashComponents");
    EXPECT_EQ(BgOf(C(0)), 0xffffffffu) << "the full flash colour at once";
    EXPECT_EQ(flasher.getTimerInterval(), 50);
    // The first tick gives 19/20 = 0.95 of the flash colour and the nineteenth gives 1/20 = 0.05.
    // The own colour comes only with the twentieth tick, checked after the loop.
    for (int k = 19; k >= 1; --k) {
        flasher.timerCallback();
        EXPECT_EQ(BgOf(C(0)), Blend(kOwn, 0xffffffffu, static_cast<float>(k) / 20.0f)) << k;
    }
    flasher.timerCallback();
    EXPECT_EQ(BgOf(C(0)), kOwn);
    EXPECT_TRUE(flasher.isTimerRunning());
    // The twenty-first tick changes no colour; it only finds nothing left to do and stops the
    // timer. A flash therefore takes one tick more than it has steps.
    flasher.timerCallback();
    EXPECT_FALSE(flasher.isTimerRunning()) << "stops on the tick after the last change";
}

TEST_F(FlasherTest, PhaseLengthsBecomeTickCounts)
{
    const juce::uint32 white = 0xffffffffu;
    struct Case {
        const char* attributes;
        // The first amount is the colour right after the start, and each later one belongs to a
        // tick. At the default 50 ms, 100 ms makes two steps per phase: 0 and 0.5 fading in, 1 and
        // 1 held, then 1, 0.5 and 0 fading out. A fade-out of 10 ms is shorter than a tick and
        // still gets one step. A refresh-rate of 10 means ticks of 100 ms, so 300 ms gives three
        // steps.
        std::vector<float> amounts;
    } cases[] = {
        {"fade-in='100' hold='100' fade-out='100'", {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f}},
        {"fade-out='10'", {1.0f, 0.0f}},
        {"refresh-rate='10' fade-out='300'", {1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Each case has its own bench and its own component c, so no colour or timer left by one
        // case can reach the next.
        ActionBench local;
        DUI::SmartComponent component("c");
        component.Background().SetColour(juce::Colour(kOwn));
        local.Shared().mComponents.emplace("c", &component);
        local.Build(std::string("<actions><component-flasher title='f' ") + c.attributes + ">" + kOneChild +
                    "</component-flasher></actions>");
        auto& flasher = local.Action<ComponentFlasher>("f");
        local.Call<void()>(flasher, "FlashComponents");
        std::vector<juce::uint32> colours{BgOf(component)};
        // The ticks are called by hand, without waiting for real time. The limit of 20 ends the
        // loop if the timer never stops, and the comparison below then fails instead of hanging.
        while (flasher.isTimerRunning() && colours.size() < 20) {
            flasher.timerCallback();
            // The tick that stops the timer is left out because it brings no new colour.
            if (flasher.isTimerRunning())
                colours.push_back(BgOf(component));
        }
        std::vector<juce::uint32> expected;
        for (const float amount : c.amounts)
            expected.push_back(Blend(kOwn, white, amount));
        EXPECT_EQ(colours, expected) << c.attributes;
    }
}

TEST_F(FlasherTest, ChildColoursStrengthsAndTheOwnColourMarker)
{
    ComponentFlasher& flasher = Build("flash-color='0xff00ff00' fade-out='100'",
                                      "<smartcomponent title='c' flash-type='bg-color' flash-color='0x80ff0000'/>"
                                      "<smartcomponent title='d' flash-type='bg-color'/>"
                                      "<smartcomponent title='e' flash-type='bg-color' flash-color='0x00ffffff'/>");
    // The slot that takes an int starts the same flash as the one without an argument.
    bench.Call<void(int)>(flasher, "FlashComponentsInt", 7);
    // The alpha of a child's flash-color is its strength, not a transparency of the result: 0x80
    // is 128, so opaque red is blended in at 128/255, about half.
    EXPECT_EQ(BgOf(C(0)), Blend(kOwn, 0xffff0000u, 128.0f / 255.0f));
    EXPECT_EQ(BgOf(C(1)), 0xff00ff00u);
    EXPECT_EQ(BgOf(C(2)), 0xff00ff00u) << "transparent white: the flasher's colour";
    // A fade-out of 100 ms is two steps, so one tick halves the strength: 128/255 becomes 64/255.
    flasher.timerCallback();
    EXPECT_EQ(BgOf(C(0)), Blend(kOwn, 0xffff0000u, 64.0f / 255.0f));
}

TEST_F(FlasherTest, AColourSetMeanwhileIsLeftAloneAndFinishRestores)
{
    // A hold of 200 ms is four ticks, so c is still at full white after the first one, and the new
    // colour is set in the middle of a flash.
    ComponentFlasher& flasher = Build("hold='200'", kOneChild + "<smartcomponent title='d' flash-type='bg-color'/>");
    bench.Call<void()>(flasher, "FlashComponents");
    flasher.timerCallback();
    ASSERT_EQ(BgOf(C(0)), 0xffffffffu);
    C(0).Background().SetColour(juce::Colour(0xff0000ffu));
    // The flash needs 4 hold ticks, 20 fade-out ticks and the stopping one, 25 in all, which the
    // limit of 40 covers.
    for (int tick = 0; tick < 40 && flasher.isTimerRunning(); ++tick)
        flasher.timerCallback();
    EXPECT_EQ(BgOf(C(0)), 0xff0000ffu) << "dropped from the flash, not restored";
    EXPECT_EQ(BgOf(C(1)), kOwn);

    bench.Call<void()>(flasher, "FlashComponents");
    flasher.timerCallback();
    // Makes sure that d really is in a flash here; otherwise finding its own colour after
    // FinishFlash would prove nothing.
    EXPECT_NE(BgOf(C(1)), kOwn);
    // FinishFlash does not wait for the remaining ticks: it stops the timer and puts the colours
    // back at once.
    bench.Call<void()>(flasher, "FinishFlash");
    EXPECT_FALSE(flasher.isTimerRunning());
    EXPECT_EQ(BgOf(C(1)), kOwn);
    EXPECT_EQ(BgOf(C(0)), 0xff0000ffu) << "its colour was taken again at the flash's start";
}

TEST_F(FlasherTest, OneComponentFlashesAloneAsThePartialSelectorAsks)
{
    ComponentFlasher::Attributes attributes;
    // Built without XML, the flasher takes its phases directly in steps, so no conversion from
    // milliseconds is involved.
    attributes.fadeInSteps = 2;
    attributes.fadeOutSteps = 4;
    ComponentFlasher flasher("flash-box-opt-ps", attributes);
    // Both components are targets, so the test shows that FlashSingle picks one of them. The
    // transparent white again stands for the flasher's own colour.
    flasher.AddFlashTarget(&C(0), "bg-color", juce::Colour(0x00ffffffu));
    flasher.AddFlashTarget(&C(1), "bg-color", juce::Colour(0x00ffffffu));
    flasher.FlashSingle(&C(1));
    EXPECT_EQ(flasher.GetFlashing(), &C(1));
    std::vector<juce::uint32> colours{BgOf(C(1))};
    while (flasher.isTimerRunning() && colours.size() < 20) {
        flasher.timerCallback();
        if (flasher.isTimerRunning())
            colours.push_back(BgOf(C(1)));
    }
    std::vector<juce::uint32> expected;
    // Two steps in (0, 0.5), then four steps out from full strength (1, 0.75, 0.5, 0.25) and the
    // own colour at 0. With no hold, full strength appears only once.
    for (const float amount : {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f})
        expected.push_back(Blend(kOwn, 0xffffffffu, amount));
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(BgOf(C(0)), kOwn) << "the other component is not touched";
    EXPECT_EQ(flasher.GetFlashing(), nullptr);
}

TEST_F(FlasherTest, BuildErrors)
{
    struct Case {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {"", "<smartcomponent title='x' flash-type='bg-color'/>", "[ComponentFlasher] Unknown component x"},
        {"", "<smartcomponent title='c' flash-type='fill'/>",
         "[ComponentFlasher] Unknown flash-type in component-flasher f: fill"},
        {"", "<smartcomponent flash-type='bg-color'/>", "Attribute (title) required not defined"},
        {"", "<smartcomponent title='c'/>", "Attribute (flash-type) required not defined"},
        {"refresh-rate='0'", kOneChild, "[ComponentFlasher] refresh-rate of component-flasher f must be at least 1"},
    };
    // The same bench serves all cases, so a refused build must not stop the next one from reaching
    // its own error.
    for (const Case& c : cases)
        EXPECT_EQ(BuildError(c.attributes, c.children), c.error) << c.children;

    ActionBench local;
    // Registered as c because the message names the component, and in a separate bench because the
    // fixture's bench already has a plain c without these two attributes.
    SizedComponent sized("c");
    local.Shared().mComponents.emplace("c", &sized);
    for (const char* attribute : {"width", "fixed-color"})
        EXPECT_EQ(local.BuildError(std::string("<actions><component-flasher title='f'><smartcomponent title='c' "
                                               "flash-type='") +
                                   attribute + "'/></component-flasher></actions>"),
                  std::string("[ComponentFlasher] Attribute ") + attribute +
                      " for SmartComponent c is not a color or is read only");
}

} // namespace
