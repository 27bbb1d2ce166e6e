/*
 * Runs guided tutorials: it reads them from a folder, offers a tour when the GUI loads, and leads
 * an overlay and a text panel through the steps. Create gathers the tutorials and parameter ids,
 * and onAllGUILoaded then finds the components by name, which the running methods depend on.
 * LoadTuto copies the steps of one tutorial and calls ShowStep, which runs the step's action
 * before it fills in zones, highlights and texts. CloseTuto runs the closing action, resets the
 * state and hides the overlay. Switching tutorials closes before it loads, because ShowStep begins
 * at the first step only while mCurrentStep is null.
 */
#include "Tutorials/TutorialAction.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "files/Resources.h"
#include "Tutorials/FocusGeometry.h"
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutoListComponent.h"
#include "Tutorials/TutoTextDisplay.h"
#include "Tutorials/TutorialFileReader.h"
#include "Tutorials/TutorialNames.h"
#include "Tutorials/TutorialStepRunner.h"
#include "actions/dispatch/EscapeCloser.h"
#include "actions/params/ActionAttributes.h"
#include "actions/layout/MultipleStepComponentAnimator.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/lists/OndrelViewport.h"
#include "widgets/lists/ZoomableComponent.h"

#include <boost/signals2/signal.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

using DeclarativeUI::SmartComponent;

constexpr const char* kTourPopupName = "First Start MessagePopup";
constexpr const char* kTourIcon = "\xee\xa4\x80"; // U+E900 of the icon font

// The host names whose routing tutorial stands for every version of that host.
constexpr const char* kHostFamilies[] = {"Ableton Live", "Cakewalk", "Steinberg Cubase"};

// Gives nullptr for an unknown name, for a null entry and for a component of another type, so
// callers need a single test.
template <class T>
T* FindAs(const DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
}

SmartComponent* FindComponent(const DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : found->second;
}

// For components the action cannot work without: the same three misses as in FindAs end in an
// exception with the caller's message.
template <class T>
T* Require(const DeclarativeUI::SShared& shared, const std::string& name, const std::string& message)
{
    T* component = FindAs<T>(shared, name);
    if (component == nullptr)
        throw Ondrel::CException(message, __FILE__, __LINE__);
    return component;
}

} // namespace

// Does the reading before construction, since the base class takes the full list of parameter ids
// in its constructor. The object comes from a bare new, and nothing here keeps or deletes it.
TutorialAction* TutorialAction::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       IPresetManager& presetManager, DeclarativeUI::SShared& shared)
{
    if (node == nullptr)
        throw std::runtime_error(std::string("Rapid xml node must not be null : ") + __FILE__);
    std::string folder = Ondrel::Resources::GetInstance()->GetResourcesFolder() + "gui_xml/tutorials";
    const bool launchFirstTime = ActionAttributes::ReadBool(node, shared, "launch-first-time", false);
    float stored = 0.0f;
    // The XML default is written only when no value is stored yet. Otherwise it would bring back
    // the first-start offer after OfferTour has set the value to 0.
    if (!presetManager.GetSlotParameterValue(kStartOnLaunchKey, stored, 0))
        presetManager.SetSlotParameterValue(kStartOnLaunchKey, launchFirstTime ? 1.0f : 0.0f, false, 0);
    std::string listTitle = std::string("Explore The ") + (InstrumentCatalogue::OwnIsEffect() ? "Effect" : "Instrument");

    std::vector<Tutorial> tutorials;
    bool hasCategory = false;
    std::string newsTutoName;
    std::vector<uint32_t> stepIds;
    ReadTutorials(folder, shared, tutorials, hasCategory, newsTutoName, stepIds);
    // std::unique removes only neighbouring duplicates, so the ids are sorted first: 12, 40, 7, 12
    // becomes 7, 12, 40.
    std::sort(stepIds.begin(), stepIds.end());
    stepIds.erase(std::unique(stepIds.begin(), stepIds.end()), stepIds.end());
    // The host parameter always comes first, even when a step also sets it.
    const DeclarativeUI::ParamId hostId =
        DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param").paramId;
    // UpdateViewFromModel treats the front entry as the host parameter, so this order matters.
    // With host id 40 and step ids 7, 12, 40 the list is 40, 7, 12, 40.
    std::vector<DeclarativeUI::ParamId> ids{hostId};
    ids.insert(ids.end(), stepIds.begin(), stepIds.end());
    return new TutorialAction(name, std::move(folder), presetManager, ids, std::move(tutorials), shared,
                              std::move(newsTutoName), hasCategory, std::move(listTitle));
}

