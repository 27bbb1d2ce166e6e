// Keyboard navigation of a component that belongs to an accessibility layer:
// Tab and shift-Tab through the layers, shortcuts through the layers manager.
#include "DeclarativeUI/SmartComponent.h"

#include "DeclarativeUI/AccessibilityLayer.h"
#include "DeclarativeUI/AccessibilityLayersManager.h"

#include <unordered_set>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Whether Tab may stop on the component: showing, wanting the focus, not
// disabled itself, not under a disabled ancestor unless it reacts to the
// mouse when disabled, and not ignored by accessibility.
bool AcceptsTabFocus(SmartComponent& candidate)
{
    if (!candidate.isShowing() || !candidate.getWantsKeyboardFocus())
        return false;
    // JUCE's enabled state includes the ancestors'.
    const juce::Component* parent = candidate.getParentComponent();
    const bool ancestorsEnabled = parent == nullptr || parent->isEnabled();
    if (!candidate.isEnabled() && ancestorsEnabled)
        return false;
    if (!ancestorsEnabled && !candidate.mReactToMouseWhenDisabled)
        return false;
    const juce::AccessibilityHandler* handler = candidate.getAccessibilityHandler();
    return handler == nullptr || handler->getRole() != juce::AccessibilityRole::ignored;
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
        if (chosen == nullptr)
            return false;
        chosen->grabKeyboardFocus();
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
    target->grabKeyboardFocus();
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
