#pragma once

#include "DeclarativeUI/views/IWindowResizer.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
class SShared;
class ViewComp;
} // namespace DeclarativeUI

// The amounts a window resizer button adds to the editor while it is on, in
// unscaled GUI units ("width-resize", "height-resize"; 0 when absent).
struct ResizerAttributes {
    int32_t mWidthResize = 0;
    int32_t mHeightResize = 0;

    // On the node, else on its style; constants allowed; above 2147483647 throws.
    static ResizerAttributes Read(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  const DeclarativeUI::SShared& shared);
};

// The resize behaviour of the window resizer buttons: switching on asks the
// top view (the ViewComp that owns the button's drawing context) for the
// amounts more at the context's scale, switching off for as much less, from
// its current width and requested height. While the top view cannot be
// reached the resize waits and a 50 ms timer retries. The builder keeps the
// button in its list of window resizers and re-applies it after a resolution
// change. Message thread only.
class WindowResizer : public DeclarativeUI::IWindowResizer, public ResizerAttributes, private juce::Timer {
public:
    static constexpr int kRetryMs = 50;

    WindowResizer(DeclarativeUI::SmartComponent& button, const ResizerAttributes& amounts);
    ~WindowResizer() override;

    // Enlarges the view once when the button is on (after the GUI is built); nothing when off.
    void ApplyResize();
    // The toggle changed: enlarge when now on, shrink when now off.
    void ResizeForToggle();
    // The builder set the view's size for a new scale: an enlarged view is enlarged again.
    void OnResolutionChanged() override { ApplyResize(); }

    bool IsResizePending() const { return mResizePending; }
    bool IsRetrying() const { return isTimerRunning(); }
    // One retry tick (the timer's callback).
    void timerCallback() override;

protected:
    virtual bool IsResizerOn() const = 0;

private:
    // The top view when the button's context has one; null otherwise.
    DeclarativeUI::ViewComp* FindTopView() const;
    // Resizes by sign x the amounts, or leaves the resize pending with the timer running.
    void ResizeOrWait(int sign);
    void Resize(DeclarativeUI::ViewComp& view, int sign);

    DeclarativeUI::SmartComponent& mButton;
    bool mResizePending = false;
};

} // namespace Ondrel::JuceOndrelLib
