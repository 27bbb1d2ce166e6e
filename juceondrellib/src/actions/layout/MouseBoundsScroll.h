#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class IMouseBoundsScrollComp;
class TimeRuler;

// "mouseboundsscroll": while a point of an envelope editor is dragged beyond
// the visible part of a time ruler's view, scrolls the ruler (and the editor
// with it) every 33 ms by a speed that grows with the distance past the
// edge, and keeps the point under the mouse. Message thread only.
class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, private juce::Timer {
public:
    static constexpr int kTickMs = 33;

    // Throws Ondrel::CException for a missing or unfit dragged component or ruler.
    static MouseBoundsScroll* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);
    MouseBoundsScroll(const std::string& name, TimeRuler* ruler, DeclarativeUI::SmartComponent* draggedComponent);
    ~MouseBoundsScroll() override;

    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { stopTimer(); }
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    // The dragged component goes: the scroll stops and does nothing from then on.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    void ComputeSpeed();
    void Tick();
    int GetSpeed() const { return mSpeed; }
    bool IsTicking() const { return isTimerRunning(); }

private:
    void timerCallback() override { Tick(); }

    TimeRuler* mRuler;
    IMouseBoundsScrollComp* mScrollComp;
    DeclarativeUI::SmartComponent* mDraggedComponent;
    int32_t mSpeed = 0;
    bool mInTick = false;
};

} // namespace Ondrel::JuceOndrelLib
