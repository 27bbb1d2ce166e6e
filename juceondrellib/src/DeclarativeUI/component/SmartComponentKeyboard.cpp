// Keyboard navigation of a component that belongs to an accessibility layer:
// Tab and shift-Tab through the layers, shortcuts through the layers manager.
#include "SmartComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "ModalKeyScope.h"

#include <unordered_set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Whether nothing lies over the centre of the part of the component that its
// ancestors leave visible: a click there reaches it, a component inside it,
// or (where it lets clicks through) one of its ancestors. False for a control
// that a page or an overlay covers.
bool UncoveredAtCentre(SmartComponent& candidate)
{
    juce::Component* window = candidate.getTopLevelComponent();
    if (window == nullptr)
        return false;
    juce::Rectangle<int> visible = window->getLocalArea(&candidate, candidate.getLocalBounds());
    for (const juce::Component* ancestor = candidate.getParentComponent(); ancestor != nullptr && ancestor != window;
         ancestor = ancestor->getParentComponent())
        visible = visible.getIntersection(window->getLocalArea(ancestor, ancestor->getLocalBounds()));
    if (visible.isEmpty())
        return false;
    const juce::Component* hit = window->getComponentAt(visible.getCentre());
    return hit != nullptr && (hit == &candidate || candidate.isParentOf(hit) || hit->isParentOf(&candidate));
}

// Whether Tab may stop on the component: showing, wanting the focus, not
// disabled itself, not under a disabled ancestor unless it reacts to the
// mouse when disabled, not ignored by accessibility, not behind a modal panel
// and not covered by another component.
bool AcceptsTabFocus(SmartComponent& candidate)
{
    if (!candidate.isShowing() || !candidate.getWantsKeyboardFocus() || !ModalKeyScope::Allows(candidate))
        return false;
    // JUCE's enabled state includes the ancestors'.
    const juce::Component* parent = candidate.getParentComponent();
    const bool ancestorsEnabled = parent == nullptr || parent->isEnabled();
    if (!candidate.isEnabled() && ancestorsEnabled)
        return false;
    if (!ancestorsEnabled && !candidate.mReactToMouseWhenDisabled)
        return false;
    const juce::AccessibilityHandler* handler = candidate.getAccessibilityHandler();
    if (handler != nullptr && handler->getRole() == juce::AccessibilityRole::ignored)
        return false;
    return UncoveredAtCentre(candidate);
}

} // namespace

bool SmartComponent::HandleAccessibilityKey(const juce::KeyPress& key)
{
    AccessibilityLayersManager* manager = mAccessibilityLayer->GetManager();
    if (key.getKeyCode() == juce::KeyPress::tabKey) {
        const bool forward = !key.getModifiers().isShiftDown();
        AccessibilityLayer* layer = mAccessibilityLayer;
        layer->onSmartComponentFocusGained(this);
        SmartComponent* chosen = nullptr;
        // Each rejected candidate moves the search one step on in its own
        // layer. A candidate met twice means a full round found nothing that
        // takes the focus: give up rather than go round for ever.
        std::unordered_set<SmartComponent*> passed;
        while (layer != nullptr) {
            SmartComponent* candidate = layer->GetNextComponent(forward);
            if (candidate == nullptr || !passed.insert(candidate).second)
                break;
            if (AcceptsTabFocus(*candidate)) {
                chosen = candidate;
                break;
            }
            layer = candidate->mAccessibilityLayer != nullptr ? candidate->mAccessibilityLayer : layer;
            layer->onSmartComponentFocusGained(candidate);
        }
        if (chosen == nullptr && manager != nullptr)
            chosen = AccessibilityLayer::FindEdgeComponent(manager->GetRootLayer(), true);
        if (chosen != nullptr && !ModalKeyScope::Allows(*chosen))
            return true;
        if (chosen == nullptr)
            return false;
        DeclarativeUI::KeysRecord::Give(*chosen);
        return true;
    }
    if (manager == nullptr)
        return false;
    const int modifiers = key.getModifiers().getRawFlags() &
                          (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                           juce::ModifierKeys::altModifier);
    SmartComponent* target = manager->FindShortcut(AccessibilityLayersManager::GetShortcutString(modifiers, key.getKeyCode()));
    if (target == nullptr)
        return false;
    // A shortcut to a control behind a modal panel does nothing.
    if (ModalKeyScope::Allows(*target))
        DeclarativeUI::KeysRecord::Give(*target);
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
