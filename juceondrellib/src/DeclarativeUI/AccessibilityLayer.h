#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayersManager;
class SmartComponent;

// One keyboard-navigation group: its components in navigation order, then
// those of its sub-layers. A component belongs to at most one layer.
// TEMPORARY: the least the component's Tab handling needs (order, current
// component, edges); titles, focus keeping and the layer actions come with
// the UI actions subsystem.
class AccessibilityLayer {
public:
    AccessibilityLayer(AccessibilityLayersManager* manager, std::string name);
    AccessibilityLayer(const AccessibilityLayer&) = delete;
    AccessibilityLayer& operator=(const AccessibilityLayer&) = delete;

    // Appends the component and points it at this layer.
    void AddComponent(SmartComponent& component);
    void AddChildLayer(AccessibilityLayer& child);

    // The component that follows (forward) or precedes the current one, sub-layers
    // included; null past the edge. Without a current one, the edge itself.
    SmartComponent* GetNextComponent(bool forward);
    // Records the component as the layer's current one.
    void onSmartComponentFocusGained(SmartComponent* component);
    // The first (forward) or last component of the layer and its sub-layers; null when empty.
    SmartComponent* FindEdgeComponent(bool forward) const;

    const std::string& GetName() const { return mName; }
    AccessibilityLayersManager* GetManager() const { return mManager; }
    AccessibilityLayer* GetParent() const { return mParent; }
    // Components of this layer and of its sub-layers, in navigation order.
    std::vector<SmartComponent*> GetNavigationOrder() const;

private:
    void AppendNavigationOrder(std::vector<SmartComponent*>& order) const;

    AccessibilityLayersManager* mManager;
    std::string mName;
    AccessibilityLayer* mParent = nullptr;
    std::vector<SmartComponent*> mComponents;
    std::vector<AccessibilityLayer*> mChildren;
    SmartComponent* mCurrent = nullptr;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
