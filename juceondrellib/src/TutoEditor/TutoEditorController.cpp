/*
 * Holds the tutorial being edited and carries out the editor's commands on it. Loading parses the
 * file into mDocument and makes one StepController per readable "screen"; the steps point into
 * that document, so they must be cleared before it is replaced. Adding, removing and moving steps
 * changes both mSteps and the children of mRootNode, then tells the observers. mCurrentStep is an
 * iterator into mSteps, and its end means that no step is current. The overlay shows the current
 * step's zones, and SaveTuto writes the steps into the document before the document goes to disk.
 */
#include "TutoEditor/TutoEditorController.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/manager/PresetSpellChecker.h"
#include "files/Resources.h"
#include "Tutorials/TutoZoneSelection.h"
#include "Tutorials/TutorialAction.h"
#include "Utils/XMLAllocation.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace {

bool Exists(const std::string& path)
{
    // With the error_code overload a path that cannot be examined counts as missing and does not
    // throw.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

std::string FindResource(const char* name)
{
    std::string path;
    if (!Ondrel::Resources::GetInstance()->FindFile(name, path, false, true))
        return {};
    return path;
}

} // namespace

TutoEditorController::TutoEditorController(IPresetManager* presetManager, Tutorials::TutorialAction* tutoAction,
                                           Tutorials::TutoZoneSelection* zoneSelection,
                                           DeclarativeUI::SShared* sharedContext, bool debugMode)
    : DeclarativeUI::SmartComponent("Tuto Editor"),
      mPresetManager(presetManager),
      mDocument(std::make_unique<rapidxml::xml_document<char>>()),
      mTutoAction(tutoAction),
      mZoneSelection(zoneSelection),
      mCurrentStep(mSteps.end()),
      mSharedContext(sharedContext),
      mDebugMode(debugMode)
{
    ISmartComponentListener::name = "Tuto Editor Listener";
    const std::string affix = FindResource("dictionary/en_US.aff");
    const std::string dictionary = FindResource("dictionary/en_US.dic");
    const std::string extra = FindResource("dictionary/en_US_ondrel.dic");
    // The spell checker needs both files; without them mSpellChecker stays null.
    if (Exists(affix) && Exists(dictionary)) {
        mSpellChecker = std::make_unique<PresetSpellChecker>(affix, dictionary);
        mSpellChecker->AddDictionary(extra);
    }
    mTutoPresetPrefix =
        "/" + InstrumentCatalogue::GetFullName(InstrumentCatalogue::kOwnInstrumentId, true) + "/" + "Tutorials";
    if (mPresetManager != nullptr)
        mTutoPresetFolder = mPresetManager->GetPresetsFolder() + mTutoPresetPrefix;
}

TutoEditorController::~TutoEditorController()
{
    // The components are not owned and can go on being shown after the editor closes, so their
    // marks are taken off before the lists that lead to them are cleared.
    for (DeclarativeUI::SmartComponent* component : mHighlightedComponents)
        SetMarked(component, false);
    for (const auto& [row, target] : mSignalTargets)
        if (target != nullptr)
            SetMarked(target->component, false);
    mHighlightedComponents.clear();
    mSignalTargets.clear();
    mSpellChecker.reset();
    SetOverlayVisible(false);
}

void TutoEditorController::SetMarked(DeclarativeUI::SmartComponent* component, bool marked)
{
    if (component == nullptr)
        return;
    component->mHighlighted = marked;
    component->repaint();
}

// --- the open tutorial ------------------------------------------------------------------------

