/*
 * Builds the debug tool's panel and turns clicks into actions. onSmartComponentClicked handles the
 * panel's own buttons first; then an Alt-click on a GUI component goes through Select, which marks
 * it and hands it to the parameter editor and the mover. The selection and the two editors'
 * targets are borrowed pointers to the same component, so its deletion has to arrive through
 * onSmartComponentDeleted before they are used again. The view is borrowed too, and rebuild and
 * repaint zones do nothing without it.
 */
#include "Debug/DebugController.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "Debug/LogLevelEditor.h"
#include "Debug/SmartComponentMover.h"
#include "Debug/SmartComponentParamEditor.h"
#include "Debug/WidgetEditorLauncher.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "widgets/buttons/Button.h"

namespace Ondrel::JuceOndrelLib::Debug {

DebugController::DebugController(Ondrel::IPresetManager* presetManager, bool openWidgetEditor)
    : SmartComponent("Debug Tool"), mPresetManager(presetManager), mWidgetEditor(std::make_unique<WidgetEditorLauncher>())
{
    ISmartComponentListener::name = "Debug Tool Listener";
    mRebuildButton = CreateButton(*this, this, kRebuildButtonName, "Rebuild");
    mDebugRepaintButton = CreateButton(*this, this, "Debug Repaint", "Show Repaint Zones", true);
    mWidgetEditorButton = CreateButton(*this, this, "Widget Editor", "Widget Editor");
    mComponentMover = std::make_unique<SmartComponentMover>("Component Mover");
    mComponentParamEditor = std::make_unique<SmartComponentParamEditor>("Component Param Editor");
    addAndMakeVisible(*mComponentMover);
    addAndMakeVisible(*mComponentParamEditor);
    mLogLevelEditor = std::make_unique<LogLevelEditor>("Log Level Editor");
    addAndMakeVisible(*mLogLevelEditor);
    if (openWidgetEditor)
        OpenWidgetEditor();
}

DebugController::~DebugController()
{
    // Deselecting detaches the editors, so it has to run while both still exist; the timer stops
    // first so that no delayed deselect is left pending.
    stopTimer();
    DeselectComponent();
    mRebuildButton->RemoveListener(this);
    mDebugRepaintButton->RemoveListener(this);
    mWidgetEditorButton->RemoveListener(this);
    mBaseView = nullptr;
    mWidgetEditor.reset();
    mWidgetEditorButton.reset();
    mDebugRepaintButton.reset();
    mRebuildButton.reset();
    mLogLevelEditor.reset();
    mComponentParamEditor.reset();
    mComponentMover.reset();
}

std::unique_ptr<Button> DebugController::CreateButton(juce::Component& parent,
                                                      DeclarativeUI::ISmartComponentListener* listener,
                                                      const std::string& name, const std::string& text, bool toggle)
{
    auto button = std::make_unique<Button>(name, toggle ? 1 : 0);
    button->mNoAlphaHitTest = true;
    button->SetText(text);
    const juce::Colour background = AColour::GetInstance()->GetColour("popupmenu-bg");
    const juce::Colour textColour = AColour::GetInstance()->GetColour("popupmenu-text");
    button->SetBackgroundColourOfState(false, background);
    button->SetBackgroundColourOfState(true, juce::Colour(kButtonOnColour));
    button->SetTextColourOfState(false, textColour);
    button->SetTextColourOfState(true, textColour);
    // The caller owns the button and takes the listener off again before destroying it, as the
    // destructors of this class and LogLevelEditor do.
    button->AddListener(listener);
    button->setVisible(true);
    parent.addAndMakeVisible(*button);
    return button;
}

void DebugController::LayoutChildren()
{
    const int width = getWidth();
    mComponentMover->setBounds(0, 0, width, 250);
    mComponentParamEditor->setBounds(0, 250, width, 180);
    mLogLevelEditor->setBounds(0, 430, width, 180);
    // Subtracting 70, half the button width, centres the buttons at one fifth, one half and four
    // fifths: a width of 600 gives x 50, 230 and 410.
    const int xs[] = {width / 5 - 70, width / 2 - 70, (4 * width) / 5 - 70};
    Button* buttons[] = {mRebuildButton.get(), mDebugRepaintButton.get(), mWidgetEditorButton.get()};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setBounds(xs[i], 630, 140, 35);
        buttons[i]->Text().SetFontSize(12.0f);
    }
    // This comes after the panels have their bounds, because PlaceTitleAndRows takes the title's
    // width from getWidth().
    for (DebugComponentEditor* editor :
         {static_cast<DebugComponentEditor*>(mComponentParamEditor.get()), static_cast<DebugComponentEditor*>(mComponentMover.get())})
        editor->LayoutChildren();
}

void DebugController::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == nullptr)
        return;
    if (component == mRebuildButton.get()) {
        Rebuild();
        return;
    }
    if (component == mDebugRepaintButton.get()) {
        SetRepaintZones(mDebugRepaintButton->GetToggleState());
        return;
    }
    if (component == mWidgetEditorButton.get()) {
        OpenWidgetEditor();
        return;
    }
    if (!e.mods.isAltDown())
        return;
    // A second Alt-click on the selected component ends the selection, but only after
    // kDeselectDelayMs, through timerCallback. Another component replaces the selection at once,
    // the old overlay being cleared first.
    if (mSelectedComponent != nullptr) {
        if (mSelectedComponent == component) {
            startTimer(kDeselectDelayMs);
            return;
        }
        DeselectComponent();
    }
    Select(*component);
    ShowInWidgetEditor(*component);
}

void DebugController::Select(DeclarativeUI::SmartComponent& component)
{
    mSelectedComponent = &component;
    // The one flag is both the selection and its red overlay.
    component.mHighlighted = true;
    component.repaint();
    setWantsKeyboardFocus(true);
    DeclarativeUI::KeysRecord::Give(*this);
    mComponentParamEditor->AttachTarget(&component);
    mComponentMover->AttachTarget(&component);
}

void DebugController::DetachEditors()
{
    // The target is still alive here, so AttachTarget(nullptr) can unregister each editor from it;
    // for a dying one ForgetTarget is used instead.
    mComponentParamEditor->AttachTarget(nullptr);
    mComponentMover->AttachTarget(nullptr);
}

void DebugController::DeselectComponent()
{
    if (mSelectedComponent == nullptr)
        return;
    mSelectedComponent->mHighlighted = false;
    mSelectedComponent->repaint();
    DetachEditors();
    mSelectedComponent = nullptr;
}

void DebugController::timerCallback()
{
    DeselectComponent();
    // A JUCE timer repeats until stopped; this makes the deselect happen once.
    stopTimer();
}

void DebugController::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // The editors hear of it too (they listen to their target); both forget it untouched.
    if (component != nullptr && component == mComponentParamEditor->GetTarget())
        mComponentParamEditor->ForgetTarget();
    // Null is ruled out because an editor without a target would otherwise match it.
    if (component != nullptr && component == mComponentMover->GetTarget())
        mComponentMover->ForgetTarget();
    if (component == mSelectedComponent) {
        // A pending deselect is dropped with the component, or it could end a selection made in
        // the meantime.
        stopTimer();
        mSelectedComponent = nullptr;
    }
}

void DebugController::Rebuild()
{
    if (mBaseView == nullptr)
        return;
    mBaseView->RequestRebuild();
}

void DebugController::SetRepaintZones(bool on)
{
    if (mBaseView == nullptr || mBaseView->mViewComp == nullptr)
        return;
    mBaseView->mViewComp->SetShowRepaintZones(on);
}


} // namespace Ondrel::JuceOndrelLib::Debug
