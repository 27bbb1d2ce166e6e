#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Signals.h"
#include "DeclarativeUI/Slots.h"
#include "XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class ButtonBase;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class SmartComponent;

// Tabs of pages switched by tab buttons: showing a tab opens its pages and
// closes the others'. With one tab it switches between its pages and an off
// component.
// TEMPORARY: the plain group only (no button clicks followed, no signals,
// no one-toggle mode); the parameter-controlled and resizable groups come
// with the layout actions.
class TabbedGroup : public ISmartComponentListener, public Signals, public Slots {
public:
    struct Tab {
        ButtonBase* button = nullptr;
        std::vector<SmartComponent*> pages;
        SmartComponent* off = nullptr;
    };

    // Reads "set-active-on-show" (default true).
    static TabbedGroup* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    explicit TabbedGroup(const std::string& groupName);

    void AddConnection(ButtonBase* button, std::vector<SmartComponent*>&& pages, SmartComponent* off);
    // Shows tab index; with one tab, SetSingleTabState(index > 0). Another
    // index outside the tabs throws "Idx <index> not valid for tabbed button group <name>".
    virtual void SelectTab(int index, bool notify);
    // One-tab mode: on opens the pages and closes the off component.
    virtual void SetSingleTabState(bool on);
    virtual void CheckConsistency() {}

    const std::vector<Tab>& GetTabs() const { return mTabs; }
    int GetSelectedTab() const { return mSelected; }
    bool IsSingleTabOn() const { return mSingleTabOn; }
    bool mSetActiveOnShow = true;

private:
    std::vector<Tab> mTabs;
    int mSelected = -1;
    bool mSingleTabOn = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
