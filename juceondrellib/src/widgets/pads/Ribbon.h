#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "ribbon": a horizontal touch strip that bends one parameter around 0.5.
// A press sets the reference point, a drag moves the value relative to it,
// the release springs it back to 0.5. The cursor image follows the finger,
// stays at the touch point for a second after the release, then hides; a
// value moved from elsewhere shows at its absolute place on the strip.
// Message thread.
class Ribbon : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    static constexpr const char* kImageKey = "image";
    static constexpr int kHideDelayMs = 1000;
    static constexpr float kCentre = 0.5f;

    Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, DeclarativeUI::ParamId id);

    // Refuses a node without a parameter, without "image" or with an image that cannot be found.
    static std::unique_ptr<Ribbon> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // Hides the cursor once the value has settled at the centre.
    void timerCallback() override;

    // The cursor image's left edge as painted now; -1 when nothing is painted.
    int CursorLeft() const;
    bool IsCursorVisible() const { return mCursorVisible; }
    int GetTouchX() const { return mTouchX; }

private:
    float Value() const;
    int ImageWidth() const;
    // The cursor's left edge for a strip position: it slides from 0 to W - 1 - image width.
    int SlidingLeft(int x) const;

    bool mCursorVisible = false;
    int mTouchX = -1;
    int mCursorX = -1;
    bool mDragging = false;
    bool mPressed = false;
    bool mReturning = false;
};

} // namespace Ondrel::JuceOndrelLib