void TutoEditorController::LoadTutoFromPath(const std::string& path)
{
    // A path without a file is only remembered: steps and document stay, and SaveTuto writes
    // nothing as long as no file exists there.
    if (!Exists(path)) {
        mTutoPath = path;
        return;
    }
    {
        // A file that does not parse throws here, with the open tutorial kept whole: its path too,
        // or a later save would write the emptied document over the file the author must mend.
        auto probe = std::make_unique<rapidxml::xml_document<char>>();
        std::string probeText;
        xml_tools::ParseFile(path, probe, probeText, false);
    }
    mTutoPath = path;
    // The steps go first because their mScreen pointers lead into the old document. rapidxml nodes
    // refer to the text they were parsed from, so mDocumentText is held beside mDocument and
    // cleared only after the old document is gone.
    mSteps.clear();
    mCurrentStep = mSteps.end();
    mHighlightedComponents.clear();
    mRootNode = nullptr;
    mDocument = std::make_unique<rapidxml::xml_document<char>>();
    mDocumentText.clear();
    if (xml_tools::ParseFile(path, mDocument, mDocumentText, false))
        mRootNode = mDocument->first_node("rootnode");
    mTutoIndex = kNotListed;
    if (mTutoAction != nullptr) {
        const auto list = mTutoAction->GetTutoList();
        // The loop ends before kNotListed, so a position found in the list can never be mistaken
        // for that mark.
        for (std::size_t i = 0; i < list.size() && i < kNotListed; ++i)
            if (list[i].first == path) {
                mTutoIndex = static_cast<uint8_t>(i);
                break;
            }
    }
    int index = 0;
    // The index counts elements, including those that fail to load. If the second of three screens
    // has the zone coordinate "abc", the steps get the indices 0 and 2, and the failed element
    // stays in the document.
    for (rapidxml::xml_node<char>* screen = mRootNode != nullptr ? mRootNode->first_node("screen") : nullptr;
         screen != nullptr; screen = screen->next_sibling("screen"), ++index) {
        try {
            mSteps.emplace_back(index, screen, mZoneSelection);
        } catch (const std::exception& error) {
            OLOG("gui", CLog::kError, "[LoadTutoFromPath] Failed to load tutorial", path, " : ", error.what());
        }
    }
    // A file without steps is still open, so AddStep works on it; begin() then equals end() and no
    // step is current. Zones and components are set before the notification, so the observers read
    // the new state.
    mTutoOpen = true;
    mCurrentStep = mSteps.begin();
    ShowCurrentStepZones();
    ResolveStepComponents();
    NotifyObservers();
}

void TutoEditorController::LoadTutoFromName(const std::string& name)
{
    if (mTutoAction == nullptr) {
        OLOG("gui", CLog::kError, "[LoadTutoFromName] mTutoAction is null");
        return;
    }
    mTutoIndex = static_cast<uint8_t>(mTutoAction->GetTutoIdFromName(name));
    const auto list = mTutoAction->GetTutoList();
    if (list.empty())
        return;
    // An index beyond the list falls back to the first entry: 7 in a list of three opens entry 0.
    // After a successful load, LoadTutoFromPath has set mTutoIndex again from the path.
    const std::size_t entry = mTutoIndex < list.size() ? mTutoIndex : 0;
    LoadTutoFromPath(list[entry].first);
}

void TutoEditorController::SaveTuto()
{
    if (!Exists(mTutoPath))
        return;
    // Has to run before the steps are written, because WriteZones takes a zone's parent from
    // parentComponent or from the stored name.
    ResolveZoneParents();
    for (StepController& step : mSteps)
        step.WriteComponentsAndListeners(*mDocument);
    if (!xml_tools::SaveFile(mTutoPath, mDocument))
        OLOG("gui", CLog::kError, "[SaveTuto] Couldn't write ", mTutoPath);
}

void TutoEditorController::RunTuto()
{
    if (!mTutoOpen)
        return;
    if (mTutoAction == nullptr) {
        OLOG("gui", CLog::kError, "[RunTuto] mTutoAction is null");
        return;
    }
    // Saving comes first, so that the file holds the edits before the tutorials are reloaded and
    // this one is started by its index.
    SaveTuto();
    if (mSharedContext != nullptr)
        mTutoAction->ReloadTutorials(*mSharedContext);
    mTutoAction->CloseTuto();
    mTutoAction->LoadTuto(mTutoIndex);
}

void TutoEditorController::SelectStep(int index)
{
    // The argument is a step's mIndex, not its position in the list; the two differ once steps
    // were moved or removed. An unknown index changes nothing.
    const auto found = FindStep(index);
    if (found == mSteps.end())
        return;
    // The overlay holds the zones as last edited on screen. They go back into the step being left
    // before mCurrentStep moves, since ShowCurrentStepZones then replaces them in the overlay.
    if (mCurrentStep != mSteps.end() && mZoneSelection != nullptr)
        mCurrentStep->mZones = mZoneSelection->GetZones();
    mCurrentStep = found;
    ShowCurrentStepZones();
    ResolveStepComponents();
    NotifyObservers();
}

void TutoEditorController::RemoveStep(int index)
{
    const auto found = FindStep(index);
    if (found == mSteps.end())
        return;
    // remove_node requires the node to be a child of the element it is called on, hence the test
    // of the parent.
    if (mRootNode != nullptr && found->mScreen != nullptr && found->mScreen->parent() == mRootNode)
        mRootNode->remove_node(found->mScreen);
    // mCurrentStep must leave the step before erase makes its iterator invalid. Of A, B and C,
    // removing a current C selects B, and removing a current A also selects B; removing the only
    // step leaves the end.
    if (found == mCurrentStep) {
        if (found != mSteps.begin())
            mCurrentStep = std::prev(found);
        else
            mCurrentStep = std::next(found);
    }
    mSteps.erase(found);
    NotifyObservers();
    ResolveStepComponents();
    ShowCurrentStepZones();
}

