/*
 * Decides which component Tab reaches next in a tree of layers, each with an ordered list of
 * components and of child layers. GetNextComponent repeats Step, which either finds a component or
 * names the layer to go on from. The position lives in mCurrentComponent, mCurrentChild and two
 * entry flags, and onSmartComponentFocusGained must be told of focus changes to keep it right.
 * Layers hold plain pointers to components, so they listen for deletion to drop them.
 */
#include "AccessibilityLayer.h"

#include "log/CException.h"
#include "AccessibilityLayersManager.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// The manager refuses nesting loops; this only bounds a tree linked by hand.
constexpr int kMaxWalkSteps = 1 << 16;

} // namespace

AccessibilityLayer::AccessibilityLayer(AccessibilityLayersManager* manager, const std::string& layerName,
                                       const LayerDescription& description)
    : mManager(manager), mKeepFocus(description.keepFocus), mPosition(description.position),
      mParentName(description.parentName), mComponentTitles(description.componentTitles)
{
    name = layerName;
}

AccessibilityLayer::~AccessibilityLayer()
{
    for (SmartComponent* component : mComponents) {
        // A component no longer in watchedComponents is skipped before its pointer is
        // dereferenced.
        if (watchedComponents.count(component) == 0)
            continue;
        // The component may have joined another layer since; that link must stay.
        if (component->mAccessibilityLayer == this)
            component->mAccessibilityLayer = nullptr;
        component->setWantsKeyboardFocus(false);
    }
}

bool AccessibilityLayer::AddComponent(SmartComponent* component, int position)
{
    // A position equal to the size appends; anything beyond is refused with false, whereas a
    // duplicate throws.
    if (component == nullptr || position < 0 || position > static_cast<int>(mComponents.size()))
        return false;
    if (IndexOf(component) >= 0)
        throw Ondrel::CException("[AccessibilityLayer] The component " + component->getName().toStdString() +
                                     " is already a child of " + name,
                                 __FILE__, __LINE__);
    if (position == mCurrentComponent)
        ++mCurrentComponent;
    mComponents.insert(mComponents.begin() + position, component);
    component->mAccessibilityLayer = this;
    component->AddListener(this);
    component->setWantsKeyboardFocus(true);
    return true;
}

// The components must exist before this runs. Titles are added in their listed order, which
// becomes the Tab order; a title that is not found throws, leaving the earlier ones added, and a
// repeated title throws from AddComponent.
void AccessibilityLayer::ResolveComponents(SShared& shared)
{
    for (const std::string& title : mComponentTitles) {
        SmartComponent* component = nullptr;
        if (const auto found = shared.mComponents.find(title); found != shared.mComponents.end())
            component = found->second;
        else if (shared.mRootComponent != nullptr && shared.mRootComponent->getName().toStdString() == title)
            component = shared.mRootComponent;
        if (component == nullptr)
            throw Ondrel::CException("[AccessibilityLayer] The component " + title +
                                         ", child of the accessibility layer " + name + " has not been found.",
                                     __FILE__, __LINE__);
        AddComponent(component, static_cast<int>(mComponents.size()));
    }
}

// Links both ways: Step climbs through mParent, and the focus handler finds the layer's index in
// mChildLayers.
void AccessibilityLayer::AddChildLayer(AccessibilityLayer& child)
{
    child.mParent = this;
    mChildLayers.push_back(&child);
}

int AccessibilityLayer::IndexOf(const SmartComponent* component) const
{
    const auto found = std::find(mComponents.begin(), mComponents.end(), component);
    return found == mComponents.end() ? -1 : static_cast<int>(found - mComponents.begin());
}

SmartComponent* AccessibilityLayer::Edge(const bool& forward) const
{
    if (mComponents.empty())
        return nullptr;
    return forward ? mComponents.front() : mComponents.back();
}

// Marks the layer as newly entered. Step clears the first flag when it returns the edge component,
// and EnterChild clears the second.
void AccessibilityLayer::SetEntryFlags()
{
    mEnterAtEdge = true;
    mEnterChildren = true;
}

bool AccessibilityLayer::HasShowingComponent() const
{
    return std::any_of(mComponents.begin(), mComponents.end(),
                       [](const SmartComponent* component) { return component->isShowing(); });
}

// Returns the edge component of the first or last child layer. If that child has no components but
// has layers of its own, next is set to its edge layer and the walk goes on there; if it has
// neither, both results are null and Step tries its other moves.
SmartComponent* AccessibilityLayer::EnterChild(const bool& forward, AccessibilityLayer*& next)
{
    mEnterChildren = false;
    AccessibilityLayer* child = forward ? mChildLayers.front() : mChildLayers.back();
    if (!child->mComponents.empty())
        return child->Edge(forward);
    if (child->mChildLayers.empty())
        return nullptr;
    next = forward ? child->mChildLayers.front() : child->mChildLayers.back();
    next->SetEntryFlags();
    return nullptr;
}

