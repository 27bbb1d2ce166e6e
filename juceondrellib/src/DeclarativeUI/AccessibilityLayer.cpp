/*
 * Keeps a tree of layers that flattens into one Tab order, and steps through that order from the
 * component last reported as focused. The order is rebuilt on every query, so later additions
 * count at once. Layers hold plain pointers and own neither components nor child layers.
 */
#include "DeclarativeUI/AccessibilityLayer.h"

#include "DeclarativeUI/SmartComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

AccessibilityLayer::AccessibilityLayer(AccessibilityLayersManager* manager, std::string name)
    : mManager(manager), mName(std::move(name))
{
}

void AccessibilityLayer::AddComponent(SmartComponent& component)
{
    mComponents.push_back(&component);
    component.mAccessibilityLayer = this;
}

void AccessibilityLayer::AddChildLayer(AccessibilityLayer& child)
{
    child.mParent = this;
    mChildren.push_back(&child);
}

void AccessibilityLayer::AppendNavigationOrder(std::vector<SmartComponent*>& order) const
{
    // Own components come before those of the children, whenever they were added: a layer with a
    // and b and a child with c gives a, b, c.
    order.insert(order.end(), mComponents.begin(), mComponents.end());
    for (const AccessibilityLayer* child : mChildren)
        child->AppendNavigationOrder(order);
}

std::vector<SmartComponent*> AccessibilityLayer::GetNavigationOrder() const
{
    std::vector<SmartComponent*> order;
    AppendNavigationOrder(order);
    return order;
}

SmartComponent* AccessibilityLayer::GetNextComponent(bool forward)
{
    const std::vector<SmartComponent*> order = GetNavigationOrder();
    if (order.empty())
        return nullptr;
    const auto current = std::find(order.begin(), order.end(), mCurrent);
    // Also taken when the current component isn't in this layer's tree.
    if (current == order.end())
        return forward ? order.front() : order.back();
    // With a, b, c and b current, forward gives c and backward gives a; mCurrent itself moves only
    // when focus is reported.
    if (forward)
        return current + 1 == order.end() ? nullptr : *(current + 1);
    return current == order.begin() ? nullptr : *(current - 1);
}

void AccessibilityLayer::onSmartComponentFocusGained(SmartComponent* component)
{
    mCurrent = component;
}

SmartComponent* AccessibilityLayer::FindEdgeComponent(bool forward) const
{
    const std::vector<SmartComponent*> order = GetNavigationOrder();
    if (order.empty())
        return nullptr;
    return forward ? order.front() : order.back();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
