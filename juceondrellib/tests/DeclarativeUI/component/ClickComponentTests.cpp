/*
 * Checks that a simulated click reaches a component's mouseDown only while it is enabled or has
 * the attribute that lets it react when disabled, and that a null component is ignored.
 */
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/component/ClickComponent.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::ClickComponent;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

class PressCounter : public SmartComponent {
public:
    using SmartComponent::SmartComponent;
    void mouseDown(const juce::MouseEvent& event) override
    {
        // Counted before the base class handles the event, so whatever it does there can't change
        // the count.
        ++presses;
        SmartComponent::mouseDown(event);
    }
    int presses = 0;
};

TEST(ClickComponent, ClicksOnlyWhatAUserCouldClick)
{
    ClickComponent(nullptr); // a missing component: nothing
    PressCounter component("Liked Sounds Button");
    component.setBounds(0, 0, 20, 20);
    ClickComponent(&component);
    EXPECT_EQ(component.presses, 1);

    component.setEnabled(false);
    ClickComponent(&component);
    EXPECT_EQ(component.presses, 1);

    // The attribute is set through its table entry.
    const auto* react = component.GetAttributesMap().Find("react-to-mouse-when-disabled");
    ASSERT_NE(react, nullptr);
    react->setter(component, true);
    ClickComponent(&component);
    EXPECT_EQ(component.presses, 2);
}

} // namespace
