/*
 * Switches between sibling column browsers and stands in for whichever one is active.
 * UpdateAfterChildrenLoading collects the browsers as safe pointers, and Activate is the one place
 * that changes the active index, reached by name, index, click or parameter. From then on slots,
 * keys and Open go down to the browser GetActiveBrowser returns, while the browsers' own events
 * come back through the Listener methods, which first compare the sender with the active index.
 * Nothing is active until the first Activate, so mActiveIndex has a meaning only together with
 * mActiveSet.
 */
#include "widgets/columnbrowser/MCBDispatcher.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/columnbrowser/BrowserShowing.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

// IndexOf's "not in the list"; as the largest size_t it cannot be the position of a real entry.
constexpr size_t kNoBrowser = static_cast<size_t>(-1);

// ForwardSlot casts the browser's slot to a function without arguments, so a name belongs here
// only if the browser's slot of that name takes none.
constexpr std::array<const char*, 8> kForwardedSlots = {"Next",     "Back",       "Previous",
                                                        "Validate", "NavigateToNext", "NavigateToPrevious",
                                                        "ToggleVisibleBrowser", "SelectRandom"};

void LogDispatcherError(const std::string& text)
{
    CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, text);
}

} // namespace

MCBDispatcher::MCBDispatcher(const std::string& name, DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                             std::string defaultBrowser)
    : SmartComponent(name), IViewControlledWithParamList(params, this), mDefaultBrowser(std::move(defaultBrowser))
{
}

// Only links that still point here are cut, so a browser that has since been given another
// dispatcher keeps it.
MCBDispatcher::~MCBDispatcher()
{
    // A browser destroyed after the dispatcher (with the other owned children) must not call it any more.
    for (const auto& browser : mBrowsers)
        if (browser != nullptr && browser->GetDispatcher() == this)
            browser->SetDispatcher(nullptr);
}

std::unique_ptr<MCBDispatcher> MCBDispatcher::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    std::string defaultBrowser = XMLUtils::GetStringAttribute("default-browser", node, style, {});
    if (!defaultBrowser.empty())
        defaultBrowser = shared.BasicShared::ReplaceConstants(defaultBrowser);
    // "selected-item" is the sole expected name; UpdateViewFromModel relies on its id standing
    // first in mParamIds.
    return std::make_unique<MCBDispatcher>(
        name,
        DeclarativeUI::ParamAttributesWithExpectedNames{{"selected-item"}, attribute.paramNames, attribute.paramIds,
                                                        shared.mGenerator},
        std::move(defaultBrowser));
}

std::vector<IMCBBrowser*> MCBDispatcher::GetBrowsers() const
{
    std::vector<IMCBBrowser*> browsers;
    for (const auto& browser : mBrowsers)
        browsers.push_back(browser.getComponent());
    return browsers;
}

IMCBBrowser* MCBDispatcher::GetActiveBrowser()
{
    // The index alone cannot tell whether a browser was chosen, because it starts at 0. It may
    // also lie outside the list or lead to a destroyed browser; all these cases end in null.
    if (mActiveSet && mActiveIndex >= 0 && static_cast<size_t>(mActiveIndex) < mBrowsers.size() &&
        mBrowsers[static_cast<size_t>(mActiveIndex)] != nullptr)
        return mBrowsers[static_cast<size_t>(mActiveIndex)].getComponent();
    if (!mBrowsers.empty())
        LogDispatcherError(getName().toStdString() + " has no active browser.");
    return nullptr;
}

// A null argument matches the entry of a destroyed browser, whose safe pointer also yields null,
// so callers test for null themselves.
size_t MCBDispatcher::IndexOf(const IMCBBrowser* browser) const
{
    for (size_t i = 0; i < mBrowsers.size(); ++i)
        if (mBrowsers[i].getComponent() == browser)
            return i;
    return kNoBrowser;
}

