// Bound widgets registering with the parameter tooltip manager: the
// "param-tooltip" options decide whether and how.
#include "ButtonTestSupport.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "widgets/windows/ParamTooltipManager.h"

#include <gtest/gtest.h>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;
using Ondrel::JuceOndrelLib::ParamTooltipManager;
using OrvexTest::ButtonBench;
using OrvexTest::FakeParameter;

// A widget bound to nothing: only its tooltip flags matter here.
class Bound : public DUI::SmartComponent, public DUI::IViewControlled {
public:
    // The widget hands itself over as its own view, so the tests below pass the same pointer to
    // AttachComponent twice, once in each role.
    Bound() : SmartComponent("k"), IViewControlled(nullptr, {}, this) {}
    void UpdateViewFromModel(DUI::ParamId) override {}
};

TEST(ParamTooltipAttach, OptionsOfTheAttribute)
{
    // Each row pairs the options given in the attribute with the watch state and the two widget
    // flags expected after the call.
    struct Case {
        const char* what;
        bool tooltip;
        // Three states: 0 turns the popup off, 1 turns it on, and 2 means the option was not
        // given, which keeps the widget's own flag.
        int popup;
        // Only on or off, with no "not given" state: the first row passes false and the widget's
        // flag ends up false.
        bool description;
        bool watched;
        bool popupAfter;
        bool descriptionAfter;
    };
    // The binding starts with popup true and description true.
    const Case cases[] = {
        {"popup not given", true, 2, false, true, true, false},
        {"popup off", true, 0, true, true, false, true},
        {"popup on", true, 1, true, true, true, true},
        {"no tooltip", false, 0, false, false, true, true},
    };
    // A new target, manager and widget for each row keep one row's registration and flags out of
    // the next.
    for (const Case& c : cases) {
        juce::Component target;
        ParamTooltipManager manager(target);
        Bound widget;
        // Set by hand so that the "popup not given" row can tell a kept flag from a cleared one.
        // The description flag is left at its default, which the last row relies on being true.
        widget.mTooltipPopup = true;
        DUI::ParametersAttributes::SParameterAttribute attribute;
        attribute.tooltip = c.tooltip;
        attribute.tooltipPopup = c.popup;
        attribute.tooltipDescription = c.description;
        DUI::AttachComponent(&widget, &widget, &manager, attribute);
        // Registration follows the tooltip option alone. In the "no tooltip" row the call leaves
        // the flags alone too: popup 0 and description false are passed, yet both stay true.
        EXPECT_EQ(manager.IsWatching(&widget), c.watched) << c.what;
        EXPECT_EQ(widget.mTooltipPopup, c.popupAfter) << c.what;
        EXPECT_EQ(widget.mTooltipDescription, c.descriptionAfter) << c.what;
        // Without a manager nothing happens.
        DUI::AttachComponent(&widget, &widget, nullptr, attribute);
    }

    // A second registration keeps the entry but still updates the flags.
    juce::Component target;
    ParamTooltipManager manager(target);
    // Declared after the manager, so it is destroyed first, while the manager that watches it
    // still exists.
    Bound widget;
    DUI::ParametersAttributes::SParameterAttribute attribute;
    DUI::AttachComponent(&widget, &widget, &manager, attribute);
    // Only the popup option changes between the two calls, so the flag checked below must come
    // from the second one.
    attribute.tooltipPopup = 1;
    DUI::AttachComponent(&widget, &widget, &manager, attribute);
    EXPECT_TRUE(manager.IsWatching(&widget));
    EXPECT_TRUE(widget.mTooltipPopup);
}

TEST(ParamTooltipAttach, BuiltWidgetsRegisterUnlessTheirTooltipIsOff)
{
    ButtonBench bench;
    // "Cont" serves the single bindings, while "Amount" is needed only as the second parameter of
    // the modbutton.
    bench.mParameters = {FakeParameter{"Cont"}, FakeParameter{"Amount", {"off", "on"}}};
    const std::string path = bench.Resources().Write(
        "gui.xml",
        OrvexTest::GuiFile("<sharedcomponents><messagemanager/></sharedcomponents><components x='0' y='0'>"
                           "<buttoncontrolled title='on' x='0' y='0' w='10' h='10' param='Cont' "
                           "param-tooltip-popup='1'/>"
                           "<buttoncontrolled title='off' x='0' y='0' w='10' h='10' param='Cont' param-tooltip='0'/>"
                           "<slider title='knob' x='0' y='0' w='10' h='40' param='Cont'/>"
                           "<ibutton title='ion' x='0' y='0' w='10' h='10' param='Cont'/>"
                           "<ibutton title='ioff' x='0' y='0' w='10' h='10' param='Cont' param-tooltip='0'/>"
                           "<modbutton title='mod' x='0' y='0' w='10' h='10'><multiple_params param='Cont'/>"
                           "<multiple_params param='Amount'/></modbutton></components>"));
    // Stops the test on failure, since the lookups by title below need the built widgets.
    ASSERT_TRUE(bench.BuildUI(path, "", "", false, nullptr)) << bench.Error();
    ParamTooltipManager* manager = bench.Shared().mParamTooltipManager;
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("on")));
    // Shows that param-tooltip-popup='1' travels from the XML to the widget's flag.
    EXPECT_TRUE(bench.Get<OrvexTest::ButtonControlled>("on").mTooltipPopup);
    EXPECT_FALSE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("off")));
    EXPECT_TRUE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("knob")));
    EXPECT_TRUE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("ion")));
    EXPECT_FALSE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("ioff")));
    // The modbutton has no param attribute of its own; binding through multiple_params children is
    // enough to be registered.
    EXPECT_TRUE(manager->IsWatching(&bench.Get<DUI::SmartComponent>("mod")));
}

} // namespace
