/*
 * Copies a change of one parameter onto the rest of its group through the controller. The
 * constructor subscribes to the members one by one and then takes a source tag; the notification
 * writes under that tag and returns early for changes that carry it.
 */
#include "Actions/ProxyParam.h"

#include "Actions/ParamForcer.h"

#include "log/CException.h"
#include "Params/ParamIds.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

ProxyParam::ProxyParam(std::vector<uint32_t> paramIds, BaseController* controller)
    : mController(controller), mParamIds(std::move(paramIds))
{
    bool hostVisibleSeen = false;
    for (const uint32_t id : mParamIds) {
        if (!ParamIds::IsInternal(id)) {
            // A throw here unregisters the members registered so far (the listener base's destructor).
            if (hostVisibleSeen)
                throw CException("ParamForcer: Only one param should be vst(usualy the param used by engine) , "
                                 "others should be internal ",
                                 __FILE__, __LINE__);
            hostVisibleSeen = true;
        }
        mController->GetParamInterface(id, this);
    }
    mSourceTag = static_cast<uint32_t>(mController->TakeSourceTag());
}

std::unique_ptr<ProxyParam> ProxyParam::Create(const rapidxml::xml_node<char>& node, const std::string& /*tag*/,
                                               const ParamNameToId& nameToId, BaseController* controller,
                                               JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    return std::make_unique<ProxyParam>(ParamForcer::ReadParamList(node, nameToId, shared), controller);
}

void ProxyParam::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // The echo of a copy made below: with members A and B, a change of A writes B under
    // mSourceTag, and B's own notification ends here instead of starting another round.
    if (source == mSourceTag)
        return;
    const float wanted = value.GetFloat(); // a data value logs and counts as 0
    for (const uint32_t member : mParamIds) {
        if (member == id)
            continue;
        const float current = mController->GetParamNormalizedValue(member);
        // A not-a-number on either side compares as equal.
        if (current < wanted || current > wanted) {
            // A fresh copy per member, so that whatever the call does to its argument can't reach
            // the next member.
            ParamValue copy = value;
            mController->SetParamValue(static_cast<int32_t>(mSourceTag), member, copy);
        }
    }
}

} // namespace Ondrel::WrapperLib
