#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "param_splitter": the item index of a discrete source parameter read as a
// bit word; the first case whose pattern matches writes its target from bit
// fields of the index (or inverts it), and a "merge" target writes its own
// item back into its field of the source.
class ParamSplitter : public IParamAction {
public:
    // Bits mLowBit up to mEndBit − 1.
    struct BitField {
        uint64_t mLowBit = 0;
        uint64_t mEndBit = 0;
    };
    struct BitPattern {
        uint32_t mValueBits = 0; // bits the pattern requires to be 1
        uint32_t mMaskBits = 0;  // bits the pattern fixes
        std::map<char, BitField> mVariables;
    };
    struct Case : BitPattern {
        uint32_t mParamId = 0xFFFFFFFFu; // 0xFFFFFFFF: no parameter of the part, never written
        std::string mValue;              // an expression over "_x_" per variable x, or "INV"
        bool mMerge = false;
    };

    ParamSplitter(uint32_t sourceParamId, std::vector<Case> cases, BaseController* controller);

    static std::unique_ptr<ParamSplitter> Create(const rapidxml::xml_node<char>& node, const ParamNameToId& nameToId,
                                                 BaseController* controller,
                                                 JuceOndrelLib::DeclarativeUI::SShared& shared);
    // "1" and "0" fix a bit, "?" leaves it free, any other character is a
    // variable over adjacent bits; the last character is bit 0.
    static BitPattern ParseBitPattern(const std::string& pattern);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<Case>& GetCases() const { return mCases; }
    uint32_t GetSourceTag() const { return mSourceTag; }

private:
    void Split(const ParamValue& value);
    void Merge(const Case& merged, const ParamValue& value);
    // The target value a case gives for the source index; none when it cannot be evaluated.
    bool TargetValue(const Case& selected, uint32_t index, float& target) const;
    void Write(uint32_t id, float value);

    uint32_t mSourceParamId;
    std::vector<Case> mCases;
    BaseController* mController;
    bool mBusy = false;
    uint32_t mSourceTag;
};

} // namespace Ondrel::WrapperLib
