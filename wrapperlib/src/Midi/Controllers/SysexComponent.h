#pragma once

#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <boost/signals2/connection.hpp>
#include <juce_events/juce_events.h>

#include <functional>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

namespace Ondrel::WrapperLib {

class SysexShared;
struct HardwareEvent;

// One element of a controller screen: a name, a text and a colour to show,
// visibility through its ancestors, rate-limited drawing, hardware events
// handed down the tree and display messages handed up to the browser.
class SysexComponent : public juce::MultiTimer,
                       public JuceOndrelLib::DeclarativeUI::Signals,
                       public JuceOndrelLib::DeclarativeUI::Slots {
public:
    static constexpr int kRefreshTimer = 0;
    static constexpr int kLongPressTimer = 1;
    static constexpr int kRefreshPeriodMs = 66;

    explicit SysexComponent(std::string_view name);
    ~SysexComponent() override;
    SysexComponent(const SysexComponent&) = delete;
    SysexComponent& operator=(const SysexComponent&) = delete;

    void timerCallback(int timerId) override;
    // Called once after the whole screen file was built.
    virtual void OnAllLoaded(SysexShared& shared);
    // The builder has finished this component (its children included).
    virtual void SetLoaded();
    virtual void DisplayImpl();
    virtual bool DisplaysChildren() const;
    // True when the event was consumed.
    virtual bool HandleHardwareEvent(HardwareEvent& event);
    // One display message body, handed on to the parent (dropped without one).
    virtual void SendSysex(std::vector<uint8_t>& message);

    // Draws now, or once at the end of the running refresh period; the
    // subtree too when recursive.
    void Display(bool recursive);
    // Emits the effective visibility down the subtree after mShown changed.
    void UpdateVisibility();
    bool DispatchHardwareEvent(HardwareEvent& event);
    bool IsEffectivelyShown() const;

    // The builder's attachment: the parent takes ownership.
    void AddChild(std::unique_ptr<SysexComponent> child);
    // mShown := shown, and the visibility update when that changed it.
    void SetShown(bool shown);
    // Direct connections to "Shown" and "Hidden", for subclasses reacting to their own visibility.
    boost::signals2::connection ConnectShown(const std::function<void()>& listener);
    boost::signals2::connection ConnectHidden(const std::function<void()>& listener);

    const std::string& GetName() const { return mName; }
    const std::string& GetText() const { return mText; }
    void SetText(const std::string& text);
    const std::optional<uint32_t>& GetColour() const { return mColour; }
    // Empty text clears the colour without drawing; a bad text throws and keeps it.
    void SetColour(const std::string& text);
    void SetColourValue(uint32_t colour);
    void ResetColour() { mColour.reset(); }
    bool IsShown() const { return mShown; }
    bool IsLoaded() const { return mLoaded; }
    SysexComponent* GetParent() const { return mParent; }
    const std::vector<std::unique_ptr<SysexComponent>>& GetChildren() const { return mChildren; }

protected:
    std::string mName;
    std::string mText;
    std::optional<uint32_t> mColour;
    bool mShown = true;
    bool mLoaded = false;
    bool mDisplayRequested = false;
    bool mDisplayChildren = true;
    SysexComponent* mParent = nullptr;
    std::vector<std::unique_ptr<SysexComponent>> mChildren;
    bool mDisplayPending = false;
    bool mDisplayOnRequest = false;

private:
    void RegisterSignalsAndSlots();
    void EmitVisibility(bool shown);

    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>> mVisibilityChanged;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mHiddenSignal;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mShownSignal;
};

} // namespace Ondrel::WrapperLib
