#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"

#include <cstdint>

namespace Ondrel::JuceOndrelLib {

struct BasicParamDescription;

// The controller of every parameter-bound widget of a tool GUI: it answers
// from BasicParametersDescriptors and never reaches the plug-in. Writes land
// only on ids with a table entry, so a widget bound to any other id stays at
// the default description.
class BasicParameterController : public DeclarativeUI::IParameterController {
public:
    BasicParameterController(uint32_t paramId, DeclarativeUI::IViewControlled* owner);
    ~BasicParameterController() override;
    BasicParameterController(const BasicParameterController&) = delete;
    BasicParameterController& operator=(const BasicParameterController&) = delete;

    float GetValue() const override;
    float GetDefaultValue() const override;
    std::vector<std::string> GetItemList() const override;
    int GetItemCount() const override;
    int GetItemIndex() const override { return GetValueIndex(); }
    const std::string& GetDescriptorName() const override;
    std::string GetName() const override;
    std::string GetValueText() const override;
    const std::string& GetDescription() const override;
    std::size_t GetDataSize() const override;
    std::pair<const void*, int32_t> GetData() const override;
    bool IsDataParam() const override;
    std::string GetValueAsString() const override;
    uint32_t GetDescriptionNumber() const override;
    bool SelectForMidiLearn(bool /*unselect*/, bool /*second*/) override { return false; }
    void SetData(const void* data, int32_t size, bool notify) override;
    void SetValue(bool notify, float value) override;
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    std::string GetUnit() const override;
    bool IsDiscrete() const override;
    const MappingTools::PotardMappingVariant& GetMapping() const override;
    uint32_t GetBoundParamId() const override { return mParamId; }
    bool IsMidiAssignable() const override { return true; }

    // The item under the value: value x items truncated, kept inside the list; 0 without items.
    int GetValueIndex() const;
    // The index for a discrete parameter, else the value through the mapping.
    float GetPlainValue() const;
    bool HasName() const;
    // Moves the binding's registration from the old id's entry to the new one's.
    void SetParamId(uint32_t paramId);

private:
    const BasicParamDescription& Description() const;
    void Register();
    void Unregister();
    // Tells every registered binding of the entry that the parameter changed.
    void NotifyListeners(const BasicParamDescription& entry) const;

    uint32_t mParamId;
    DeclarativeUI::IViewControlled* mOwner;
};

} // namespace Ondrel::JuceOndrelLib
