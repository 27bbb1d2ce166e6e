/*
 * Forwards mouse events from one mask component to a list of targets read from XML. Create finds
 * the mask by title, attaches the dispatcher to it as a listener, then fills the list from the
 * child nodes, so mask and targets must already be in the shared component map. The three mouse
 * callbacks share one filter that picks targets by the kind of click. When the mask is deleted,
 * its pointer and the list are cleared together, and later events reach nobody.
 */
#include "actions/MouseDispatcher.h"

#include "CException.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/ButtonBase.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

DeclarativeUI::SmartComponent* FindComponent(DeclarativeUI::SShared& shared, const std::string& title)
{
    const auto found = shared.mComponents.find(title);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

} // namespace

MouseDispatcher* MouseDispatcher::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const std::string maskName = XMLUtils::GetRequiredAttributeString(shared, "mask-name", node);
    DeclarativeUI::SmartComponent* mask = FindComponent(shared, maskName);
    if (mask == nullptr)
        throw Ondrel::CException("Maskcomponent " + maskName + " not found for MouseDispatcher " + name, __FILE__,
                                 __LINE__);
    // The unique_ptr owns the dispatcher while its targets are read, so an exception from a bad
    // child node frees it; ownership passes to the caller only once the list is complete.
    auto dispatcher = std::make_unique<MouseDispatcher>(name, mask);
    dispatcher->GetDispatcherTargets(node, shared);
    return dispatcher.release();
}

MouseDispatcher::MouseDispatcher(const std::string& dispatcherName, DeclarativeUI::SmartComponent* mask)
    : mMask(mask)
{
    name = dispatcherName;
    if (mMask != nullptr)
        mMask->AddListener(this);
}

// The listener base unregisters from the mask while it lives.
MouseDispatcher::~MouseDispatcher() = default;

void MouseDispatcher::GetDispatcherTargets(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        // Text and comment nodes between the children are skipped, while an element with another
        // tag throws.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        if (tag != "smartcomponent")
            throw Ondrel::CException("[MOUSE DISPATCHER] Unknown node " + tag, __FILE__, __LINE__);
        const std::string title = XMLUtils::GetRequiredAttributeString(shared, "title", child);
        DeclarativeUI::SmartComponent* target = FindComponent(shared, title);
        if (target == nullptr)
            throw Ondrel::CException("The MouseDispatcher target component " + title + " has not been found.",
                                     __FILE__, __LINE__);
        const std::string eventType = XMLUtils::GetRequiredAttributeString(shared, "event_type", child);
        // Only the exact text "right_click" selects popup clicks; any other value means left
        // clicks.
        mTargets.push_back({target, eventType == "right_click" ? kPopupClicks : kLeftClicks});
    }
}

template <class Pass>
void MouseDispatcher::Dispatch(const juce::MouseEvent& e, const Pass& pass)
{
    // The two tests are independent, so a Ctrl click with the left button that counts as a popup
    // click reaches both groups. A target deleted since loading reads as null through its
    // SafePointer and is skipped.
    if (ButtonBase::IsPopupClick(e))
        for (const Target& target : mTargets)
            if (target.eventType == kPopupClicks && target.component != nullptr)
                pass(*target.component);
    if (e.mods.isLeftButtonDown())
        for (const Target& target : mTargets)
            if (target.eventType == kLeftClicks && target.component != nullptr)
                pass(*target.component);
}

void MouseDispatcher::onSmartComponentClicked(DeclarativeUI::SmartComponent* /*component*/, const juce::MouseEvent& e)
{
    Dispatch(e, [&e](juce::Component& target) { target.mouseDown(e); });
}

void MouseDispatcher::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* /*component*/, const juce::MouseEvent& e)
{
    Dispatch(e, [&e](juce::Component& target) { target.mouseUp(e); });
}

void MouseDispatcher::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* /*component*/, const juce::MouseEvent& e)
{
    Dispatch(e, [this, &e](juce::Component& target) {
        // Raising the target can put it above the mask, so the mask is raised again last and stays
        // on top for the next press.
        target.toFront(true);
        target.mouseDrag(e);
        if (mMask != nullptr)
            mMask->toFront(true);
    });
}

void MouseDispatcher::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component != mMask)
        return;
    mMask = nullptr;
    mTargets.clear();
}

} // namespace Ondrel::JuceOndrelLib
