#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "customablepresetparam": each item of a discrete preset parameter but the
// last writes one row of values to the listed parameters; the last item is
// the user's own setting, recorded from their edits, which select it.
class CustomablePresetParam : public IParamAction {
public:
    struct Description {
        uint32_t mPresetParamId;
        std::vector<uint32_t> mParamIds;
        uint32_t mLockParamId; // 0xFFFFFFFF: none
        std::vector<std::vector<float>> mPresets; // one value per listed parameter
        bool mNoRecall;
        bool mClearRecallValues;
    };

    // Throws when the preset parameter is not discrete or has fewer rows than items but one.
    CustomablePresetParam(Description description, BaseController* controller);

    static std::unique_ptr<CustomablePresetParam> Create(const rapidxml::xml_node<char>& node,
                                                         const std::string& tag, const ParamNameToId& nameToId,
                                                         BaseController* controller,
                                                         JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<float>& GetRecallValues() const { return mRecallValues; }
    const std::vector<std::vector<float>>& GetPresets() const { return mDescription.mPresets; }

private:
    size_t ItemIndex();
    void RecordValues();
    void WriteValues(const std::vector<float>& values, uint32_t source);

    Description mDescription;
    BaseController* mController;
    size_t mItemCount = 1;
    std::vector<float> mRecallValues;
    bool mLocked = false;
    bool mApplying = false;
};

} // namespace Ondrel::WrapperLib
