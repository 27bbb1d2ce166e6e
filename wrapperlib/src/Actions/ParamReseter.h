#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

struct ParameterDescriptor;

// "param_reseter": choosing an item of a discrete master parameter resets the
// parameters declared for that item ("child"), then those of every change
// ("all"), to normalised values or byte blocks, with the tag of the change.
class ParamReseter : public IParamAction {
public:
    struct Resets {
        std::vector<std::pair<uint32_t, float>> mFloatResets;               // normalised, in document order
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mDataResets; // in document order
    };
    struct ChildResets : Resets {
        std::string mName; // the master's item
    };
    struct Settings {
        uint32_t mMasterId;
        uint32_t mBypassParamId; // 0xFFFFFFFF: none
        bool mBypassOnUndoRedo;
    };

    ParamReseter(const Settings& settings, std::vector<ChildResets> children, Resets all,
                 BaseController* controller);

    static std::unique_ptr<ParamReseter> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                const ParamNameToId& nameToId, BaseController* controller,
                                                JuceOndrelLib::DeclarativeUI::SShared& shared);
    // The normalised reset value a "param" node gives a float parameter.
    static float ReadDefaultValue(const ParameterDescriptor& descriptor, const rapidxml::xml_node<char>& param,
                                  const JuceOndrelLib::DeclarativeUI::SShared& shared);
    // The reset block a "param" node gives a data parameter.
    static std::vector<uint8_t> ReadDataResetValue(const ParameterDescriptor& descriptor,
                                                   const rapidxml::xml_node<char>& param);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<ChildResets>& GetChildren() const { return mChildren; }
    const Resets& GetAllResets() const { return mAll; }

private:
    // Whether a change with this tag is the user's choice of an item.
    bool IsActedUpon(uint32_t source) const;
    void Write(const Resets& resets, uint32_t source);

    Resets mAll;
    uint32_t mMasterId;
    float mLastMasterValue = -1.0f;
    std::vector<ChildResets> mChildren;
    bool mBypassOnUndoRedo;
    BaseController* mController;
    uint32_t mBypassParamId;
    bool mBypassed = false;
};

} // namespace Ondrel::WrapperLib