TutorialAction::TutorialAction(const std::string& actionName, std::string tutorialsFolder,
                               IPresetManager& presetManager, const std::vector<DeclarativeUI::ParamId>& paramIds,
                               std::vector<Tutorial> tutorials, DeclarativeUI::SShared& shared,
                               std::string newsTutoName, bool hasCategory, std::string listTitle)
    : IViewControlled(shared.mGenerator, paramIds, nullptr),
      mTutorials(std::move(tutorials)),
      mListTitle(std::move(listTitle)),
      mName(actionName),
      mNewsTutoName(std::move(newsTutoName)),
      mShared(shared),
      mPresetManager(presetManager),
      mTutoLaunched(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mTutoLaunchedVoid(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mTutoClosedVoid(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mTutoHelpLaunched(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mPreSignals(*this),
      mTutorialsFolder(std::move(tutorialsFolder)),
      mHasCategory(hasCategory)
{
    using namespace DeclarativeUI;
    name = actionName;
    mRunner = std::make_unique<TutorialStepRunner>(
        mPresetManager, [this](uint32_t id) { return FindParameterController(id); }, mPreSignals, mShared);
    RegisterSignal("TutoLaunched", e_void_int, mTutoLaunched.get());
    RegisterSignal("TutoLaunchedVoid", e_void_void, mTutoLaunchedVoid.get());
    RegisterSignal("TutoHelpLaunched", e_void_void, mTutoHelpLaunched.get());
    RegisterSignal("TutoClosedVoid", e_void_void, mTutoClosedVoid.get());
    RegisterSlot("LoadTutoHelp", e_void_void, std::function<void()>([this] {
                     RunGuarded("LoadTutoHelp", [this] {
                         // A look-up that fails and a help tutorial that is already running both
                         // leave things as they are, so the slot does not restart the help from
                         // its first step.
                         const int32_t index = GetTutoIdFromName(mHostName);
                         if (index == -1 || index == mCurrentTutorialIndex)
                             return false;
                         CloseTuto();
                         return LoadTuto(index);
                     });
                 }));
    RegisterSlot("CloseTutoHelp", e_void_void, std::function<void()>([this] {
                     RunGuarded("CloseTutoHelp", [this] {
                         const int32_t index = GetTutoIdFromName(mHostName);
                         // The test for -1 has to come first. With no tutorial running
                         // mCurrentTutorialIndex is -1 too, so a failed look-up would otherwise
                         // count as a match and call CloseTuto.
                         return index != -1 && index == mCurrentTutorialIndex && CloseTuto();
                     });
                 }));
    RegisterSlot("CloseTuto", e_void_void, std::function<void()>([this] {
                     RunGuarded("CloseTuto", [this] { return mCurrentTutorial != nullptr && CloseTuto(); });
                 }));
}

TutorialAction::~TutorialAction()
{
    // The slot lambdas use this object and its members. The destructor body runs before the
    // members are destroyed, so the connections are ended here while everything still exists.
    EndSlotConnections();
}

bool TutorialAction::RegisterSignalImpl(const std::string& signalName)
{
    return mPreSignals.CreateSignal(signalName);
}

// Keeps a std::exception from leaving a slot, listener or popup callback: it is logged under the
// given name and the result is false. Other exception types pass through. The operation runs
// before this returns, so it may capture the caller's locals by reference.
bool TutorialAction::RunGuarded(const char* where, const std::function<bool()>& operation)
{
    try {
        return operation();
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "Tutorials - [", where, "] ", error.what());
    }
    return false;
}

void TutorialAction::ReadTutorials(const std::string& folder, DeclarativeUI::SShared& shared,
                                   std::vector<Tutorial>& tutorials, bool& hasCategory, std::string& newsTutoName,
                                   std::vector<uint32_t>& paramIds)
{
    std::vector<TutorialFile> files;
    TutorialFileReader::ListTutorialFiles(files, folder);
    TutorialFileReader::GetTutosAndParams(files, tutorials, hasCategory, paramIds, newsTutoName, shared);
}

// --- building ------------------------------------------------------------------

void TutorialAction::FindComponents()
{
    // Most names derive from the action's own name: for an action called "Tuto" the overlay is
    // "Tuto_Focus" and the title "Tuto_Title". The list and the text viewport have fixed names.
    // The first missing component throws, and those after it are not looked up.
    const std::string& n = mName;
    mFocus = Require<TutoFocusComponent>(mShared, n + "_Focus", "TutoFocusComponent " + n + "_Focus not found .");
    mMain = Require<SmartComponent>(mShared, n + "_Main", "Tuto_ " + n + " not found .");
    mList = Require<TutoListComponent>(mShared, "Tuto_List", "Tuto_List not found .");
    mTextDisplay = Require<TutoTextDisplay>(mShared, n + "_TextDisplay", "TutoTextDisplay " + n + "_TextDisplay not found.");
    mTitle = Require<SmartComponent>(mShared, n + "_Title", "TutoTitle " + n + "_Title not found.");
    mTextViewport = Require<ZoomableComponent>(mShared, "Tuto Text Viewport",
                                               "Tuto Text Viewport from tuto-gui-generated not found.");
}

void TutorialAction::onAllGUILoaded()
{
    // Has to come first: the steps below fill mList, listen to mMain and hand panels to mFocus.
    FindComponents();
    // Emptied so that a second load of the GUI does not list animators twice or keep those of the
    // previous one.
    mAnimators.clear();
    for (const auto& [actionName, action] : mShared.mActions)
        if (auto* animator = dynamic_cast<MultipleStepComponentAnimator*>(action))
            mAnimators.push_back(animator);
    ReloadTutorials(mShared);
    if (mMain != nullptr)
        mMain->AddListener(this);
    if (mFocus != nullptr && mShared.mRootComponent != nullptr) {
        std::vector<SmartComponent*> panels;
        // The panels collected here are the ones CloseOpenPanels goes through before each step.
        TutoFocusComponent::CollectTopLevelComponents(*mShared.mRootComponent, panels);
        for (SmartComponent* panel : panels)
            mFocus->AddWatchedPanel(panel);
    }
    OfferTour();
}

// Closes the tutorial when something around the main container hides it. If a parent is hidden,
// mMain is no longer showing but its own visible flag is still set, so CloseTuto runs. If
// CloseTuto hides mMain itself, the flag is already off and nothing more happens. mMainShowing is
// updated before the early return, so each change is compared with the one before.
void TutorialAction::onSmartComponentShowingChanged(SmartComponent* component, bool showing)
{
    if (component != mMain)
        return;
    // Only a container that was on screen goes: a GUI built off screen never shows it.
    const bool wasShowing = std::exchange(mMainShowing, showing);
    // Hidden itself, it is the close of the tutorial; hidden with what holds it, the tutorial goes too.
    if (showing || !wasShowing || !IsRunning() || !mMain->isVisible())
        return;
    RunGuarded("CloseTuto", [this] { return CloseTuto(); });
}

void TutorialAction::onSmartComponentDeleted(SmartComponent* component)
{
    // The methods that show or hide the main container test mMain for null, so clearing it here
    // keeps them from using a deleted component.
    if (component == mMain)
        mMain = nullptr;
}

void TutorialAction::ReloadTutorials(DeclarativeUI::SShared& shared)
{
    // The running tutorial keeps its copied steps; its record is about to go.
    mCurrentTutorial = nullptr;
    mTutorials.clear();
    // Step parameter ids matter only at construction, where they go to the base class, so a reload
    // throws them away.
    std::vector<uint32_t> ignored;
    ReadTutorials(mTutorialsFolder, shared, mTutorials, mHasCategory, mNewsTutoName, ignored);
    if (mList == nullptr)
        return;
    for (const auto& [category, names] : GetTutosByCategory(mTutorials))
        mList->SetCategory(category, names);
    mList->LayoutList();
}

// A key that was not stored reads as 0, so for kStartOnLaunchKey a missing entry means no
// first-start offer.
float TutorialAction::ReadPreference(const char* key) const
{
    float value = 0.0f;
    if (!mPresetManager.GetSlotParameterValue(key, value, 0))
        return 0.0f;
    return value;
}

void TutorialAction::OfferTour()
{
    const bool firstStart = ReadPreference(kStartOnLaunchKey) > 0.0f;
    // Both sides are cut to whole numbers before the comparison, so a fraction in the stored float
    // makes no difference. Without a news tutorial there is nothing to offer.
    const bool offerUpdate =
        !mNewsTutoName.empty() && static_cast<int>(ReadPreference(kNewsKey)) != static_cast<int>(kNewsOffered);
    if (!firstStart && !offerUpdate)
        return;
    auto* popup = FindAs<JuceOndrelLib::MessagePopup>(mShared, kTourPopupName);
    if (popup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + kTourPopupName + " not found");
    popup->SetPopupType(IMessagePopup::Info);
    if (SmartComponent* title = popup->GetTitleComponent())
        title->SetText(firstStart ? "Welcome" : "Thank You For Updating!");
    if (SmartComponent* icon = popup->GetTitleIconComponent())
        icon->SetText(kTourIcon);
    const std::string message =
        firstStart ? std::string("Hello! Thank you for installing this Ondrel plugin. ") + "\n" +
                         " Would you like to take a quick tour of some of its features?"
                   : std::string("Hello! This update brings exciting new features and improvements to enhance your "
                                 "musical adventures. ") +
                         "\n" + " Would you like a quick tour of the latest features? ";
    popup->SetMessage(message);
    // The button is pressed after OfferTour has returned, so the two flags are captured by value.
    // The inner lambda can use references because RunGuarded calls it at once.
    popup->SetButton(
        0, "Yes",
        [this, firstStart, offerUpdate] {
            RunGuarded("TourYes", [&] {
                RunTour(firstStart, offerUpdate);
                return true;
            });
            return true;
        },
        true, true);
    popup->SetButton(1, "No", [] { return true; }, true, true);
    // The parent is needed to centre the popup. Leaving here, before the preferences are written,
    // means that an offer which could not be shown is made again at the next load.
    SmartComponent* parent = popup->GetSmartParent();
    if (parent == nullptr)
        return;
    // Both preferences are written when the popup opens, not when it is answered, so "No" also
    // ends the offer. A first start marks the news as offered too, and the two popups do not
    // follow each other.
    mPresetManager.SetSlotParameterValue(kStartOnLaunchKey, 0.0f, true, 0);
    mPresetManager.SetSlotParameterValue(kNewsKey, kNewsOffered, true, 0);
    popup->Open();
    // Centred in the parent: a 400 wide popup in a 1000 wide parent starts at x = 300.
    popup->setTopLeftPosition((parent->getWidth() - popup->getWidth()) / 2,
                              (parent->getHeight() - popup->getHeight()) / 2);
    popup->StoreRelativeBoundsInParent();
}

// Opens the list by firing the toolbar's own "TutoClicked" signal, as a click would. The result
// says only that the toolbar was found, not that the panel is now on screen, which is why LoadTuto
// checks isShowing again afterwards.
bool TutorialAction::OpenTutorialList()
{
    auto* toolbar = FindAs<BrowserToolbarPreset>(mShared, "ToolbarPreset");
    if (toolbar == nullptr)
        return false;
    DeclarativeUI::SignalInfo info;
    if (toolbar->GetSignal("TutoClicked", info))
        if (auto* signal = DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value))
            (*signal)();
    return true;
}

// A first start ends with the open list, from which the user picks. Only an update goes on to the
// news tutorial, and it is not restarted if it is already running.
void TutorialAction::RunTour(bool firstStart, bool offerUpdate)
{
    if (!OpenTutorialList())
        return;
    if (firstStart || !offerUpdate)
        return;
    const int32_t index = GetTutoIdFromName(mNewsTutoName);
    if (index == -1 || index == mCurrentTutorialIndex)
        return;
    CloseTuto();
    LoadTuto(index);
}

// --- the host parameter ------------------------------------------------------------

void TutorialAction::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // The action is also registered for the parameters the steps set. Changes to those do not
    // concern the host name and end here.
    if (GetEntries().empty() || id != GetEntries().front().paramId)
        return;
    DeclarativeUI::IParameterController* host = FindParameterController(id);
    if (host == nullptr)
        return;
    const std::vector<std::string> items = host->GetItemList();
    const int index = host->GetItemIndex();
    // An index outside the item list gives an empty host name instead of a read past the end.
    mHostName = index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                              : std::string();
    for (const char* family : kHostFamilies)
        if (mHostName.find(family) != std::string::npos) {
            // The family name replaces the full one, so "Ableton Live" followed by a version
            // becomes plain "Ableton Live" and can match a tutorial of that name. The name may
            // stand anywhere in the item, and the first family found wins.
            mHostName = family;
            break;
        }
    if (mList == nullptr)
        return;
    // Hands only the "Routing Help" category to the list again; the others stay as ReloadTutorials
    // set them.
    for (const auto& [category, names] : GetTutosByCategory(mTutorials))
        if (category == "Routing Help") {
            mList->SetCategory(category, names);
            break;
        }
    mList->LayoutList();
}

// --- look-ups ------------------------------------------------------------------------

std::vector<std::string> TutorialAction::GetTutoNames() const
{
    std::vector<std::string> names;
    names.reserve(mTutorials.size());
    for (const Tutorial& tutorial : mTutorials)
        names.push_back(tutorial.name);
    return names;
}

std::vector<std::pair<std::string, std::string>> TutorialAction::GetTutoList() const
{
    return Tutorials::GetTutoList(mTutorials);
}

// Compares the stored name, not the display name, and takes the first of two equal names. A miss
// is logged and gives -1, which callers must test before they compare it with
// mCurrentTutorialIndex.
int32_t TutorialAction::GetTutoIdFromName(const std::string& tutorialName) const
{
    for (std::size_t i = 0; i < mTutorials.size(); ++i)
        if (mTutorials[i].name == tutorialName)
            return static_cast<int32_t>(i);
    OLOG("gui", CLog::kError, "Tutorials - [GetTutoIdFromName] Couldn't load Tutorial ", tutorialName);
    return -1;
}

std::string TutorialAction::GetTutoDisplayName(const std::string& tutorialName)
{
    return Tutorials::GetTutoDisplayName(tutorialName);
}

std::vector<std::pair<std::string, std::vector<std::string>>> TutorialAction::GetTutosByCategory(
    const std::vector<Tutorial>& tutorials)
{
    return Tutorials::GetTutosByCategory(tutorials);
}

// --- running -------------------------------------------------------------------------

bool TutorialAction::ExecuteAction(const Action* action)
{
    return mRunner->ExecuteAction(action);
}

void TutorialAction::SetAnimatorsSuspended(bool suspended)
{
    for (MultipleStepComponentAnimator* animator : mAnimators)
        animator->SetSuspended(suspended);
}

// Expects the previous tutorial to be closed, so that mCurrentStep is null and the final
// ShowStep(1) lands on step 0. The launch signals go out and the animators are suspended before
// any preset is loaded or component shown; CloseTuto reverses both.
bool TutorialAction::LoadTuto(int32_t index)
{
    // The tutorial editor passes the -1 of a failed look-up.
    if (index < 0 || static_cast<std::size_t>(index) >= mTutorials.size())
        return false;
    (*mTutoLaunched)(1);
    (*mTutoLaunchedVoid)();
    SetAnimatorsSuspended(true);
    const Tutorial& tutorial = mTutorials[static_cast<std::size_t>(index)];
    // Points into mTutorials, so it holds until that vector changes; ReloadTutorials clears it
    // first. The steps are copied and do not depend on the record.
    mCurrentTutorial = &tutorial;
    mCurrentTutorialIndex = index;
    mSteps = tutorial.actions;
    if (GetTutoIdFromName(mHostName) == index)
        (*mTutoHelpLaunched)();
    // The preset is loaded only if the tutorial names one, since && skips the call for an empty
    // path.
    if (!tutorial.launchPreset.empty() &&
        !mPresetManager.GetPresetBrowserController()->LoadPresetFromPath(0, 0, tutorial.launchPreset, 3)) {
        OLOG("gui", CLog::kError, "Tutorials - [LoadTuto] Couldn't load preset ", tutorial.launchPreset);
        return false;
    }
    if (mMain != nullptr && mFocus != nullptr && mList != nullptr && mTitle != nullptr) {
        mFocus->setVisible(true);
        mFocus->setWantsKeyboardFocus(true);
        mMain->setVisible(true);
        mTitle->SetText(GetTutoDisplayName(tutorial.name));
        mTitle->repaint();
        // Started while the side panel is closed (a slot, the tutorial editor): the panel opens with it,
        // else the tutorial would dim the panel without its Prev, Next and Close.
        const bool onScreen = mShared.mRootComponent != nullptr && mShared.mRootComponent->isShowing();
        if (onScreen && !mMain->isShowing())
            OpenTutorialList();
        // Asked a second time, after the panel had its chance to open. If the box is still hidden,
        // the start is undone through CloseTuto, so the overlay does not stay up without its
        // controls.
        if (onScreen && !mMain->isShowing()) {
            OLOG("gui", CLog::kError, "Tutorials - [LoadTuto] The tutorial's box cannot show: ", tutorial.name);
            CloseTuto();
            return false;
        }
    }
    return ShowStep(1);
}

// Moves to the next step for direction 1 and to the previous one for other values, or to step 0 if
// none is current. The step's action runs before anything is drawn for it, and if it fails the
// overlay is not refilled.
bool TutorialAction::ShowStep(int32_t direction)
{
    if (mFocus == nullptr || mMain == nullptr || mList == nullptr || mTextViewport == nullptr)
        return false;
    mTextViewport->GetViewport().setViewPosition(0, 0);
    // Done before the step's action runs, so a panel opened by that action is not closed again
    // here.
    CloseOpenPanels();
    if (mSteps.empty())
        return CloseTuto();
    // Both ends lead to CloseTuto. With three steps, Next on index 2 gives 3, which is not below
    // the size. Back on index 0 wraps the unsigned value to its maximum, which fails the same
    // test.
    const std::size_t next = mCurrentStep == nullptr ? 0 : direction == 1 ? mStepIndex + 1 : mStepIndex - 1;
    mStepIndex = next;
    if (next >= mSteps.size())
        return CloseTuto();
    // Points into mSteps, so the vector must not change while a step is current; CloseTuto clears
    // this pointer before it empties the vector.
    mCurrentStep = &mSteps[next];
    const bool last = next + 1 == mSteps.size();
    if (SmartComponent* nextButton = mList->GetNextButton())
        nextButton->SetText(last ? std::string("Close") : mList->GetNextLabel());
    // On the last step Next reads "Close": the box's own Close button would say it twice.
    if (SmartComponent* closeButton = mList->GetCloseButton())
        closeButton->setVisible(!last);
    if (!ExecuteAction(mCurrentStep)) {
        // The step's preset did not load (logged): the user is told why the step does not show.
        auto* popup = FindAs<JuceOndrelLib::MessagePopup>(mShared, JuceOndrelLib::MessagePopup::kTypeName);
        // The popup is optional here, unlike in RequireMessagePopup: without it the failed step is
        // still reported through the return value. A step without a preset fails without a message
        // to the user.
        if (mCurrentStep != nullptr && !mCurrentStep->preset.empty() && popup != nullptr)
            OpenErrorPopup(*popup, "Error while loading the tutorial's preset: " + mCurrentStep->preset);
        return false;
    }
    const Screen& screen = mCurrentStep->screen;
    ShowZones(screen);
    ShowHighlighted(screen);
    ShowTexts(screen, next);
    return true;
}

// Uses mFocus and mMain without a test, so callers must have checked both, as ShowStep does. The
// main container is the one exception passed to CloseAllBut, because it holds the tutorial's own
// text and buttons.
void TutorialAction::CloseOpenPanels()
{
    for (SmartComponent* panel : mFocus->GetWatchedPanels())
        if (panel->isVisible())
            panel->Close();
    // A page left open beside the tutorial (the MIDI page) would lie dimmed under the overlay, out of reach.
    DeclarativeUI::EscapeCloser::CloseAllBut(mShared, *mMain);
}

// Copies the step's zones into the overlay and completes them there: bounds at the current scale,
// and the component each zone belongs to. A zone without a parent name belongs to the main view,
// and one whose parent is not found gets null. This has to be finished before UpdateFocusRegions
// runs on them.
void TutorialAction::ShowZones(const Screen& screen)
{
    const float scale = mFocus->GetScale();
    std::vector<Zone>& zones = mFocus->GetZones();
    zones = screen.zones;
    for (Zone& zone : zones) {
        zone.scaledBounds = FocusGeometry::ScaleOutwards(zone.x, zone.y, zone.w, zone.h, scale);
        if (zone.parent.empty())
            zone.parentComponent = mFocus->GetMainView();
        else
            zone.parentComponent = mShared.mRootComponent != nullptr
                                       ? mShared.mRootComponent->FindChild(zone.parent, true)
                                       : nullptr;
    }
    // The new zones have not been shifted by any scrolling yet, so the offset starts again at 0
    // before the regions are updated.
    mFocus->SetAppliedScrollOffset(0);
    mFocus->UpdateFocusRegions();
    mFocus->repaint();
    TutoFocusComponent::TooltipTable& tooltips = mFocus->GetTooltips();
    // Filling the tooltips after repaint is early enough, because repaint only marks the area and
    // painting happens later on this same thread.
    tooltips = screen.tooltips;
    for (auto& [id, list] : tooltips)
        for (Tooltip& tooltip : list)
            tooltip.zone.scaledBounds =
                FocusGeometry::ScaleOutwards(tooltip.zone.x, tooltip.zone.y, tooltip.zone.w, tooltip.zone.h, scale);
}

// Splits the names at semicolons and skips empty parts and unknown names. For "A;;B" the parts are
// "A", an empty one at index 2 and "B", whose end is the string's size because no further
// semicolon is found. An empty string gives an empty list, which replaces the previous step's
// highlights.
void TutorialAction::ShowHighlighted(const Screen& screen)
{
    std::vector<SmartComponent*> found;
    std::size_t start = 0;
    const std::string& names = screen.components;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        if (end > start)
            if (SmartComponent* component = FindComponent(mShared, names.substr(start, end - start)))
                found.push_back(component);
        start = end + 1;
    }
    mFocus->SetHighlighted(found);
}

