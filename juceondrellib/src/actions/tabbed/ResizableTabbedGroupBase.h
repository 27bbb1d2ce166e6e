#pragma once

#include "xml/XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class ISmartComponentListener;
class SShared;
class SmartComponent;
class TabbedGroup;

// The part of a resizable tabbed group that keeps a base component as large
// as the page on show plus fixed margins: bit 0 of the flags adapts the
// width, bit 1 the height.
class ResizableTabbedGroupBase {
public:
    explicit ResizableTabbedGroupBase(ISmartComponentListener& group) : mGroup(group) {}
    virtual ~ResizableTabbedGroupBase() = default;
    ResizableTabbedGroupBase(const ResizableTabbedGroupBase&) = delete;
    ResizableTabbedGroupBase& operator=(const ResizableTabbedGroupBase&) = delete;

    // "base-component" (an unknown name leaves none), "base-w", "base-h" and
    // "resize-flags" (expressions, truncated), each only when present. The
    // group does not listen to the base component read here.
    void ReadBaseComponent(const rapidxml::xml_node<char>* node, const SShared& shared);
    // The base and its margins (w, h of 0 or less: the component's own
    // size); the group then listens to it.
    virtual void SetBaseComponent(SmartComponent* component, int w, int h);

    SmartComponent* GetBaseComponent() const { return mBaseComponent; }
    SmartComponent* GetCurrentComponent() const { return mCurrentComponent; }
    int GetBaseW() const { return mBaseW; }
    int GetBaseH() const { return mBaseH; }
    int GetResizeFlags() const { return mResizeFlags; }

protected:
    // The base keeps its position; its width and/or height become the page's plus the margins.
    void ResizeBase(SmartComponent* page) const;
    // Makes page the one on show and resizes the base to it.
    void ShowCurrent(SmartComponent* page);
    // A listened component was resized: the base follows when it is the one
    // on show (the group's off component when visible, else the first
    // visible page component).
    void FollowResize(SmartComponent* component, const TabbedGroup& group);
    // True when it was the base (now forgotten).
    bool ForgetBase(const SmartComponent* component);
    // The first component of a page; null for an empty page.
    static SmartComponent* PageComponent(const std::vector<SmartComponent*>& page);

    SmartComponent* mBaseComponent = nullptr;
    int mBaseW = 0;
    int mBaseH = 0;
    int mResizeFlags = 2;
    SmartComponent* mCurrentComponent = nullptr;

private:
    ISmartComponentListener& mGroup;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
