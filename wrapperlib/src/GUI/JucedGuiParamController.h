#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"
#include "Params/GuiParamController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class MidiAssignable;
}
namespace Ondrel::MappingTools {
class PotardMappingVariant;
}

namespace Ondrel::WrapperLib {

class BaseController;
class ParamInterface;
struct ParameterDescriptor;

// Binds one widget to one parameter. Gestures go to the controller under this
// binding's own source tag, so the widget is not echoed its own changes; the
// parameter's other changes come back to the widget on the message thread,
// and the reserved parameters of MIDI learn and macro assignment drive the
// widget's overlay. Message thread only.
//
// The overlay rules for mapped destinations with items and for the
// parameter-transfer view never match: no destination has items and this
// product has no such view.
class JucedGuiParamController : public GuiParamController, public JuceOndrelLib::DeclarativeUI::IParameterController {
public:
    using IViewControlled = JuceOndrelLib::DeclarativeUI::IViewControlled;
    using SmartComponent = JuceOndrelLib::DeclarativeUI::SmartComponent;

    JucedGuiParamController(BaseController* controller, uint32_t paramId, SmartComponent* editContext,
                            IViewControlled* view, const ParameterDescriptor* descriptor);
    ~JucedGuiParamController() override;
    // A new controller of id with the id's descriptor, owned by the caller.
    static JucedGuiParamController* Create(BaseController* controller, uint32_t paramId, SmartComponent* editContext,
                                           IViewControlled* view);

    //---GuiParamController
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    void NotifyParamChanged(const ParamValue& value) override;
    void SetDisplayedValue(const ParamValue& value) override;

    //---IParameterController
    float GetValue() const override;
    float GetDefaultValue() const override;
    std::vector<std::string> GetItemList() const override { return GetItemNames(); }
    int GetItemCount() const override;
    int GetItemIndex() const override;
    const std::string& GetDescriptorName() const override;
    std::string GetName() const override;
    std::string GetDisplayName() const override;
    std::string GetValueText() const override;
    const std::string& GetDescription() const override;
    std::size_t GetDataSize() const override;
    bool SelectForMidiLearn(bool remove, bool toggleLearn) override;
    void SetData(const void* data, int32_t size, bool notify) override;
    void SetValue(bool notify, float value) override;
    bool BeginEdit() override;
    bool EndEdit() override;
    bool IsResetable() const override;
    std::string GetUnit() const override;
    std::string GetLabel() const override;
    void AttachMidiAssignable(JuceOndrelLib::MidiAssignable* assignable) override { mMidiAssignable = assignable; }

    // The value's bytes: heap or inline data, or the float's 4 bytes.
    std::pair<const void*, int32_t> GetData() const override;
    // The bytes as text, up to the first zero byte.
    std::string GetValueAsString() const override;
    bool HasName() const;
    bool IsDiscrete() const override;
    // A discrete parameter's item index, else the value through the knob mapping.
    float GetMappedValue() const;
    const std::vector<std::string>& GetItemNames() const;
    const MappingTools::PotardMappingVariant& GetMapping() const override;
    std::string GetMidiPrefixName() const;
    int32_t GetProcessorBinding() const;
    bool IsMidiAssignable() const override;
    bool IsMappable() const;
    bool IsMacroAssignable() const;
    bool IsParamTransferTarget() const;
    // The overlay's mapping capabilities: a mappable parameter, a macro
    // assignment source or target, a parameter-transfer target.
    bool IsMappingCapableA() const override { return IsMappable(); }
    bool IsMappingCapableB() const override { return IsMacroAssignable(); }
    bool IsSecondMappingCapable() const override { return IsParamTransferTarget(); }
    bool SetsPresetModified() const;
    bool IsBypass() const override;
    bool IsDataParam() const override;
    bool IsAudioSamplePath() const;
    bool IsPresetRelevant() const override { return SetsPresetModified(); }
    bool IsSamplePath() const override { return IsAudioSamplePath(); }
    bool IsAudioSampleObject() const;
    bool IsSelectedForMidiLearn() const;
    void ClearMidiLearnSelection();
    bool IsControllerBusy() const override;

    // What a "MacroAssignedParamIdChanged" record means for the widget of boundId:
    // marked, cleared or untouched (nullopt). A record shorter than 8 bytes is
    // reported and ignored.
    static std::optional<bool> MacroAssignedState(uint32_t notifyingId, const ParamValue& value, uint32_t boundId);

    // Points the binding at another parameter (the builder moves the registration).
    void Rebind(uint32_t paramId, const ParameterDescriptor* descriptor);
    uint32_t GetBoundParamId() const override { return mBoundId; }
    // The engine's index of the bound parameter: what the message manager asks the engine about.
    uint32_t GetDescriptionNumber() const override;
    IViewControlled* GetView() const { return mView; }

private:
    ParamInterface* Parameter() const;
    // The id of a reserved parameter of part 0, or kInvalid when the instrument has none.
    uint32_t InternalId(int index) const;
    uint32_t CommonId(int index) const;
    void AttachReserved(uint32_t id);
    bool HandleOverlay(uint32_t id, const ParamValue& value);
    void OnAssignmentChanged(uint32_t id, const ParamValue& value);
    void OnMacroAssigned(uint32_t id, const ParamValue& value);
    void OnSelectionChanged(uint32_t id);
    void RelayMacroValue(uint32_t id, const ParamValue& value);
    // Whether the binding shows the controller's descriptor, so the instance's own
    // mapping and units (which the controller keeps) apply to it.
    bool OwnMetadataApplies() const;

    BaseController* mController;
    uint32_t mBoundId;
    SmartComponent* mEditContext;
    JuceOndrelLib::MidiAssignable* mMidiAssignable = nullptr;
    IViewControlled* mView;
    const ParameterDescriptor* mDescriptor;
    // The reserved parameters construction attached to: exactly these are left again.
    std::vector<uint32_t> mReservedAttached;
};

} // namespace Ondrel::WrapperLib
