#pragma once

#include "Params/ParamValue.h"
#include "Undo/UndoableChange.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class IUndoParamTarget;

// A change of one parameter value. Later changes of the same parameter in a
// transaction fold into it; it vanishes when it brings the value back.
class ParameterUndoableChange : public UndoableChange {
public:
    // The name is built at once from the target's texts.
    ParameterUndoableChange(uint32_t paramId, ParamValue oldValue, ParamValue newValue, IUndoParamTarget& target);

    bool Redo() override;
    bool Undo() override;
    bool MergeWith(const UndoableChange& newer) override;
    bool IsNoOp() const override;

    uint32_t GetParamId() const { return mParamId; }
    const ParamValue& GetOldValue() const { return mOldValue; }
    const ParamValue& GetNewValue() const { return mNewValue; }

private:
    static constexpr uint32_t kInternalIdBit = 0x80000000u;

    void BuildName();
    std::string ValueText(const ParamValue& value, const std::string& units) const;

    uint32_t mParamId;
    ParamValue mOldValue;
    ParamValue mNewValue;
    IUndoParamTarget& mTarget;
};

} // namespace Ondrel::WrapperLib
