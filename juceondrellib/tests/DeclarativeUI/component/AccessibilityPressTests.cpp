// A screen reader's press on a widget is a Return key press on it.
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;

// Records the keys it is given; reacts to none.
struct KeyRecorder : SmartComponent {
    using SmartComponent::SmartComponent;
    bool keyPressed(const juce::KeyPress& key) override
    {
        keys.push_back(key);
        return false;
    }
    std::vector<juce::KeyPress> keys;
};

// Counts every event a widget tells its listeners about a press.
struct EventCounter : ISmartComponentListener {
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++events; }
    void onSmartComponentReturnKey(SmartComponent*) override { ++events; }
    void onSmartComponentToggled(SmartComponent*) override { ++events; }
    int events = 0;
};

TEST(AccessibilityPress, PressIsReturnWithoutModifiersAndTextsAreTheWidgets)
{
    KeyRecorder widget("Widget");
    widget.setTitle("Cutoff");
    widget.setDescription("Filter cutoff");
    widget.setHelpText("Drag to change");
    EventCounter counter;
    widget.AddListener(&counter);
    // JUCE hands handlers out only for components on the desktop: made directly here.
    const std::unique_ptr<juce::AccessibilityHandler> handler = widget.createAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getTitle(), "Cutoff");
    EXPECT_EQ(handler->getDescription(), "Filter cutoff");
    EXPECT_EQ(handler->getHelp(), "Drag to change");
    EXPECT_EQ(handler->getValueInterface(), nullptr);
    EXPECT_EQ(handler->getTextInterface(), nullptr);

    EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
    ASSERT_EQ(widget.keys.size(), 1u);
    EXPECT_EQ(widget.keys[0].getKeyCode(), 13);
    EXPECT_TRUE(widget.keys[0].getModifiers() == juce::ModifierKeys());
    EXPECT_EQ(widget.keys[0].getTextCharacter(), 0);
    // The widget ignored Return: nothing else happened.
    EXPECT_EQ(counter.events, 0);
    EXPECT_FALSE(handler->getActions().invoke(juce::AccessibilityActionType::toggle));
    EXPECT_EQ(widget.keys.size(), 1u);
}

} // namespace
