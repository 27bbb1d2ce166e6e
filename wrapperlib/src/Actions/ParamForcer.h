#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "param_forcer": pins its parameters to one normalised value; whatever moves
// one of them, it is written back. Its own writes carry its own tag.
class ParamForcer : public IParamAction {
public:
    ParamForcer(float value, std::vector<uint32_t> paramIds, BaseController* controller);

    static std::unique_ptr<ParamForcer> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                               const ParamNameToId& nameToId, BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);

    // The ids of the node's "multiple_params" children ("param", constants
    // substituted), in document order; an unknown name throws.
    static std::vector<uint32_t> ReadParamList(const rapidxml::xml_node<char>& node, const ParamNameToId& nameToId,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    float GetValue() const { return mValue; }
    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }
    uint32_t GetSourceTag() const { return mSourceTag; }

private:
    float mValue;
    std::vector<uint32_t> mParamIds;
    BaseController* mController;
    uint32_t mSourceTag;
};

} // namespace Ondrel::WrapperLib
