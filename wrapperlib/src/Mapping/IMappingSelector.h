#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// What the mapping manager needs of a widget that shows a mappable parameter's
// mapping: the manager keeps its label, flag and overlay in step with the mappings.
class IMappingSelector {
public:
    virtual ~IMappingSelector() = default;

    // The mapping index the widget shows; -1 for the parameter itself.
    virtual int32_t GetMappingIndex() const = 0;
    // The label is shown after the slot prefixes of the mapping chain.
    virtual bool ShowsPrefix() const = 0;
    virtual bool HasMapping() const = 0;
    virtual void SetHasMapping(bool mapped) = 0;
    // Sets the shown text without telling the widget's listeners.
    virtual void SetTextWithoutNotification(const std::string& text) = 0;
    virtual void RepaintWholeArea() = 0;
    virtual void EmitMappingOverlay(bool on) = 0;
    virtual void EmitMacroHasDestinations(bool hasDestinations) = 0;
    // "SetNbDiscretizationSteps" and "SetBipolar".
    virtual void EmitNbDiscretizationSteps(int steps) = 0;
    virtual void EmitBipolar(int bipolar) = 0;
    // After a slot load: a widget that took clicks when the GUI was built takes them
    // again and says so ("EnableClick" 1); the others stay as they are.
    virtual void EnableClickAfterLoad() = 0;
};

} // namespace Ondrel::WrapperLib
