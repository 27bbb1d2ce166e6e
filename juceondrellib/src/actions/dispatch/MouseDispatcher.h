#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "mouse_dispatcher": passes the presses, drags and releases that land on one
// component (the mask) on to the components under it: right-button and Ctrl
// clicks to the targets of "event_type" "right_click", left-button clicks to
// the others, the event unchanged (relative to the mask). Targets destroyed
// before the mask are skipped; once the mask goes the dispatcher does nothing.
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener {
public:
    enum EventType : int32_t { kPopupClicks = 0, kLeftClicks = 1 };
    struct Target {
        juce::Component::SafePointer<juce::Component> component;
        int32_t eventType;
    };

    // Throws Ondrel::CException for a missing or unknown mask or target, or an unknown child node.
    static MouseDispatcher* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    MouseDispatcher(const std::string& name, DeclarativeUI::SmartComponent* mask);
    ~MouseDispatcher() override;
    void GetDispatcherTargets(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<Target>& GetTargets() const { return mTargets; }
    DeclarativeUI::SmartComponent* GetMask() const { return mMask; }

private:
    // Popup targets first, then, for a left-button event, the left-click targets.
    template <class Pass>
    void Dispatch(const juce::MouseEvent& e, Pass pass);

    DeclarativeUI::SmartComponent* mMask;
    std::vector<Target> mTargets;
};

} // namespace Ondrel::JuceOndrelLib
