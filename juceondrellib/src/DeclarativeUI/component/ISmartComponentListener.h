#pragma once

#include <string>
#include <unordered_set>

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SmartComponent;

// Told of a component's mouse, key, focus, size, visibility and deletion
// events. The link is kept on both sides (the component's listener set and
// the listener's watched components); whichever side goes first cuts it.
class ISmartComponentListener {
public:
    virtual ~ISmartComponentListener();

    virtual void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseEnter(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseExit(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentMouseMove(SmartComponent*, const juce::MouseEvent&) {}
    virtual void onSmartComponentFocusGained(SmartComponent*) {}
    virtual void onSmartComponentFocusLost(SmartComponent*) {}
    virtual void onSmartComponentToggled(SmartComponent*) {}
    virtual void onSmartComponentTextChanged(SmartComponent*) {}
    virtual void onSmartComponentTextEditing(SmartComponent*, bool) {}
    virtual void onSmartComponentReturnKey(SmartComponent*) {}
    virtual bool onSmartComponentEscapeKey(SmartComponent*) { return false; }
    virtual bool onSmartComponentArrowKey(SmartComponent*, bool /*up*/) { return false; }
    virtual void onSmartComponentResized(SmartComponent*) {}
    virtual void onSmartComponentSpareEvent(SmartComponent*) {}
    virtual void onSmartComponentMoved(SmartComponent*) {}
    // Returning false vetoes the change.
    virtual bool onSmartComponentVisibilityChanging(SmartComponent*, bool /*visible*/) { return true; }
    virtual void onSmartComponentShowingChanged(SmartComponent*, bool /*showing*/) {}
    virtual void onSmartComponentDeleted(SmartComponent*) {}
    // Once the whole GUI is built (after every component's InitAfterAllGUILoaded).
    virtual void onAllGUILoaded() {}

    // Used in log lines; set by the derived class.
    std::string name;
    // Set once the listener has begun to go: it is told nothing more and registers nowhere.
    bool destroying = false;
    // The components this listener is registered on (not owned).
    std::unordered_set<SmartComponent*> watchedComponents;

protected:
    // Leaves every watched component and marks the listener as going. A listener that owns
    // components it watches calls it first in its destructor: its members go before this
    // base's destructor runs, and must find it neither registered nor able to be told.
    void UnregisterFromAll();
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
