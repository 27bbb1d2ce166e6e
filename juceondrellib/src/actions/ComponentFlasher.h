#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}

// TEMPORARY: the least of the component flasher that the partial selector
// needs, until the layout and animation actions replace it: background
// colour ("bg-color") targets only, one component flashed at a time, no
// XML creation and no slots. A flash moves the target's rest colour toward
// the flash colour over the fade-in steps, holds, and moves back over the
// fade-out steps, one step per 1 / refresh-rate second. Message thread only.
class ComponentFlasher : public juce::Timer {
public:
    struct Attributes {
        juce::Colour flashColour{0xffffffffu};
        float strength = 1.0f;
        int fadeInSteps = 2;
        int holdSteps = 0;
        int fadeOutSteps = 4;
        int refreshRate = 20; // steps per second
        int stepCounter = 0;
        int runCounter = 0;
        bool refreshColourOnFlash = true;
    };

    ComponentFlasher(std::string name, const Attributes& attributes);
    ~ComponentFlasher() override;

    // Registers one colour attribute of a component; transparent white means the flasher's own colour and strength.
    void AddFlashTarget(DeclarativeUI::SmartComponent* component, const std::string& attribute, juce::Colour colour);
    // Cuts the running flash short (colours restored) and flashes this component alone; nothing when unregistered.
    void FlashSingle(DeclarativeUI::SmartComponent* component);
    void timerCallback() override;

    const std::string& GetName() const { return mName; }
    const Attributes& GetAttributes() const { return mAttributes; }
    // The component being flashed now, none between flashes.
    const DeclarativeUI::SmartComponent* GetFlashing() const;

private:
    struct Target {
        DeclarativeUI::SmartComponent* component = nullptr;
        juce::Colour colour;
        float strength = 1.0f;
        juce::Colour rest;
    };
    void Restore();
    void Apply(Target& target, float amount);

    std::string mName;
    Attributes mAttributes;
    std::vector<Target> mTargets;
    int mFlashing = -1;
    int mStep = 0;
};

} // namespace Ondrel::JuceOndrelLib