void TutorialAction::ShowTexts(const Screen& screen, std::size_t index)
{
    // A step with another kind of condition hides Next, so the user cannot skip past it with that
    // button.
    if (SmartComponent* nextButton = mList->GetNextButton())
        nextButton->setVisible(screen.condition == ConditionKind::Next);
    if (SmartComponent* prevButton = mList->GetPrevButton())
        prevButton->setVisible(index != 0);
    SmartComponent* textBox = mList->GetTextBox();
    // The box is hidden while its children are replaced and shown again once the new text has its
    // height.
    if (textBox != nullptr)
        textBox->setVisible(false);
    if (mTextDisplay != nullptr) {
        mTextDisplay->SetTextItems(screen.texts);
        mTextDisplay->UpdateText();
    }
    if (textBox != nullptr)
        textBox->setVisible(true);
    // The index counts from 0 and the label from 1: index 2 of 5 steps reads "3/5".
    if (SmartComponent* steps = mList->GetStepsLabel())
        steps->SetText(std::to_string(index + 1) + "/" + std::to_string(mSteps.size()));
}

// If the closing action fails, this returns false before anything is reset, and the tutorial stays
// current. With no current record the closing action is skipped but the rest still runs, so the
// closed signals also go out when nothing was running.
bool TutorialAction::CloseTuto()
{
    if (mCurrentTutorial != nullptr && !ExecuteAction(&mCurrentTutorial->closingAction)) {
        OLOG("gui", CLog::kError, "Tutorials - [CloseTuto] Couldn't close tutorial");
        return false;
    }
    (*mTutoLaunched)(0);
    (*mTutoClosedVoid)();
    SetAnimatorsSuspended(false);
    // Cleared before mSteps, whose elements it points to. A null pointer also makes the next
    // ShowStep begin at step 0.
    mCurrentStep = nullptr;
    mSteps.clear();
    // Not running any more before anything hides: hiding the main container closes nothing twice.
    mCurrentTutorial = nullptr;
    mCurrentTutorialIndex = -1;
    if (mMain != nullptr && mFocus != nullptr) {
        mFocus->setVisible(false);
        mMain->setVisible(false);
        mFocus->setWantsKeyboardFocus(false);
        ClearOverlay();
    }
    return true;
}

