#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// Makes components flash: one colour attribute of each registered component
// is blended toward a flash colour and back on a timer, in three phases
// (fade-in, hold, fade-out); at the end the attribute has its own colour
// again. A component whose colour is changed by someone else meanwhile is
// left alone for the rest of that flash. Message thread only.
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public juce::Timer {
public:
    enum Phase : int { kFadeIn = 0, kHold = 1, kFadeOut = 2 };

    struct Attributes {
        juce::Colour flashColour{0xffffffffu}; // alpha forced to 0xff
        float strength = 1.0f;                 // the flash colour's own alpha, 0..1
        int fadeInSteps = 0;                   // timer ticks of each phase
        int holdSteps = 0;
        int fadeOutSteps = 20;
        int refreshRate = 20; // ticks per second
        int tick = 0;         // within the phase
        int phase = kFadeIn;
        // Re-read the components' own colours at the start of each flash of all components.
        bool refreshColourOnFlash = true;
    };

    // Owned by the caller; throws Ondrel::CException for an unknown
    // component or colour attribute and for a refresh rate below 1.
    static ComponentFlasher* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);
    ComponentFlasher(std::string name, const Attributes& attributes);
    ~ComponentFlasher() override;
    ComponentFlasher(const ComponentFlasher&) = delete;
    ComponentFlasher& operator=(const ComponentFlasher&) = delete;

    // Registers (or registers again) one colour attribute of a component;
    // transparent white means the flasher's own colour and strength.
    void AddFlashTarget(DeclarativeUI::SmartComponent* component, const std::string& attribute, juce::Colour colour);
    // Starts a flash of that one component (nothing when unregistered).
    void FlashSingle(DeclarativeUI::SmartComponent* component);
    // Starts a flash of every registered component.
    void FlashComponents();
    // Stops the flash and writes the own colours back.
    void FinishFlash();
    void timerCallback() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::string& GetName() const { return name; }
    const Attributes& GetAttributes() const { return mAttributes; }
    // The first component taking part in the running flash, none between flashes.
    const DeclarativeUI::SmartComponent* GetFlashing() const;

private:
    struct FlashEntry {
        std::string attribute;
        juce::Colour flashColour;
        float flashAlpha = 1.0f;
        juce::Colour baseColour;
        juce::Colour currentColour;
        bool active = false;
    };

    // Stops the timer and writes back the own colour of every entry taking part.
    void RestoreActive();
    void StartPhase();
    void StartTimer();
    float Amount(const FlashEntry& entry) const;
    // Blends toward the flash colour by the present amount and writes it.
    void WriteBlend(DeclarativeUI::SmartComponent& component, FlashEntry& entry);
    static juce::Colour ReadColour(DeclarativeUI::SmartComponent& component, const std::string& attribute);
    static void WriteColour(DeclarativeUI::SmartComponent& component, const std::string& attribute,
                            juce::Colour colour);

    Attributes mAttributes;
    std::map<DeclarativeUI::SmartComponent*, FlashEntry> mComponents;
};

} // namespace Ondrel::JuceOndrelLib
