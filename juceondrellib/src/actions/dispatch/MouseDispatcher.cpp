/*
 * Forwards mouse events from one component, the mask, to a list of target components found by
 * name. Create looks up the mask, the constructor subscribes to it, and GetDispatcherTargets fills
 * the target list from the child nodes. The mouse callbacks then go through Dispatch, which picks
 * targets by button and hands each to a small lambda. mMask also serves as the liveness flag: it
 * turns null when the mask is deleted.
 */
#include "MouseDispatcher.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kSource = "juceondrellib/src/actions/MouseDispatcher";

SmartComponent* FindComponent(DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

} // namespace

MouseDispatcher* MouseDispatcher::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const std::string maskName = XMLUtils::GetRequiredAttributeString(shared, "mask-name", node);
    SmartComponent* mask = FindComponent(shared, maskName);
    if (mask == nullptr)
        throw Ondrel::CException("Maskcomponent " + maskName + " not found for MouseDispatcher " + name, kSource,
                                 __LINE__);
    // Held by a unique_ptr until the targets are read: if GetDispatcherTargets throws, the
    // destructor takes the half-built dispatcher off the mask's listeners.
    auto dispatcher = std::make_unique<MouseDispatcher>(name, mask);
    dispatcher->GetDispatcherTargets(node, shared);
    return dispatcher.release();
}

MouseDispatcher::MouseDispatcher(const std::string& name, SmartComponent* mask) : mMask(mask)
{
    this->name = name;
    mMask->AddListener(this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMask != nullptr)
        mMask->RemoveListener(this);
}

void MouseDispatcher::GetDispatcherTargets(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    for (rapidxml::xml_node<char>* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        // The size is passed because rapidxml names and values need not be null-terminated.
        const std::string tag(child->name(), child->name_size());
        if (tag != "smartcomponent")
            throw Ondrel::CException("[MOUSE DISPATCHER] Unknown node " + tag, kSource, __LINE__);
        const std::string title = XMLUtils::GetRequiredAttributeString(shared, "title", child);
        SmartComponent* target = FindComponent(shared, title);
        if (target == nullptr)
            throw Ondrel::CException("The MouseDispatcher target component " + title + " has not been found.",
                                     kSource, __LINE__);
        const auto* eventType = child->first_attribute("event_type");
        XMLUtils::ThrowIfAttributeMissing(eventType, kSource, __LINE__, "event_type", "");
        // Only the exact text "right_click" selects popup clicks; other values count as left
        // clicks.
        const bool popup = std::string(eventType->value(), eventType->value_size()) == "right_click";
        mTargets.push_back({target, popup ? kPopupClicks : kLeftClicks});
    }
}

template <class Pass>
void MouseDispatcher::Dispatch(const juce::MouseEvent& e, Pass pass)
{
    if (mMask == nullptr)
        return;
    const auto passTo = [&](int32_t type) {
        for (const Target& target : mTargets)
            if (target.eventType == type && target.component != nullptr)
                pass(*target.component);
    };
    // The two tests are independent, so a Ctrl click with the left button reaches both groups. On
    // a mouse-up JUCE still reports the button just released, so releases are sorted like presses.
    if (ButtonBase::IsPopupClick(e))
        passTo(kPopupClicks);
    if (e.mods.isLeftButtonDown())
        passTo(kLeftClicks);
}

void MouseDispatcher::onSmartComponentClicked(SmartComponent*, const juce::MouseEvent& e)
{
    Dispatch(e, [&e](juce::Component& target) { target.mouseDown(e); });
}

void MouseDispatcher::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent& e)
{
    Dispatch(e, [&e](juce::Component& target) { target.mouseUp(e); });
}

void MouseDispatcher::onSmartComponentMouseDrag(SmartComponent*, const juce::MouseEvent& e)
{
    Dispatch(e, [this, &e](juce::Component& target) {
        // Raising the target would leave it above the mask, so the mask is raised again
        // afterwards. It is tested once more because the target's drag handler may have led to its
        // deletion.
        target.toFront(true);
        target.mouseDrag(e);
        if (mMask != nullptr)
            mMask->toFront(true);
    });
}

void MouseDispatcher::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mMask)
        return;
    // With the pointer null, the destructor does not call RemoveListener on a dead mask.
    mMask = nullptr;
    mTargets.clear();
}

} // namespace Ondrel::JuceOndrelLib
