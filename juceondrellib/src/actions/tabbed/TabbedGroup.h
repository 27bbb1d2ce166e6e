#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace juce {
class Component;
}

namespace Ondrel::JuceOndrelLib {
class ButtonBase;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
class NamedSignal;
class SShared;
class SmartComponent;

// Turns toggle buttons into the tab bar of pages: selecting a tab switches
// its button on and the others off, shows its page and hides the others',
// remembers the tab that was on before and announces the change. Tabs are
// selected by a click on (or the mouse entering) a tab button, by named
// slots and by the group's default. With a single tab the group is one
// toggle: its button switches between its page and an optional off
// component. Which tab is on is carried by the buttons' toggle states.
// A group with "close-on-escape" is closed (its first tab selected) by
// Escape; of several open ones, the one opened last goes first.
// Message thread only.
class TabbedGroup : public ISmartComponentListener, public Signals, public Slots {
public:
    struct Connection {
        ButtonBase* button = nullptr;
        std::vector<SmartComponent*> components;
    };

    // Reads the node's attributes; owned by the caller.
    static TabbedGroup* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    explicit TabbedGroup(const std::string& groupName);
    ~TabbedGroup() override;
    TabbedGroup(const TabbedGroup&) = delete;
    TabbedGroup& operator=(const TabbedGroup&) = delete;

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& event) override;
    // Any listened component going away: the group forgets its tabs.
    void onSmartComponentDeleted(SmartComponent* component) override;

    // Consistency check after the connections are built (strict builds).
    virtual void CheckConnections() {}
    // Selects tab index; with one tab, SetOneToggleState(index > 0). Another
    // index outside the tabs throws "Idx <index> not valid for tabbed button
    // group <name>" and changes nothing.
    virtual void SelectTab(int index, bool byClick);
    // A tab button was clicked (or entered): it has already toggled itself.
    virtual void OnTabButton(SmartComponent* component);
    // One-toggle mode: on shows the page, off the off component.
    virtual void SetOneToggleState(bool on);
    // "select-on-mouse-entry", "set-active-on-show", "all-off-idx",
    // "bring-to-front", "bring-controls-to-front", "close-instead-of-open",
    // "close-on-escape".
    virtual void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);

    // One tab: its button (may be null), its page, and in one-toggle mode the
    // off component. The first tab starts on, the others off. Adding a tab
    // after an off component throws (the tab stays added).
    void AddConnection(ButtonBase* button, std::vector<SmartComponent*>&& components, SmartComponent* componentOff);
    // Hides the tab's button and page, or shows them; an invalid index logs.
    void HidePage(int index);
    void ShowPage(int index);

    const std::vector<Connection>& GetConnections() const { return mConnections; }
    SmartComponent* GetComponentOff() const { return mComponentOff; }
    int GetPreviousIdx() const { return mPreviousIdx; }
    int GetAllOffIdx() const { return mAllOffIdx; }
    bool IsSetActiveOnShow() const { return mSetActiveOnShow; }
    bool IsSelectOnMouseEntry() const { return mSelectOnMouseEntry; }

    // Escape: when the group closes on Escape and a tab other than the first is on with its page
    // showing, the place of its opening among all groups' (later is larger); 0 otherwise.
    uint64_t EscapeOrder() const;
    // Closes the group as Escape does; returns the closed tab's button (null when it has none).
    ButtonBase* CloseOnEscape();
    // Whether a page of the tab that is on satisfies the test.
    bool OpenPageMatches(const std::function<bool(const juce::Component&)>& test) const;

protected:
    // Open and close, swapped by "close-instead-of-open".
    void Open(SmartComponent* component) const;
    void Close(SmartComponent* component) const;
    void OpenOrClose(SmartComponent* component, bool visible) const;
    void Listen(SmartComponent* component);
    bool IsTabButton(const SmartComponent* component) const;
    void EmitSelection(int index, bool byClick);
    // Notes which tab is on now, for Escape: a later opening stamps a later order.
    void NoteActiveTab(int index);

    std::unique_ptr<NamedSignal<void(int)>> mSwitchVisible;
    std::unique_ptr<NamedSignal<void(int)>> mSwitchVisibleByClick;
    std::unique_ptr<NamedSignal<void()>> mChangeFinished;
    std::unique_ptr<NamedSignal<void(int)>> mChangeFinishedForComponent;
    std::vector<Connection> mConnections;
    SmartComponent* mComponentOff = nullptr;
    bool mSelectOnMouseEntry = false;
    int mAllOffIdx = -1;
    bool mSetActiveOnShow = true;
    bool mBringToFront = false;
    bool mBringControlsToFront = false;
    bool mCloseInsteadOfOpen = false;
    int mPreviousIdx = -1;
    bool mCloseOnEscape = false;
    int mActiveIdx = 0;
    uint64_t mOpenOrder = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
