// The controller's side of the live GUI: attachment, clicks, marking by
// selection mode, signal-target rows and the anchoring of zones.
#include "TutoEditor/TutoEditorController.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Tutorials/TutoZoneSelection.h"
#include "widgets/buttons/Button.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::TutoEditor {

namespace {

// Removes the first match and leaves the list alone when the name is absent, so SelectComponent
// can call it on both of a step's lists without knowing which one holds the name.
void EraseFirst(std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        names.erase(found);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string NameOf(const juce::Component& component)
{
    return component.getName().toStdString();
}

// Attribute values for a text written by hand: a quote or "<" must not end the value.
std::string EscapeAttribute(const std::string& value)
{
    std::string escaped;
    // Each source character is looked at once, so the ampersand of an entity just added is not
    // escaped again: a<b&c becomes a&lt;b&amp;c.
    for (const char c : value) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

// The containers are looked up by name in the new GUI, and a name that is not there gives null.
// ChooseZoneParent skips a null toolbar, and a null viewport leaves a zone without a parent until
// a later pass.
void TutoEditorController::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    mRootComponent = shared.mRootComponent;
    const auto find = [&shared](const char* name) -> DeclarativeUI::SmartComponent* {
        const auto found = shared.mComponents.find(name);
        return found == shared.mComponents.end() ? nullptr : found->second;
    };
    mTopToolbar = find("Toolbar_Container");
    mMainViewport = find("Main Viewport");
    mBottomToolbar = find("Toolbar_bottom_BG");
    // After a rebuild the open step's components are new ones: mark them as the old ones were.
    if (mTutoOpen) {
        // Order matters: the marks are put on the components held in mHighlightedComponents and
        // mSignalTargets, so these are resolved before the mode is applied.
        ResolveStepComponents();
        ApplySelectionMode();
    }
}

// A click edits the step in two modes: 1 toggles any component in the step's list, 3 assigns a
// button to the selected signal row. With a tutorial open, the marks are redrawn and the observers
// told after every click, even one that changed nothing.
void TutoEditorController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    if (!mTutoOpen || component == nullptr)
        return;
    if (mSelectionMode == 1 && mCurrentStep != mSteps.end())
        SelectComponent(*component);
    else if (mSelectionMode == 3 && dynamic_cast<Button*>(component) != nullptr)
        SelectSignalTarget(*component);
    ApplySelectionMode();
    NotifyObservers();
}

// Works as a toggle on mHighlightedComponents. A second click takes the name out of both
// mComponents and mListeners, while a first click adds it to mComponents only if neither list has
// it, so a listener is not listed twice. The caller has checked that there is a current step.
void TutoEditorController::SelectComponent(DeclarativeUI::SmartComponent& component)
{
    const std::string name = NameOf(component);
    const auto highlighted = std::find(mHighlightedComponents.begin(), mHighlightedComponents.end(), &component);
    if (highlighted != mHighlightedComponents.end()) {
        SetMarked(&component, false);
        EraseFirst(mCurrentStep->mComponents, name);
        EraseFirst(mCurrentStep->mListeners, name);
        mHighlightedComponents.erase(highlighted);
        return;
    }
    SetMarked(&component, true);
    if (!Contains(mCurrentStep->mComponents, name) && !Contains(mCurrentStep->mListeners, name))
        mCurrentStep->mComponents.push_back(name);
    mHighlightedComponents.push_back(&component);
}

// Has three outcomes. Clicking the row's own target clears the row and its signal; clicking a
// component that another row already holds changes no row; any other button becomes the row's
// target with slot 1. A component is thus given to one row at a time.
void TutoEditorController::SelectSignalTarget(DeclarativeUI::SmartComponent& component)
{
    const int row = mSelectedSignalRow;
    const auto current = mSignalTargets.find(row);
    if (current != mSignalTargets.end() && current->second != nullptr && current->second->component != nullptr) {
        // The old target is unmarked before the duplicate check below. If that check ends the
        // method, the row keeps its target and ApplySelectionMode, called next by the click
        // handler, marks it again.
        SetMarked(current->second->component, false);
        if (current->second->component == &component) {
            // Copied first, because erasing the row destroys the SignalTarget that owns this
            // string.
            const std::string name = current->second->name;
            mSignalTargets.erase(current);
            RemoveSignal(name);
            return;
        }
    }
    for (const auto& [other, target] : mSignalTargets)
        if (target != nullptr && target->component == &component)
            return;
    const std::string name = NameOf(component);
    mSignalTargets[row] = std::make_unique<SignalTarget>(SignalTarget{name, 1, &component});
    SetSignalSlot(name, 1);
}

// Drops the raw pointers held here to a component that is going away, so that later marking does
// not touch a dead object. The step's own component names and signals stay, since they are text
// and do not depend on the component's life.
void TutoEditorController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == nullptr)
        return;
    if (component == mZoneSelection)
        mZoneSelection = nullptr;
    mHighlightedComponents.erase(std::remove(mHighlightedComponents.begin(), mHighlightedComponents.end(), component),
                                 mHighlightedComponents.end());
    // Erasing from a map invalidates the erased iterator, so the loop goes on from the one that
    // erase returns.
    for (auto row = mSignalTargets.begin(); row != mSignalTargets.end();)
        row = row->second != nullptr && row->second->component == component ? mSignalTargets.erase(row) : std::next(row);
    for (DeclarativeUI::SmartComponent** held : {&mRootComponent, &mTopToolbar, &mMainViewport, &mBottomToolbar})
        if (*held == component)
            *held = nullptr;
}