void TutoEditorController::RemoveSubstep(int position)
{
    if (!mTutoOpen || mCurrentStep == mSteps.end())
        return;
    auto& substeps = mCurrentStep->mSubsteps;
    // A position outside the list removes nothing, but the observers are told all the same.
    if (position >= 0 && static_cast<std::size_t>(position) < substeps.size())
        substeps.erase(substeps.begin() + position);
    NotifyObservers();
    ResolveStepComponents();
}

void TutoEditorController::ResolveStepComponents()
{
    mHighlightedComponents.clear();
    if (mCurrentStep != mSteps.end())
        for (const auto* list : {&mCurrentStep->mComponents, &mCurrentStep->mListeners})
            for (const std::string& name : *list) {
                DeclarativeUI::SmartComponent* component = FindComponent(name);
                // A component named in both lists is entered once, and names without a component
                // are skipped.
                if (component != nullptr && std::find(mHighlightedComponents.begin(), mHighlightedComponents.end(),
                                                      component) == mHighlightedComponents.end())
                    mHighlightedComponents.push_back(component);
            }
    mSignalTargets.clear();
    if (mCurrentStep == mSteps.end())
        return;
    int row = 0;
    for (const auto& [name, slot] : mCurrentStep->mSignals) {
        // At most six rows, 0 to 5. A row number is used up only when the component is found, so
        // the rows have no gaps: with eight signals and the second one unknown, the rows hold the
        // first and the third to seventh.
        if (row > 5)
            break;
        if (DeclarativeUI::SmartComponent* component = FindComponent(name))
            mSignalTargets[row++] = std::make_unique<SignalTarget>(SignalTarget{name, slot, component});
    }
}

void TutoEditorController::ResetTutorial()
{
    // As in LoadTutoFromPath, the steps are cleared before their document. With mTutoOpen false,
    // AddStep, RemoveSubstep and RunTuto do nothing. No observer is told here.
    mSteps.clear();
    mCurrentStep = mSteps.end();
    mHighlightedComponents.clear();
    mSignalTargets.clear();
    mTutoPath.clear();
    mTutoIndex = 0;
    mRootNode = nullptr;
    mDocument = std::make_unique<rapidxml::xml_document<char>>();
    mDocumentText.clear();
    mTutoOpen = false;
}

// --- steps and observers ----------------------------------------------------------------------

void TutoEditorController::AddObserver(TutoCompObserver* observer)
{
    // The pointer is not owned and duplicates are not filtered: an observer added twice is updated
    // twice.
    mObservers.push_back(observer);
}

void TutoEditorController::NotifyObservers()
{
    // A copy: an observer may register another while it updates.
    const std::vector<TutoCompObserver*> observers = mObservers;
    // An observer added during this loop gets its first Update with the next notification.
    for (TutoCompObserver* observer : observers)
        if (observer != nullptr)
            observer->Update();
}

void TutoEditorController::AddStep()
{
    if (!mTutoOpen)
        return;
    // The new step goes right after the current one, or last when none is current; the end
    // iterator itself must not be advanced.
    const StepList::iterator insertAt = mCurrentStep == mSteps.end() ? mSteps.end() : std::next(mCurrentStep);
    rapidxml::xml_node<char>* screen =
        XMLUtils::AllocateNode(*mDocument, rapidxml::node_element, "screen", 0, nullptr, 0);
    screen->append_attribute(XMLUtils::AllocateAttribute(*mDocument, "cond", 0, "next", 0));
    screen->append_attribute(XMLUtils::AllocateAttribute(*mDocument, "components", 0, "", 0));
    screen->append_attribute(XMLUtils::AllocateAttribute(*mDocument, "title", 0, "No Title", 0));
    // One more than the largest index in use: a count of steps could repeat an index after a removal.
    int index = 0;
    // With the indices 0 and 2 left after a removal, the new step gets 3, where the count would
    // give 2 again.
    for (const StepController& step : mSteps)
        index = std::max(index, step.mIndex + 1);
    // Built with a null element so that nothing is read from the new screen: its empty
    // "components" would otherwise put one empty name into mComponents.
    StepController step(index, nullptr, mZoneSelection);
    step.mScreen = screen;
    step.mTitle = "No Title";
    mCurrentStep = mSteps.insert(insertAt, std::move(step));
    if (mRootNode == nullptr) {
        // A file without "rootnode" gets one, so that the step is written.
        mRootNode = XMLUtils::AllocateNode(*mDocument, rapidxml::node_element, "rootnode", 0, nullptr, 0);
        mDocument->append_node(mRootNode);
    }
    // The element takes the same place as the step: before the following step's screen, or at the
    // end. insert_node requires that screen to be a child of mRootNode, so the parent is checked.
    const StepList::iterator following = std::next(mCurrentStep);
    rapidxml::xml_node<char>* before = following != mSteps.end() ? following->mScreen : nullptr;
    if (before != nullptr && before->parent() == mRootNode)
        mRootNode->insert_node(before, screen);
    else
        mRootNode->append_node(screen);
    ShowZones(mCurrentStep->mZones);
    NotifyObservers();
    ResolveStepComponents();
}

