#pragma once

#include "Midi/Controllers/Clavero3/CV3SysexButton.h"
#include "Params/IMidiControllerParamListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

namespace Ondrel::WrapperLib {

class BaseController;

// A keyboard button bound to one parameter: its second line shows the value
// text, its toggle can mirror a two-state parameter, and while it is on the
// encoder nudges the parameter and its click asks for a reset.
class CV3SysexButtonControlled : public CV3SysexButton, public IMidiControllerParamListener {
public:
    // Throws for the id 0xFFFFFFFF and for an id the controller does not know.
    CV3SysexButtonControlled(std::string_view name, uint32_t paramId, BaseController& controller);
    ~CV3SysexButtonControlled() override;

    // The tag's creator: "param" names the parameter of part 0.
    static std::unique_ptr<CV3SysexButtonControlled> Create(const rapidxml::xml_node<char>& node, const std::string& name,
                                                            SysexShared& shared);

    void OnAllLoaded(SysexShared& shared) override;
    bool HandleHardwareEvent(HardwareEvent& event) override;
    void SetToggleState(bool on, bool notify) override;
    // After the button's own: "unit", "param-control-state".
    void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared) override;
    void OnLongPress() override;
    std::string GetLineText(bool firstLine) const override;
    void OnParamChanged(uint32_t id, const ParamValue& value) override;

    uint32_t GetParamId() const { return mParamId; }
    const std::string& GetValueText() const { return mValueText; }

private:
    std::string CurrentValueText(const ParamValue& value) const;
    void SetParam(float normalized);
    void SendValueAndIndex();
    void OnShown();

    BaseController& mController;
    std::string mValueText;
    uint32_t mParamId;
    bool mShowUnit = false;
    bool mParamControlState = false;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void(const std::string&, int)>> mSendParamValueAndIndex;
    std::unique_ptr<JuceOndrelLib::DeclarativeUI::NamedSignal<void()>> mResetControl;
};

} // namespace Ondrel::WrapperLib
