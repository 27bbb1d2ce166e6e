#pragma once

#include "Actions/IParamAction.h"
#include "mapping/PotardMappingVariant.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "param_info_modifier": the item chosen in a discrete source parameter gives
// a destination parameter its name, knob mapping, unit and default (one
// "child" per item), and may reset the destination to that default.
class ParamInfoModifier : public IParamAction {
public:
    struct ParamInfo {
        std::string mName; // empty: the destination's descriptor name
        bool mResetOnChange = false;
        std::optional<float> mDefaultValue; // normalised
        std::optional<MappingTools::PotardMappingVariant> mMapping;
        std::optional<std::string> mUnit;
    };

    ParamInfoModifier(uint32_t sourceId, uint32_t destinationId, std::vector<ParamInfo> infos,
                      BaseController* controller);

    static std::unique_ptr<ParamInfoModifier> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                     const ParamNameToId& nameToId, BaseController* controller,
                                                     JuceOndrelLib::DeclarativeUI::SShared& shared);

    // Any change of the source, whoever made it, applies the child of its item.
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<ParamInfo>& GetInfos() const { return mInfos; }

private:
    // The child a source value selects; none (logged once per index) past the children.
    const ParamInfo* SelectInfo(const ParamValue& value);

    std::vector<ParamInfo> mInfos;
    BaseController* mController;
    std::vector<uint32_t> mParamIds; // the source, then the destination
    std::set<long long> mReportedIndexes;
};

} // namespace Ondrel::WrapperLib
