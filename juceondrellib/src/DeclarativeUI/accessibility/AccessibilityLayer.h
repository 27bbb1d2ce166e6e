#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "LayerDescription.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayersManager;
class SShared;
class SmartComponent;

// One node of the keyboard-navigation tree: its components in navigation
// order, then its child layers. Tab and Shift+Tab walk this tree instead of
// JUCE's focus order; the layer hears its components' focus changes and
// deletions as their listener. A component belongs to at most one layer.
class AccessibilityLayer : public ISmartComponentListener {
public:
    AccessibilityLayer(AccessibilityLayersManager* manager, const std::string& name,
                       const LayerDescription& description = {});
    ~AccessibilityLayer() override;
    AccessibilityLayer(const AccessibilityLayer&) = delete;
    AccessibilityLayer& operator=(const AccessibilityLayer&) = delete;

    // Inserts the component at position (0 ... count); false for a null
    // component or a position out of range. A component already here throws.
    bool AddComponent(SmartComponent* component, int position);
    // The components named by the declared titles (the GUI's root component
    // too), appended in order; a title that names none throws.
    void ResolveComponents(SShared& shared);
    void AddChildLayer(AccessibilityLayer& child);

    // The component after (forward) or before the current one along the tree;
    // at the top, the root layer's edge. Positions do not move here.
    SmartComponent* GetNextComponent(const bool& forward);
    // The first (forward) or last component of the layer, or of its first
    // (last) child layer when it holds none; null when there is none.
    static SmartComponent* FindEdgeComponent(AccessibilityLayer* layer, const bool& forward);

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // Records the component as the current one and this layer as its parents' current child.
    void onSmartComponentFocusGained(SmartComponent* component) override;
    // A focused component first passes the focus on, then leaves the layer.
    void onSmartComponentDeleted(SmartComponent* component) override;

    AccessibilityLayersManager* GetManager() const { return mManager; }
    AccessibilityLayer* GetParent() const { return mParent; }
    const std::string& GetParentName() const { return mParentName; }
    int GetPosition() const { return mPosition; }
    const std::vector<SmartComponent*>& GetComponents() const { return mComponents; }
    const std::vector<AccessibilityLayer*>& GetChildLayers() const { return mChildLayers; }
    int GetCurrentComponent() const { return mCurrentComponent; }
    // Index of the component in the layer; -1 when absent.
    int IndexOf(const SmartComponent* component) const;
    // Components of this layer and of its child layers, depth first.
    std::vector<SmartComponent*> GetNavigationOrder() const;

private:
    SmartComponent* Edge(const bool& forward) const;
    // Step 1 to 6 of the walk from this layer; next is set when the walk goes on in another layer.
    SmartComponent* Step(const bool& forward, AccessibilityLayer*& next);
    SmartComponent* EnterChild(const bool& forward, AccessibilityLayer*& next);
    void SetEntryFlags();
    bool HasShowingComponent() const;
    void AppendNavigationOrder(std::vector<SmartComponent*>& order) const;

    AccessibilityLayersManager* mManager;
    std::vector<SmartComponent*> mComponents;
    std::vector<AccessibilityLayer*> mChildLayers;
    bool mKeepFocus;
    int mPosition;
    std::string mParentName;
    std::vector<std::string> mComponentTitles;
    AccessibilityLayer* mParent = nullptr;
    int mCurrentChild = 0;
    int mCurrentComponent = 0;
    bool mEnterAtEdge = false;
    bool mEnterChildren = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