// Needs a valid mFocus, which CloseTuto has checked. Called after the overlay and main container
// are hidden, so a component inside them that held the keyboard focus no longer counts as showing
// and the focus is given to something visible.
void TutorialAction::ClearOverlay()
{
    mFocus->GetZones().clear();
    mFocus->GetTooltips().clear();
    mFocus->SetHighlighted({});
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    // A component on screen that already has the focus keeps it.
    if (focused != nullptr && focused->isShowing())
        return;
    // The list of tutorials when the side panel still shows it, else the panel itself.
    if (mList != nullptr && mList->isShowing())
        DeclarativeUI::KeysRecord::Give(*mList);
    else if (mShared.mRootComponent != nullptr && mShared.mRootComponent->isShowing())
        DeclarativeUI::KeysRecord::Give(*mShared.mRootComponent);
}

// --- launching from the list ---------------------------------------------------------------

JuceOndrelLib::MessagePopup& TutorialAction::RequireMessagePopup() const
{
    auto* popup = FindAs<JuceOndrelLib::MessagePopup>(mShared, JuceOndrelLib::MessagePopup::kTypeName);
    if (popup == nullptr)
        throw std::runtime_error("Mandatory component " + JuceOndrelLib::MessagePopup::kTypeName + " not found");
    return *popup;
}

