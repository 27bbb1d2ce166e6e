#pragma once

#include "Midi/Controllers/SysexComponent.h"
#include "xml/XmlForward.h"

#include <boost/signals2/connection.hpp>

#include <cstddef>
#include <functional>
#include <optional>

namespace Ondrel::WrapperLib {

// One physical button of a controller: a toggle (or pulse) state driven by
// the button's releases, its signals, a long press, and the text and colour
// it shows while on.
class SysexButton : public SysexComponent {
public:
    static constexpr int kLongPressMs = 500;

    SysexButton(std::string_view name, std::optional<std::size_t> index);
    ~SysexButton() override;

    void timerCallback(int timerId) override;
    bool HandleHardwareEvent(HardwareEvent& event) override;
    // Switches the state; notify emits the toggle signals. An unchanged state does nothing.
    virtual void SetToggleState(bool on, bool notify);
    // "index", "text-active", "color-active", "monostable", "action-on-long-press".
    virtual void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared);
    virtual void OnLongPress();
    // Direct connections to "ToggleOn" and "ToggleOff", for the owner to close.
    boost::signals2::connection ConnectToggleOn(const std::function<void()>& listener);
    boost::signals2::connection ConnectToggleOff(const std::function<void()>& listener);

    const std::optional<std::size_t>& GetIndex() const { return mIndex; }
    bool GetToggleState() const { return mToggleState; }
    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool monostable) { mMonostable = monostable; }
    const std::string& GetTextActive() const { return mTextActive; }
    const std::optional<uint32_t>& GetColorActive() const { return mColorActive; }

protected:
    std::optional<std::size_t> mIndex;
    std::string mTextActive;
    std::optional<uint32_t> mColorActive;
    bool mToggleState = false;
    bool mMonostable = false;
    bool mLongPressFired = false;
    bool mActionOnLongPress = false;

private:
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mToggleOn;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mToggleOff;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>> mToggleStatus;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>> mButtonPressed;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mButtonLongPressed;
};

} // namespace Ondrel::WrapperLib