namespace {

// Swaps two adjacent siblings (first directly before second) under parent.
void SwapWithNext(rapidxml::xml_node<char>& parent, rapidxml::xml_node<char>* first)
{
    rapidxml::xml_node<char>* second = first->next_sibling();
    if (second == nullptr)
        return;
    // rapidxml inserts only a node without a parent, so second is unlinked before it goes in front
    // of first.
    parent.remove_node(second);
    parent.insert_node(first, second);
}

} // namespace

void TutoEditorController::MoveStepUp()
{
    if (mCurrentStep == mSteps.begin() || mCurrentStep == mSteps.end())
        return;
    const StepList::iterator previous = std::prev(mCurrentStep);
    if (mRootNode != nullptr && previous->mScreen != nullptr && previous->mScreen->parent() == mRootNode)
        SwapWithNext(*mRootNode, previous->mScreen);
    // splice relinks the list node without copying it, so mCurrentStep stays valid and still means
    // the same step. With C current, A, B, C becomes A, C, B.
    mSteps.splice(previous, mSteps, mCurrentStep);
    NotifyObservers();
    ResolveStepComponents();
}

void TutoEditorController::MoveStepDown()
{
    if (mCurrentStep == mSteps.end() || std::next(mCurrentStep) == mSteps.end())
        return;
    if (mRootNode != nullptr && mCurrentStep->mScreen != nullptr && mCurrentStep->mScreen->parent() == mRootNode)
        SwapWithNext(*mRootNode, mCurrentStep->mScreen);
    // splice inserts before the given position, so the target lies two further on: with A current
    // in A, B, C the step goes before C, giving B, A, C. The check above ensures that two steps
    // forward is at most the end.
    mSteps.splice(std::next(mCurrentStep, 2), mSteps, mCurrentStep);
    NotifyObservers();
    ResolveStepComponents();
}

StepController* TutoEditorController::CurrentStep()
{
    // The pointer stays good while steps are added or moved, and ends with the removal of its step
    // or the clearing of the list.
    return mCurrentStep == mSteps.end() ? nullptr : &*mCurrentStep;
}

int TutoEditorController::CurrentStepNumber() const
{
    // Numbers start at 1, and 1 is also the answer when no step is current.
    if (mCurrentStep == mSteps.end())
        return 1;
    return static_cast<int>(std::distance(mSteps.begin(), StepList::const_iterator(mCurrentStep))) + 1;
}

// --- helpers ----------------------------------------------------------------------------------

void TutoEditorController::ShowZones(const std::vector<Tutorials::Zone>& zones)
{
    // The OpenGL pass draws the published zones; the editor never calls OpenGL itself.
    if (mZoneSelection != nullptr)
        mZoneSelection->SetZones(zones);
}

void TutoEditorController::ShowCurrentStepZones()
{
    // Without a current step an empty list is published, so the overlay does not keep the zones of
    // a step that is gone.
    ShowZones(mCurrentStep != mSteps.end() ? mCurrentStep->mZones : std::vector<Tutorials::Zone>());
}

TutoEditorController::StepList::iterator TutoEditorController::FindStep(int index)
{
    return std::find_if(mSteps.begin(), mSteps.end(), [index](const StepController& step) {
        return step.mIndex == index;
    });
}

DeclarativeUI::SmartComponent* TutoEditorController::FindComponent(const std::string& name) const
{
    if (mSharedContext == nullptr)
        return nullptr;
    const auto found = mSharedContext->mComponents.find(name);
    return found == mSharedContext->mComponents.end() ? nullptr : found->second;
}

void TutoEditorController::SetOverlayVisible(bool visible)
{
    if (mZoneSelection != nullptr)
        mZoneSelection->setVisible(visible);
}

std::string TutoEditorController::FormatDate(const std::tm& time)
{
    std::ostringstream text;
    // English month names whatever the user's locale.
    text.imbue(std::locale::classic());
    // 5 March, 14:07:09 gives "05-March_14-07-09"; the year is not part of the text.
    text << std::put_time(&time, "%d-%B_%H-%M-%S");
    return text.str();
}

std::string TutoEditorController::GetDateString()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // localtime_r fills the caller's own struct, where std::localtime would return a shared static
    // one.
    localtime_r(&now, &local);
    return FormatDate(local);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
