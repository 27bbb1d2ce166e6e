/*
 * Mirrors a target parameter to and from one proxy, the one a selector picks. Create resolves the
 * names and checks the counts, then the constructor takes a source tag and registers for the
 * selector, the target and the proxies. From then on changes arrive in ParamChangedNotification,
 * which copies the value to the other side through Write. mCurrentIndex, moved by selector
 * changes, decides which proxy takes part. The tag put on those writes breaks the loop that two
 * parameters mirroring each other would otherwise form.
 */
#include "Actions/DiscreteParamSwapper.h"

#include "Actions/SelectedItemIndex.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {
namespace {

constexpr char kContext[] = "[DISCRETE PARAM SWAPPER] ";

} // namespace

DiscreteParamSwapper::DiscreteParamSwapper(Ids ids, const std::string& tag, BaseController* controller)
    : mIds(std::move(ids)), mController(controller),
      mSourceTag(static_cast<uint32_t>(controller->TakeSourceTag()))
{
    mController->GetParamInterface(mIds.mSelector, this);
    mController->GetParamInterface(mIds.mTarget, this);
    for (const uint32_t proxy : mIds.mProxies) {
        // A throw here unregisters the proxies registered so far (the listener base's destructor).
        if (!ParamIds::IsInternal(proxy))
            throw CException("ParamForcer (" + tag +
                                 ") : Only one param should be vst (usualy the param used by engine), others "
                                 "should be internal",
                             __FILE__, __LINE__);
        mController->GetParamInterface(proxy, this);
    }
}

std::unique_ptr<DiscreteParamSwapper> DiscreteParamSwapper::Create(const rapidxml::xml_node<char>& node,
                                                                   const std::string& tag,
                                                                   const ParamNameToId& nameToId,
                                                                   BaseController* controller,
                                                                   JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    Ids ids{};
    const std::string selector = XMLUtils::GetRequiredAttributeString(shared, "selector_param", &node);
    ids.mSelector = nameToId(selector);
    if (ids.mSelector == ParamIds::kInvalid)
        throw CException(kContext + std::string("Selector: Unknown Param ID: ") + selector, __FILE__, __LINE__);
    ids.mTarget = nameToId(XMLUtils::GetRequiredAttributeString(shared, "target_param", &node));
    if (ids.mTarget == ParamIds::kInvalid)
        throw CException(kContext + std::string("Target: Unknown Param ID: "), __FILE__, __LINE__);
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(&node), shared, "proxy_param",
        [&](rapidxml::xml_node<char>* child) {
            const uint32_t proxy = nameToId(XMLUtils::GetRequiredAttributeString(shared, "title", child));
            if (proxy == ParamIds::kInvalid)
                throw CException(kContext + std::string(" One of the Proxy Params ID undefined"), __FILE__,
                                 __LINE__);
            // The position decides the pairing: the second proxy_param serves selector item 1.
            ids.mProxies.push_back(proxy);
        },
        0);
    // A selector without an item list counts as 0 items, so it accepts no proxy_param; with
    // mProxies empty, ParamChangedNotification then returns at once.
    const ItemList* items = controller->GetParamDescriptor(ids.mSelector).mItemList;
    const size_t itemCount = items != nullptr ? items->mItemNames.size() : 0;
    // Equal counts let an item's index be used on mProxies directly: 3 items need 3 proxies, while
    // 2 or 4 throw.
    if (ids.mProxies.size() != itemCount)
        throw CException(kContext + std::string("You should specify as much proxy_param (") +
                             std::to_string(ids.mProxies.size()) + ") as items number in selector_param (" +
                             std::to_string(itemCount) + ")",
                         __FILE__, __LINE__);
    return std::make_unique<DiscreteParamSwapper>(std::move(ids), shared.ReplaceConstants(tag), controller);
}

void DiscreteParamSwapper::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // The swapper's own writes come back here.
    if (source == mSourceTag || mIds.mProxies.empty())
        return;
    // Read before the selector branch moves mCurrentIndex, and used by the two mirroring branches.
    // A change of a proxy that is not selected matches no branch and is dropped.
    const uint32_t selected = mIds.mProxies[mCurrentIndex];
    if (id == mIds.mSelector) {
        // The index moves first, then the newly selected proxy takes the target's present value;
        // the target itself is not written. With the target at 0.7, going from item 0 to item 2
        // writes 0.7 to the third proxy, replacing what it held, and the first proxy keeps its
        // value.
        mCurrentIndex = static_cast<uint32_t>(SelectedItemIndex(value.GetFloat(), mIds.mProxies.size()));
        Write(mIds.mProxies[mCurrentIndex],
              ParamValue::FromFloat(mController->GetParamNormalizedValue(mIds.mTarget)));
    } else if (id == mIds.mTarget) {
        Write(selected, value);
    } else if (id == selected) {
        Write(mIds.mTarget, value);
    }
}

void DiscreteParamSwapper::Write(uint32_t id, const ParamValue& value)
{
    // The value is const here, so a local copy is handed to the setter. The tag passed with it is
    // the one ParamChangedNotification compares against.
    ParamValue copy = value;
    mController->SetParamValue(static_cast<int32_t>(mSourceTag), id, copy);
}

} // namespace Ondrel::WrapperLib
