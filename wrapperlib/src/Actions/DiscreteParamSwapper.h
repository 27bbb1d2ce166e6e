#pragma once

#include "Actions/IParamAction.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// "discrete_param_swapper": the item of a discrete selector chooses which of
// its internal proxy parameters (one per item) mirrors a target parameter,
// both ways; the other proxies are left alone.
class DiscreteParamSwapper : public IParamAction {
public:
    struct Ids {
        uint32_t mSelector;
        uint32_t mTarget;
        std::vector<uint32_t> mProxies; // one per selector item, in document order
    };

    // Throws when a proxy is host-visible (tag names the action in the message);
    // the proxies before it are registered by then.
    DiscreteParamSwapper(Ids ids, const std::string& tag, BaseController* controller);

    static std::unique_ptr<DiscreteParamSwapper> Create(const rapidxml::xml_node<char>& node, const std::string& tag,
                                                        const ParamNameToId& nameToId, BaseController* controller,
                                                        JuceOndrelLib::DeclarativeUI::SShared& shared);

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    uint32_t GetCurrentIndex() const { return mCurrentIndex; }
    uint32_t GetSourceTag() const { return mSourceTag; }

private:
    void Write(uint32_t id, const ParamValue& value);

    uint32_t mCurrentIndex = 0;
    Ids mIds;
    BaseController* mController;
    uint32_t mSourceTag;
};

} // namespace Ondrel::WrapperLib
