#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "proxy_param": keeps its parameters equal; a change of one is copied to
// every other member that differs. At most one member is host-visible (the
// one the engine uses), the others are internal.
class ProxyParam : public IParamAction {
public:
    ProxyParam(std::vector<uint32_t> paramIds, BaseController* controller);

    static std::unique_ptr<ProxyParam> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                              const ParamNameToId& nameToId, BaseController* controller,
                                              JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }
    uint32_t GetSourceTag() const { return mSourceTag; }

private:
    BaseController* mController;
    std::vector<uint32_t> mParamIds;
    uint32_t mSourceTag = 0xFFFFFFFFu;
};

} // namespace Ondrel::WrapperLib