// Sets the marks from the lists instead of toggling them, so it can be called again at any time
// with the same result. In every handled mode both the components and the rows are set, which
// clears what the previous mode had marked; another mode value leaves the screen as it is.
void TutoEditorController::ApplySelectionMode()
{
    const auto markHighlighted = [this](bool marked) {
        for (DeclarativeUI::SmartComponent* component : mHighlightedComponents)
            SetMarked(component, marked);
    };
    // Marks the target of the selected row and unmarks the others; -1 stands for no row and
    // unmarks them all.
    const auto markRows = [this](int selected) {
        for (const auto& [row, target] : mSignalTargets)
            if (target != nullptr)
                SetMarked(target->component, row == selected);
    };
    switch (mSelectionMode) {
    case 0:
        markHighlighted(false);
        markRows(-1);
        SetOverlayVisible(false);
        break;
    case 1:
        markHighlighted(true);
        markRows(-1);
        SetOverlayVisible(false);
        break;
    case 2:
        SetOverlayVisible(true);
        markHighlighted(false);
        markRows(-1);
        break;
    case 3:
        // The selected row's target may also be highlighted: rows go last but it must stay marked.
        markHighlighted(false);
        markRows(mSelectedSignalRow);
        SetOverlayVisible(false);
        break;
    default:
        break;
    }
}

// Keeps two places in step: the rows with this name and the current step's signal map. The map
// entry is created if the name is new, which is how SelectSignalTarget adds a signal.
void TutoEditorController::SetSignalSlot(const std::string& name, int slot)
{
    for (const auto& [row, target] : mSignalTargets)
        if (target != nullptr && target->name == name)
            target->slot = slot;
    if (mTutoOpen && mCurrentStep != mSteps.end())
        mCurrentStep->mSignals[name] = slot;
}

void TutoEditorController::RemoveSignal(const std::string& name)
{
    if (mTutoOpen && mCurrentStep != mSteps.end())
        mCurrentStep->mSignals.erase(name);
}

DeclarativeUI::SmartComponent* TutoEditorController::GetSignalTarget(int row) const
{
    const auto found = mSignalTargets.find(row);
    return found == mSignalTargets.end() || found->second == nullptr ? nullptr : found->second->component;
}

// --- zone anchoring ---------------------------------------------------------------------------

