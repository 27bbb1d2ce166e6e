// The patch bay's gestures: pulling a cable, carrying it, dropping it, and
// unplugging the cables of jacks that are hidden.
#include "widgets/patching/CableManager.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "Preset/manager/IPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Either the right button or Ctrl with any button asks for the menu. Drag and click test this with
// opposite sense, so a menu request can't also pull a cable.
bool IsPopupRequest(const juce::MouseEvent& e)
{
    return e.mods.isRightButtonDown() || e.mods.isCtrlDown();
}

} // namespace

// A null component yields -1 even when the list holds empty slots, so Drop can pass on a failed
// cast unchecked.
int CableManager::InputIndexOf(const SmartComponent* component) const
{
    for (size_t p = 0; p < mInputs.size(); ++p)
        if (mInputs[p] != nullptr && mInputs[p] == component)
            return static_cast<int>(p);
    return -1;
}

int CableManager::OutputIndexOf(const SmartComponent* component) const
{
    for (size_t o = 0; o < mOutputs.size(); ++o)
        if (mOutputs[o] != nullptr && mOutputs[o] == component)
            return static_cast<int>(o);
    return -1;
}

IUndoSystem* CableManager::GetUndoSystem() const
{
    Ondrel::IPresetManager* presets = mGenerator != nullptr ? mGenerator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

// Closes only a transaction that BeginGesture opened itself; one that was already open stays with
// whoever opened it. The flag is cleared first, so it doesn't stay set when the undo system can no
// longer be reached.
void CableManager::EndTransaction()
{
    if (!mTransactionOpened)
        return;
    mTransactionOpened = false;
    if (IUndoSystem* undo = GetUndoSystem())
        undo->EndTransaction(false);
}

// A false side flag leaves that side's borders as they are instead of hiding them: (true, false,
// true) marks the inputs and doesn't touch the outputs.
void CableManager::SetBordersShown(bool inputs, bool outputs, bool shown)
{
    const auto apply = [shown](SmartComponent* jack) {
        if (jack == nullptr)
            return;
        jack->SetBorderShown(shown);
        jack->RepaintWholePaintingArea();
    };
    if (inputs)
        for (CableInput* jack : mInputs)
            apply(jack);
    if (outputs)
        for (CableOutput* jack : mOutputs)
            apply(jack);
}

void CableManager::onSmartComponentMouseDrag(SmartComponent* jack, const juce::MouseEvent& e)
{
    if (IsPopupRequest(e) || jack == nullptr)
        return;
    WakeUp();
    const juce::Point<int> mouse = e.getPosition() + PositionOf(*jack);
    if (HasSignal(BuiltInSignal::ComponentDraggedY))
        Raise(BuiltInSignal::ComponentDraggedY, mouse.y);
    // Once a drag has picked its state, later events move just the free end, until mouse up sets
    // Idle again.
    if (mDragState != Idle) {
        mCurrentCable->DragFreeEnd(mouse.x, mouse.y);
        RepaintTest(*mCurrentCable);
        return;
    }
    if (const int input = InputIndexOf(jack); input >= 0) {
        BeginGesture(input, mouse);
        return;
    }
    const int output = OutputIndexOf(jack);
    if (output < 0)
        return;
    mDragJack = jack;
    mDragSourceIndex = output;
    mDragState = FromOutput;
    SetBordersShown(true, false, true);
    mCurrentCable->GetStyle().SetColour(mOutputs[static_cast<size_t>(output)]->mCableColour);
    const juce::Point<int> fixed = CentreOf(*jack);
    mCurrentCable->Reset(fixed.x, fixed.y, mouse.x, mouse.y);
    RepaintTest(*mCurrentCable);
    mCurrentCable->GetStyle().setVisible(true);
}

void CableManager::BeginGesture(int input, juce::Point<int> mouse)
{
    CableInput* jack = mInputs[static_cast<size_t>(input)];
    mDragJack = jack;
    mDragSourceIndex = GetInputIndex(input);
    CableOutput* output = mDragSourceIndex >= 0 && mDragSourceIndex < static_cast<int>(mOutputs.size())
                              ? mOutputs[static_cast<size_t>(mDragSourceIndex)]
                              : nullptr;
    // An item without an output jack keeps the current colour and starts as from an unconnected input.
    if (output != nullptr)
        mCurrentCable->GetStyle().SetColour(output->mCableColour);
    juce::Point<int> fixed;
    // With a source, the cable stays fixed at the output and its input end is carried, so the
    // inputs are marked as places to drop. Without one it is fixed at this jack and the outputs
    // are marked.
    if (mDragSourceIndex > mNoneIndex && output != nullptr) {
        mDragState = FromConnectedInput;
        fixed = CentreOf(*output);
        SetBordersShown(true, false, true);
    } else {
        mDragState = FromUnconnectedInput;
        fixed = CentreOf(*jack);
        SetBordersShown(false, true, true);
    }
    mCurrentCable->Reset(fixed.x, fixed.y, mouse.x, mouse.y);
    // Opened ahead of SetInputIndex below, so that unplugging here and plugging in at Drop fall
    // into one transaction, which mouse up ends. If another is already open, none is started and
    // the flag stays false.
    if (!mTransactionOpened)
        if (IUndoSystem* undo = GetUndoSystem(); undo != nullptr && !undo->IsTransactionOpen()) {
            undo->BeginTransaction("", true);
            mTransactionOpened = true;
        }
    RepaintTest(*mCurrentCable);
    // The cable leaves the jack as soon as it is pulled.
    SetInputIndex(input, mNoneIndex);
    mCurrentCable->GetStyle().setVisible(true);
}

// Runs after a plain click too; then Drop is skipped and EndTransaction returns at once. Drop has
// to come before the resets, since it reads mDragState and mDragJack, and before EndTransaction,
// so that its write still belongs to the gesture.
void CableManager::onSmartComponentMouseUp(SmartComponent*, const juce::MouseEvent&)
{
    WakeUp();
    startTimer(kTimerMs);
    if (mDragState != Idle)
        Drop();
    EndTransaction();
    SetBordersShown(true, true, false);
    mCurrentCable->GetStyle().setVisible(false);
    mDragState = Idle;
    mDragJack = nullptr;
}

void CableManager::Drop()
{
    const juce::Point<float> local = getLocalPoint(nullptr, GetPointer().position);
    const juce::Point<int> at(static_cast<int>(std::round(local.x)), static_cast<int>(std::round(local.y)));
    juce::Component* under = getComponentAt(at);
    const auto* target = dynamic_cast<const SmartComponent*>(under);
    const int targetInput = InputIndexOf(target);
    const int targetOutput = OutputIndexOf(target);
    // Example: input 2 holds item 3. Pulling its cable has already set input 2 to mNoneIndex;
    // dropping on input 5 writes 3 there, dropping back on input 2 restores it, and dropping
    // elsewhere leaves input 2 unplugged.
    switch (mDragState) {
    case FromOutput:
        if (targetInput >= 0 && OutputIndexOf(mDragJack) >= 0)
            SetInputIndex(targetInput, mDragSourceIndex);
        break;
    case FromUnconnectedInput:
        // In this state mDragSourceIndex holds the item the input had, not the input itself, so
        // the input is looked up from the jack.
        if (const int source = InputIndexOf(mDragJack); source >= 0 && targetOutput >= 0)
            SetInputIndex(source, targetOutput);
        break;
    case FromConnectedInput:
        if (targetInput >= 0)
            SetInputIndex(targetInput, mDragSourceIndex);
        break;
    default:
        break;
    }
}

void CableManager::onSmartComponentShowingChanged(SmartComponent* jack, bool showing)
{
    // Jacks also stop showing when the manager itself is hidden; that must not unplug anything, so
    // only a jack hidden within a showing manager counts.
    if (showing || mTearingDown || !isVisible() || !isShowing())
        return;
    if (GetEntries().empty() || !GetEntries().front().controller || GetEntries().front().controller->IsControllerBusy())
        return;
    if (const int input = InputIndexOf(jack); input >= 0) {
        SetInputIndex(input, mNoneIndex);
        return;
    }
    const auto* output = dynamic_cast<const CableOutput*>(jack);
    if (output == nullptr || OutputIndexOf(jack) < 0)
        return;
    const std::vector<std::string> items = GetItemNames();
    // The item is matched by the jack's target name. If that is item 3, each input whose index is
    // 3 is set to mNoneIndex; a name missing from the items changes nothing.
    const auto found = std::find(items.begin(), items.end(), output->mTarget);
    if (found == items.end())
        return;
    const int index = static_cast<int>(found - items.begin());
    for (int input = 0; input < static_cast<int>(mParamIds.size()); ++input)
        if (GetInputIndex(input) == index)
            SetInputIndex(input, mNoneIndex);
}

void CableManager::onSmartComponentClicked(SmartComponent* jack, const juce::MouseEvent& e)
{
    if (!IsPopupRequest(e) || jack == nullptr)
        return;
    if (InputIndexOf(jack) < 0 && OutputIndexOf(jack) < 0)
        return;
    ShowMenu(jack);
}

} // namespace Ondrel::JuceOndrelLib