void MCBDispatcher::Activate(int64_t index)
{
    // The index is stored before any browser opens: one that reports back during Open is compared
    // with mActiveIndex, and the old value would make it count as inactive. The change is
    // announced last, when visibility is settled. With three browsers and index 1, browser 1 opens
    // and browsers 0 and 2 are hidden.
    mActiveIndex = index;
    mActiveSet = true;
    for (size_t j = 0; j < mBrowsers.size(); ++j) {
        IMCBBrowser* browser = mBrowsers[j].getComponent();
        if (browser == nullptr)
            continue;
        if (static_cast<int64_t>(j) == index)
            browser->Open();
        else
            browser->setVisible(false);
    }
    DeclarativeUI::EmitOwnedSignal(mActiveBrowserChanged, static_cast<int>(index));
}

void MCBDispatcher::ChangeActiveBrowser(const std::string& name)
{
    for (size_t i = 0; i < mBrowsers.size(); ++i) {
        if (mBrowsers[i] == nullptr || mBrowsers[i]->getName().toStdString() != name)
            continue;
        // The browser that is already active is neither opened again nor announced.
        if (mActiveSet && static_cast<int64_t>(i) == mActiveIndex)
            continue;
        Activate(static_cast<int64_t>(i));
    }
}

void MCBDispatcher::ChangeActiveBrowserIndex(int index)
{
    if (mActiveSet && static_cast<int64_t>(index) == mActiveIndex)
        return;
    // An index outside the list hides every browser; it is still stored and announced.
    Activate(index);
}

void MCBDispatcher::Open()
{
    Guarded([this] {
        setVisible(true);
        IMCBBrowser* active = GetActiveBrowser();
        for (const auto& browser : mBrowsers) {
            if (browser == nullptr)
                continue;
            // The qualified call runs SmartComponent's own Close, not an override in the browser.
            // With no active browser the comparison fails for each living one, so they all close.
            if (browser.getComponent() == active)
                active->Open();
            else
                browser->SmartComponent::Close();
        }
    });
}

void MCBDispatcher::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (BrowserShowing::IsShowing(*this))
        SmartComponent::Close();
}

bool MCBDispatcher::keyPressed(const juce::KeyPress& key)
{
    // False tells JUCE the key was not used, and it then offers the key to the parent component.
    IMCBBrowser* active = GetActiveBrowser();
    return active != nullptr && active->keyPressed(key);
}

bool MCBDispatcher::RegisterSignalImpl(const std::string& name)
{
    // The position in kSignalNames is also the position in mSignals. OnBrowserSignal uses the same
    // pairing, so both arrays have to keep one order and length.
    for (size_t i = 0; i < IMCBBrowser::kSignalNames.size(); ++i) {
        if (name != IMCBBrowser::kSignalNames[i])
            continue;
        // A second request keeps the registered signal but drops the connections made to it before.
        if (mSignals[i] != nullptr) {
            mSignals[i]->disconnect_all_slots();
            return true;
        }
        return DeclarativeUI::MakeOwnedSignal(mSignals[i], *this, name, DeclarativeUI::e_void_string);
    }
    if (name == "ActiveBrowserChanged") {
        if (mActiveBrowserChanged != nullptr) {
            mActiveBrowserChanged->disconnect_all_slots();
            return true;
        }
        return DeclarativeUI::MakeOwnedSignal(mActiveBrowserChanged, *this, name, DeclarativeUI::e_void_int);
    }
    return SmartComponent::RegisterSignalImpl(name);
}

