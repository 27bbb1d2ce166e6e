#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The base of every button with an on/off state. Tab groups and other actions
// switch buttons through it without knowing their kind.
class ButtonBase : public DeclarativeUI::SmartComponent {
public:
    explicit ButtonBase(const std::string& name) : SmartComponent(name) {}

    bool PressesOnSpace() const override { return true; }

    virtual bool GetToggleState() const = 0;
    virtual void SetToggleState(bool on) = 0;

    // A right-button or Ctrl click (JUCE counts Ctrl on macOS only; a button counts it everywhere).
    // Actions that pass clicks on to buttons use the same test.
    static bool IsPopupClick(const juce::MouseEvent& e);

protected:
    // Whether any pixel of the image has a non-zero alpha (scanned column by column).
    static bool HasVisiblePixel(const juce::Image& image);
    // Draws the image stretched over the button with its alpha channel filled by g's colour.
    void DrawImageAsMask(juce::Graphics& g, const juce::Image& image) const;
    // The MIDI-learn overlay in g's current colour: through the image's alpha
    // when it has a visible pixel, else over the shape.
    void FillLearnOverlay(juce::Graphics& g, const juce::Image& image, const juce::Path& shape) const;
};

} // namespace Ondrel::JuceOndrelLib
