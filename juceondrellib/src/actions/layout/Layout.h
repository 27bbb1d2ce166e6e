#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;
class TabbedGroup;

// Stacks the direct children of one main component along one axis: left to
// right (horizontal) or top to bottom. Fixed items keep their own length,
// ratio-keeping items follow the main component's cross length, and flexible
// items share what is left in proportion to their lengths, within their
// minimum and maximum. Re-stacks when the main component or an item is
// resized, shown or hidden, and on the slots "resizelayout" and "resize-end".
// Message thread only.
class Layout : public ISmartComponentListener, public Slots {
public:
    struct LayoutItem {
        SmartComponent* component = nullptr;
        bool fixed = false;
        bool keepRatio = false;
        // Fixed items: a resize event takes the child's actual length.
        bool forceUpdate = false;
        // Fixed items: the child's actual length always counts.
        bool neverResize = false;
        int32_t minLength = 0;
        int32_t maxLength = 2147483647;
        float length = 0.0f;
    };

    struct LayoutAttribute {
        SmartComponent* component = nullptr;
        std::vector<LayoutItem> items;
        TabbedGroup* tabbedGroup = nullptr;
        bool horizontal = false;
        bool listenComps = true;
        bool fitToScreen = false;
        int32_t fixedHeight = -1;
        int32_t fixedWidth = -1;
    };

    // Owned by the caller.
    static Layout* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    // Throws Ondrel::CException for an unknown component, tabbed group or
    // child node and for contradicting item attributes.
    static LayoutAttribute GetLayoutAttribute(const rapidxml::xml_node<char>* node, const std::string& name,
                                              SShared& shared);
    // Calls item for every "smartcomponent" child (loops and conditions expanded, "group" and "replace"
    // skipped); any other child throws "<prefix> Unknown node <tag>".
    static void ForEachItemNode(const rapidxml::xml_node<char>* node, SShared& shared, const std::string& prefix,
                                const std::function<void(rapidxml::xml_node<char>*)>& item);

    Layout(const std::string& layoutName, const LayoutAttribute& attributes);
    ~Layout() override;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(SmartComponent* component) override;
    // Always lets the change happen.
    bool onSmartComponentVisibilityChanging(SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(SmartComponent* component) override;
    void onAllGUILoaded() override;

    // Shares the main length out among the items and places them; the cross
    // length is the main component's when fillCrossLength, else each child's own.
    virtual void ApplyLayout(bool fillCrossLength);
    // Stacks the items at their current sizes and resizes the main component.
    virtual void ResizeLayout(SmartComponent* changed);
    virtual void SetItemBounds(SmartComponent* component, int x, int y, int w, int h);
    virtual void SetLayoutSize(int w, int h);
    virtual int GetLayoutHeight();
    virtual int GetLayoutWidth();
    // The main component's length along the axis after the first pass: the fixed length when
    // one is set, else the sum of the visible items' lengths.
    virtual int InitialMainLength() const;

    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    SmartComponent* GetMainComponent() const { return mComponent; }

protected:
    // The child's length along (or across) the axis.
    int AxisLength(const SmartComponent& component) const;
    int CrossLength(const SmartComponent& component) const;
    // A fixed item's length: its actual one when actual, else its declared one at its scale.
    float FixedLength(const LayoutItem& item, bool actual) const;
    float VisibleLength() const;
    // Rewrites the main component's record of the child for the rectangle given to it.
    void UpdatePlacementRecord(const SmartComponent& child, int x, int y, int w, int h) const;
    void ShareOutResize(LayoutItem& resized, int newLength);

    bool mInitialising = false;
    bool mHorizontal = false;
    int32_t mFixedHeight = -1;
    int32_t mFixedWidth = -1;
    bool mListenComps = true;
    bool mApplyingLayout = false;
    bool mResizingLayout = false;
    bool mFitToScreen = false;
    SmartComponent* mComponent = nullptr;
    std::vector<LayoutItem> mItems;
    TabbedGroup* mTabbedGroup = nullptr;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