// One move of the walk, with three outcomes: a component, a null result with next set to the layer
// to continue from, or null for both, which ends the search.
SmartComponent* AccessibilityLayer::Step(const bool& forward, AccessibilityLayer*& next)
{
    if (mEnterAtEdge && !mComponents.empty()) {
        mEnterAtEdge = false;
        return Edge(forward);
    }
    if (mEnterChildren && !mChildLayers.empty()) {
        if (SmartComponent* found = EnterChild(forward, next); found != nullptr || next != nullptr)
            return found;
    }
    const int count = static_cast<int>(mComponents.size());
    const int childCount = static_cast<int>(mChildLayers.size());
    if (forward) {
        // With three components and the current index 1, forward returns the one at index 2; at
        // index 2 the child layers get their turn.
        if (mCurrentComponent + 1 < count)
            return mComponents[static_cast<size_t>(mCurrentComponent + 1)];
        if (mCurrentChild + 1 < childCount) {
            next = mChildLayers[static_cast<size_t>(++mCurrentChild)];
            next->SetEntryFlags();
            return nullptr;
        }
    } else {
        // A deleted component leaves the index as it was: stay inside the list.
        if (const int previous = std::min(mCurrentComponent, count) - 1; mCurrentComponent > 0 && previous >= 0)
            return mComponents[static_cast<size_t>(previous)];
        if (mCurrentChild > 0 && mCurrentChild <= childCount) {
            next = mChildLayers[static_cast<size_t>(--mCurrentChild)];
            next->SetEntryFlags();
            return nullptr;
        }
    }
    // A layer that keeps the focus wraps round to its own edge instead of leaving. It does so only
    // while one of its components is showing, since otherwise Tab would be held among components
    // that cannot take the focus.
    if (mKeepFocus && HasShowingComponent()) {
        SetEntryFlags();
        // The edge is returned right here, so only the flag for the children stays set for the new
        // round.
        mEnterAtEdge = false;
        return Edge(forward);
    }
    // The parent continues from its own indices, so it can move on to the layer after this one.
    if (mParent != nullptr) {
        next = mParent;
        return nullptr;
    }
    // Past the end of a layer without a parent, the search starts again from the edge of the root
    // layer.
    return mManager != nullptr ? FindEdgeComponent(mManager->GetRootLayer(), forward) : nullptr;
}

// More than a lookup: the walk uses up entry flags and moves mCurrentChild. mCurrentComponent
// stays put until the focus is reported, so a caller that rejects the result must report it to get
// further.
SmartComponent* AccessibilityLayer::GetNextComponent(const bool& forward)
{
    AccessibilityLayer* layer = this;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        AccessibilityLayer* next = nullptr;
        SmartComponent* found = layer->Step(forward, next);
        if (next == nullptr)
            return found;
        layer = next;
    }
    return nullptr;
}

// Descends through first children only, or last children when going backward, until a layer has
// components. An empty layer without children on that path gives null.
SmartComponent* AccessibilityLayer::FindEdgeComponent(AccessibilityLayer* layer, const bool& forward)
{
    for (int depth = 0; layer != nullptr && depth < kMaxWalkSteps; ++depth) {
        if (!layer->mComponents.empty())
            return layer->Edge(forward);
        if (layer->mChildLayers.empty())
            return nullptr;
        layer = forward ? layer->mChildLayers.front() : layer->mChildLayers.back();
    }
    return nullptr;
}

void AccessibilityLayer::onSmartComponentFocusGained(SmartComponent* component)
{
    if (const int index = IndexOf(component); index >= 0)
        mCurrentComponent = index;
    // Each ancestor must point at the branch that holds the focus. For a layer that is the second
    // child of the root's first child, its parent gets index 1 and the root gets 0.
    for (AccessibilityLayer* layer = this; layer->mParent != nullptr; layer = layer->mParent) {
        const std::vector<AccessibilityLayer*>& siblings = layer->mParent->mChildLayers;
        const auto found = std::find(siblings.begin(), siblings.end(), layer);
        if (found == siblings.end())
            break;
        layer->mParent->mCurrentChild = static_cast<int>(found - siblings.begin());
    }
}

void AccessibilityLayer::onSmartComponentDeleted(SmartComponent* component)
{
    const int index = IndexOf(component);
    if (index < 0)
        return;
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // The focus moves on while the component is still linked and listed, because the Tab search
    // starts from its layer and its index. A focused descendant counts too, as it goes away with
    // the component.
    if (focused != nullptr && (focused == component || component->isParentOf(focused)))
        component->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    component->setWantsKeyboardFocus(false);
    if (component->mAccessibilityLayer == this)
        component->mAccessibilityLayer = nullptr;
    mComponents.erase(mComponents.begin() + index);
}

void AccessibilityLayer::AppendNavigationOrder(std::vector<SmartComponent*>& order) const
{
    // A layer's own components come before those of its child layers, depth first: a layer with A
    // and B and a child holding C gives A, B, C.
    order.insert(order.end(), mComponents.begin(), mComponents.end());
    for (const AccessibilityLayer* child : mChildLayers)
        child->AppendNavigationOrder(order);
}

std::vector<SmartComponent*> AccessibilityLayer::GetNavigationOrder() const
{
    std::vector<SmartComponent*> order;
    AppendNavigationOrder(order);
    return order;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