void TutorialAction::SwitchLibraryButtonOff() const
{
    if (auto* library = FindAs<ButtonBase>(mShared, "Toolbar_Preset_Lib"))
        library->SetToggleState(false);
}

// Turns the name into an index for the overload below. An unknown name opens an error popup, and
// if that popup does not exist either, RequireMessagePopup throws.
void TutorialAction::ShouldOverrideCurrentPresetAndLoadTuto(const std::string& tutorialName)
{
    const int32_t index = GetTutoIdFromName(tutorialName);
    if (index != -1) {
        ShouldOverrideCurrentPresetAndLoadTuto(index);
        return;
    }
    OpenErrorPopup(RequireMessagePopup(), "Error while loading Tutorial: " + tutorialName);
}

void TutorialAction::OpenErrorPopup(JuceOndrelLib::MessagePopup& popup, const std::string& message)
{
    // The same popup also serves the override warning, so its type, message and first button are
    // set on every use.
    popup.SetPopupType(IMessagePopup::Error);
    popup.mWaiting = true;
    popup.SetMessage(message);
    popup.SetButton(
        0, "Ok",
        [this] {
            SwitchLibraryButtonOff();
            return true;
        },
        true, true);
    popup.Open();
}

void TutorialAction::ShouldOverrideCurrentPresetAndLoadTuto(int32_t index)
{
    // With no unsaved changes there is nothing to lose, so the tutorial starts at once without a
    // question.
    if (!mPresetManager.GetCurrentPreset().modified) {
        CloseTuto();
        LoadTuto(index);
        return;
    }
    JuceOndrelLib::MessagePopup& popup = RequireMessagePopup();
    popup.SetPopupType(IMessagePopup::Warning);
    popup.mWaiting = true;
    popup.SetMessage("Launching tutorial will override your current preset. Make sure you have saved your "
                     "modifications before continuing.");
    popup.SetButton(
        0, "Ok",
        [this, index] {
            RunGuarded("ShouldOverrideCurrentPresetAndLoadTuto", [this, index] {
                SwitchLibraryButtonOff();
                CloseTuto();
                return LoadTuto(index);
            });
            return true;
        },
        true, true);
    popup.SetButton(1, "Cancel", [] { return true; }, true, true);
    popup.Open();
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
