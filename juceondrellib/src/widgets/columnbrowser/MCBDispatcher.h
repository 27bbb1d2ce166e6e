#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/columnbrowser/IMCBBrowser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "MCBDispatcher": several column browsers in one place, one of them shown at a time. The browsers are its
// child components; the dispatcher keeps one active, forwards the browser slots to it and re-emits its four
// named signals. The active browser changes by index, by name, by a click on another browser or by the
// path in the "selected-item" parameter. Message thread only.
class MCBDispatcher : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlledWithParamList,
                      public IMCBBrowser::Listener {
public:
    MCBDispatcher(const std::string& name, DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                  std::string defaultBrowser);
    ~MCBDispatcher() override;

    static std::unique_ptr<MCBDispatcher> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // The active browser; null (logged when there are browsers) when none is.
    IMCBBrowser* GetActiveBrowser();
    // The browser of that name becomes active (the last of several with it); an unknown name changes nothing.
    void ChangeActiveBrowser(const std::string& name);
    // The browser at index becomes active; outside the list every browser hides and none is active.
    void ChangeActiveBrowserIndex(int index);
    // The browsers in child order; null for one destroyed before the dispatcher.
    std::vector<IMCBBrowser*> GetBrowsers() const;

    // --- SmartComponent / juce::Component / IViewControlled ------------------------------
    void Open() override;
    // A resize while shown closes the dispatcher.
    void LayoutChildren() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool RegisterSignalImpl(const std::string& name) override;
    // The browsers, the default one made active, then the browsers learn their dispatcher.
    void UpdateAfterChildrenLoading() override;
    // The browser whose tree holds the "selected-item" path becomes active.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // --- IMCBBrowser::Listener ------------------------------------------------------------
    void OnBrowserSignal(IMCBBrowser* browser, const std::string& signalName, const std::string& text) override;
    void OnBrowserClicked(IMCBBrowser* browser) override;
    void OnBrowserClose(IMCBBrowser* browser) override;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    using TextSignal = DeclarativeUI::NamedSignal<void(const std::string&)>;
    // Runs an event's work; an exception is logged instead of leaving the JUCE callback.
    void Guarded(const std::function<void()>& work);
    // Stores and announces the index; the browser there opens, every other one hides.
    void Activate(int64_t index);
    size_t IndexOf(const IMCBBrowser* browser) const;
    void ForwardSlot(const std::string& name);

    std::array<std::unique_ptr<TextSignal>, 4> mSignals;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mActiveBrowserChanged;
    // Safe pointers: a browser destroyed before the dispatcher is then seen as gone.
    std::vector<juce::Component::SafePointer<IMCBBrowser>> mBrowsers;
    std::string mDefaultBrowser;
    int64_t mActiveIndex = 0;
    bool mActiveSet = false;
};

} // namespace Ondrel::JuceOndrelLib
