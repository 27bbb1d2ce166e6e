#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The "abcomparison" action: two complete settings of the instrument side
// by side. The current one follows every change of the covered parameters
// (the host-visible ones up to "LastVSTParam", the internal ones up to
// "LastInternalParam", those of presets and not the bypass); the other one
// is frozen. "SwitchStates" writes the other setting into the parameters and
// swaps the two, "DuplicateState" copies the current one over the other;
// both are undoable. The "ABView" parameter tells which one is shown.
// Message thread only.
class ABComparison : public DeclarativeUI::IViewControlled,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::Signals,
                     public DeclarativeUI::Slots {
public:
    // Bytes kept of a data parameter; larger ones are not covered.
    static constexpr std::size_t kDataBytes = 5120;
    static constexpr const char* kLogCategory = "gui";

    // The action of the node; throws Ondrel::CException without the three titled parameters.
    static ABComparison* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                DeclarativeUI::SShared& shared);

    ABComparison(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 std::vector<uint32_t> ids);
    ~ABComparison() override;

    //---IViewControlled: a covered parameter changed.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // Both settings take the live values.
    void onAllGUILoaded() override;

    void SwitchStates();
    void DuplicateCurrentState();

    uint32_t GetABViewParamId() const { return mABViewParamId; }
    const std::map<uint32_t, float>& GetCurrentValues() const { return mCurrentValues; }
    const std::map<uint32_t, float>& GetOtherValues() const { return mOtherValues; }
    std::size_t GetDataParamCount() const { return mCurrentData.size(); }

private:
    using Buffer = std::unique_ptr<char[]>;

    DeclarativeUI::IParameterController* ControllerOf(uint32_t id) const;
    // The parameter's current data length, at most a buffer.
    std::size_t DataLength(uint32_t id) const;
    void SwitchAndFlipView();

    uint32_t mABViewParamId = 0;
    std::map<uint32_t, float> mCurrentValues;
    std::map<uint32_t, float> mOtherValues;
    std::map<uint32_t, Buffer> mCurrentData;
    std::map<uint32_t, Buffer> mOtherData;
    std::map<uint32_t, Buffer> mCurrentDataCopy;
    bool mSwitching = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mStartSwitchingSignal;
    std::unordered_map<uint32_t, DeclarativeUI::IParameterController*> mControllers;
    // The undo history outlives the GUI: its steps reach this action only while it exists.
    std::shared_ptr<ABComparison*> mSelf;
};

} // namespace Ondrel::JuceOndrelLib
