#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "mouse_dispatcher": passes the presses, drags and releases that land on a
// mask on to the components under it, each taking the popup clicks (right
// button or Ctrl, as the buttons count them) or the left-button ones. The
// event is passed unchanged (coordinates relative to the mask). Message thread only.
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener {
public:
    enum EventType : int32_t { kPopupClicks = 0, kLeftClicks = 1 };

    struct Target {
        juce::Component::SafePointer<juce::Component> component;
        int32_t eventType = kLeftClicks;
    };

    // Owned by the caller; throws Ondrel::CException for what the node gets wrong.
    static MouseDispatcher* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    MouseDispatcher(const std::string& name, DeclarativeUI::SmartComponent* mask);
    ~MouseDispatcher() override;
    MouseDispatcher(const MouseDispatcher&) = delete;
    MouseDispatcher& operator=(const MouseDispatcher&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    // The mask goes: nothing is passed on any more.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<Target>& GetTargets() const { return mTargets; }
    DeclarativeUI::SmartComponent* GetMask() const { return mMask; }

private:
    void GetDispatcherTargets(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // Popup targets first (on a popup click), then left ones (with the left button).
    template <class Pass>
    void Dispatch(const juce::MouseEvent& e, const Pass& pass);

    DeclarativeUI::SmartComponent* mMask;
    std::vector<Target> mTargets;
};

} // namespace Ondrel::JuceOndrelLib
