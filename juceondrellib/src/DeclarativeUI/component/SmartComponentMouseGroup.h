#pragma once

#include "MouseEnterGroup.h"
#include "SmartComponent.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
class NamedSignal;

// A component that is its own mouse group: the mouse entering or leaving it,
// children included, raises "MouseEnterVoid" / "MouseExitVoid" and
// "MouseIsOverGroup" 1 / 0, unless "DisableMouseEvents" turned them off.
class SmartComponentMouseGroup : public SmartComponent, public MouseEnterGroup {
public:
    explicit SmartComponentMouseGroup(const std::string& name);
    ~SmartComponentMouseGroup() override;

    void InitAfterAllGUILoaded(SShared& shared) override;
    void OnGroupEnter(const juce::MouseEvent& lastEvent) override;
    void OnGroupExit(const juce::MouseEvent& lastEvent) override;

    bool AreMouseEventsEnabled() const { return mEnabled; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    bool mEnabled = true;
    // Destroyed in reverse: "MouseIsOverGroup", "MouseExitVoid", "MouseEnterVoid".
    std::unique_ptr<NamedSignal<void()>> mMouseEnter;
    std::unique_ptr<NamedSignal<void()>> mMouseExit;
    std::unique_ptr<NamedSignal<void(int)>> mMouseIsOverGroup;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