DeclarativeUI::SmartComponent* TutoEditorController::ChooseZoneParent(const Tutorials::Zone& zone,
                                                                      float margin) const
{
    // Picks the part of the GUI a zone should follow vertically: top toolbar, then bottom toolbar,
    // then the viewport, which may be null. The caller must have checked mRootComponent, as it is
    // read here without a test.
    const float top = static_cast<float>(zone.scaledBounds.y);
    const float height = static_cast<float>(zone.scaledBounds.h);
    if (mTopToolbar != nullptr) {
        const juce::Rectangle<int> bounds = mTopToolbar->getBoundsInParent();
        if (static_cast<float>(bounds.getY() + bounds.getHeight()) * 0.5f >= top)
            return mTopToolbar;
    }
    if (mBottomToolbar != nullptr) {
        // The zone must be no taller than the band and must end inside or below it. With a toolbar
        // 50 high, a margin of 10 and a root ending at 800, the band is 60 and starts at 740: a
        // zone at 745 with height 40 ends at 785 and belongs to the toolbar, while one of height
        // 100 goes to the viewport.
        const float band = static_cast<float>(mBottomToolbar->getBoundsInParent().getHeight()) + margin;
        const juce::Rectangle<int> root = mRootComponent->getBoundsInParent();
        if (height <= band && top + height >= static_cast<float>(root.getY() + root.getHeight()) - band)
            return mBottomToolbar;
    }
    return mMainViewport;
}

void TutoEditorController::ResolveZoneParents()
{
    if (mZoneSelection == nullptr || mRootComponent == nullptr)
        return;
    const float scale = mRootComponent->GetScale();
    const float margin = 10.0f * scale;
    for (Tutorials::Zone& zone : mZoneSelection->GetZones()) {
        if (zone.parentComponent != nullptr)
            continue;
        DeclarativeUI::SmartComponent* parent = nullptr;
        // A zone that names its parent keeps its stored offset and only gets the pointer. If the
        // name is not found the pointer stays null, and the next call tries again.
        if (!zone.parent.empty()) {
            zone.parentComponent = mRootComponent->FindChild(zone.parent, true);
            continue;
        }
        parent = ChooseZoneParent(zone, margin);
        if (parent == nullptr)
            continue;
        zone.parentComponent = parent;
        const juce::Point<int> position = parent->getBoundsInParent().getPosition();
        const int y = mRootComponent->getLocalPoint(parent, position).y;
        // Dividing by the scale stores the offset in unscaled units: a difference of 100 at scale
        // 2 is kept as 50.
        zone.offsetY = static_cast<int32_t>(static_cast<float>(zone.scaledBounds.y - y) * (1.0f / scale));
    }
    // The overlay works on its own copy of the zones, so the resolved parents and offsets have to
    // be written back to the step.
    if (mCurrentStep != mSteps.end())
        mCurrentStep->mZones = mZoneSelection->GetZones();
}

void TutoEditorController::WriteZonesIntoText(std::string& text, std::size_t start)
{
    if (text.empty() || mZoneSelection == nullptr)
        return;
    // The trailing space keeps a longer tag that begins with the same letters from matching.
    static const std::string kOpening = "<zone ";
    std::size_t position = text.find(kOpening, start);
    // Zones and elements are paired by order: the first zone goes with the first element found
    // from start, the second with the next. A zone that is not rewritten still uses up its
    // element, or the following ones would shift.
    for (const Tutorials::Zone& zone : mZoneSelection->GetZones()) {
        if (position != std::string::npos && zone.parentComponent != nullptr && zone.parent.empty()) {
            const std::size_t end = text.find("/>", position);
            if (end != std::string::npos) {
                const auto attribute = [](const char* name, const std::string& value) {
                    return std::string(name) + "=\"" + EscapeAttribute(value) + "\" ";
                };
                const std::string element = kOpening + attribute("x", std::to_string(zone.x)) +
                                            attribute("y", std::to_string(zone.y)) +
                                            attribute("w", std::to_string(zone.w)) +
                                            attribute("h", std::to_string(zone.h)) + attribute("id", zone.id) +
                                            attribute("parent", NameOf(*zone.parentComponent)) +
                                            attribute("offset-y", std::to_string(zone.offsetY)) + "/";
                // The replaced range ends with the slash, and the closing bracket after it stays
                // in the text. That is why the new element ends in a slash without a bracket.
                text.replace(position, end - position + 1, element);
            }
        }
        if (position != std::string::npos)
            position = text.find(kOpening, position + kOpening.size());
    }
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