bool MCBDispatcher::RegisterSlotImpl(const std::string& name)
{
    for (const char* forwarded : kForwardedSlots) {
        if (name != forwarded)
            continue;
        // The name is captured by copy because the slot outlives this call. The active browser is
        // looked up at each emission, so a connection made once follows later changes of the
        // active browser.
        RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this, name] { ForwardSlot(name); }));
        return true;
    }
    if (name == "OpenBrowser" || name == "CloseBrowser") {
        const bool open = name == "OpenBrowser";
        RegisterSlot(name, DeclarativeUI::e_void_void, std::function<void()>([this, open] {
                         Guarded([this, open] {
                             if (IMCBBrowser* active = GetActiveBrowser())
                                 open ? active->Open() : active->Close();
                         });
                     }));
        return true;
    }
    if (name == "ChangeActiveBrowserIndex") {
        RegisterSlot(name, DeclarativeUI::e_void_int, std::function<void(int)>([this](int index) {
                         Guarded([this, index] { ChangeActiveBrowserIndex(index); });
                     }));
        return true;
    }
    if (name == "ChangeActiveBrowserString") {
        RegisterSlot(name, DeclarativeUI::e_void_string, std::function<void(const std::string&)>([this](const std::string& text) {
                         Guarded([this, &text] { ChangeActiveBrowser(text); });
                     }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void MCBDispatcher::ForwardSlot(const std::string& name)
{
    Guarded([this, &name] {
        IMCBBrowser* active = GetActiveBrowser();
        if (active == nullptr)
            return;
        // The browser's own slot of that name (made on this request when new); its body is guarded.
        DeclarativeUI::SignalInfo info;
        if (active->GetSlot(name, info))
            DeclarativeUI::SignalValueCast<std::function<void()>>(info.value)();
    });
}

void MCBDispatcher::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Starting from an empty list keeps a second call from entering the same browsers twice.
    mBrowsers.clear();
    for (const auto& entry : GetSmartChildren())
        if (auto* browser = dynamic_cast<IMCBBrowser*>(entry.child.get()))
            mBrowsers.emplace_back(browser);
    // On the first call the default browser opens before the loop below hands out the dispatcher,
    // so a browser that reports to its dispatcher while opening does not find this one yet.
    // Without a default, no browser is active until one is chosen.
    if (!mDefaultBrowser.empty())
        ChangeActiveBrowser(mDefaultBrowser);
    for (const auto& browser : mBrowsers)
        browser->SetDispatcher(this);
}

void MCBDispatcher::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const DeclarativeUI::ParamId role = mParamIds.empty() ? DeclarativeUI::kNoParamId : mParamIds.front();
    if (role == DeclarativeUI::kNoParamId || id != role || mBrowsers.empty())
        return;
    Guarded([this, role] {
        const DeclarativeUI::IParameterController* controller = FindParameterController(role);
        const std::string path = controller != nullptr ? controller->GetValueAsString() : std::string();
        if (path.empty())
            return;
        // The first browser in child order that holds the path wins. If none does, the active one
        // stays.
        for (size_t i = 0; i < mBrowsers.size(); ++i)
            if (mBrowsers[i] != nullptr && mBrowsers[i]->HasItem(path)) {
                ChangeActiveBrowserIndex(static_cast<int>(i));
                return;
            }
    });
}

void MCBDispatcher::OnBrowserSignal(IMCBBrowser* browser, const std::string& signalName, const std::string& text)
{
    // Without this test, listeners would also receive texts from browsers other than the chosen
    // one.
    if (browser == nullptr || !mActiveSet || IndexOf(browser) != static_cast<size_t>(mActiveIndex))
        return;
    for (size_t i = 0; i < IMCBBrowser::kSignalNames.size(); ++i)
        if (signalName == IMCBBrowser::kSignalNames[i]) {
            DeclarativeUI::EmitOwnedSignal(mSignals[i], text);
            return;
        }
    LogDispatcherError("Signal not found for browser " + getName().toStdString() + " : " + signalName);
}

void MCBDispatcher::OnBrowserClicked(IMCBBrowser* browser)
{
    const size_t index = IndexOf(browser);
    const bool active = mActiveSet && index != kNoBrowser && static_cast<int64_t>(index) == mActiveIndex;
    // The switch goes by name, so siblings can be told apart here only if their names differ.
    if (browser != nullptr && !active)
        Guarded([this, browser] { ChangeActiveBrowser(browser->getName().toStdString()); });
}

void MCBDispatcher::OnBrowserClose(IMCBBrowser* browser)
{
    // The visibility test lets a browser that is already hidden close without taking the
    // dispatcher with it.
    const size_t index = IndexOf(browser);
    if (browser != nullptr && mActiveSet && index != kNoBrowser && static_cast<int64_t>(index) == mActiveIndex &&
        browser->isVisible())
        SmartComponent::Close();
}

void MCBDispatcher::Guarded(const std::function<void()>& work)
{
    // The work runs before this returns, so callers may capture their arguments by reference. An
    // exception not derived from std::exception still passes through.
    try {
        work();
    } catch (const std::exception& e) {
        LogDispatcherError(e.what());
    }
}

} // namespace Ondrel::JuceOndrelLib
