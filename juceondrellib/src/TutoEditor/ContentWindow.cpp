/*
 * Lays out the tutorial editor: a toolbar and scrolling step list on the left, step buttons below
 * it and the step editor on the right. The controller holds the steps; Update throws the list
 * items away, builds new ones from those steps and then calls resized to place them. The items are
 * heap objects owned by this window through mListContainer and freed in DeleteItems. A null
 * controller is accepted and gives an empty list.
 */
#include "TutoEditor/ContentWindow.h"

#include "TutoEditor/TutoEditorController.h"
#include "TutoEditor/TutoStepItem.h"

namespace Ondrel::JuceOndrelLib::TutoEditor {

ContentWindow::ContentWindow(TutoEditorController* controller)
    : mController(controller),
      mBackground(juce::Colour::fromString("FF1b1b20")),
      mToolbar(controller, this),
      mStepEditor(controller)
{
    mListViewport.setScrollBarThickness(5);
    addAndMakeVisible(mListContainer);
    addAndMakeVisible(mToolbar);
    // Added hidden, like the buttons below; Update shows them once a tutorial is open.
    addChildComponent(mStepEditor);
    addAndMakeVisible(mListViewport);
    // This moves the container from the window into the viewport. The false keeps the viewport
    // from deleting it, which would be wrong for a member object.
    mListViewport.setViewedComponent(&mListContainer, false);
    mNewStepButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mNewStepButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    for (juce::TextButton* button : {&mMoveUpButton, &mMoveDownButton})
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton}) {
        button->setLookAndFeel(&mLookAndFeel);
        addChildComponent(*button);
        button->addListener(this);
    }
    if (mController != nullptr)
        mController->AddObserver(this);
}

ContentWindow::~ContentWindow()
{
    DeleteItems();
    // The buttons must let go of mLookAndFeel before the members are destroyed, as JUCE does not
    // allow a look-and-feel to go while a component still uses it.
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
        button->setLookAndFeel(nullptr);
}

void ContentWindow::DeleteItems()
{
    // Runs backwards because a deleted component removes itself from its parent, which would shift
    // the indexes of the children after it.
    for (int i = mListContainer.getNumChildComponents() - 1; i >= 0; --i)
        delete mListContainer.getChildComponent(i);
}

std::vector<TutoStepItem*> ContentWindow::GetItems() const
{
    std::vector<TutoStepItem*> items;
    for (juce::Component* child : mListContainer.getChildren())
        if (auto* item = dynamic_cast<TutoStepItem*>(child))
            items.push_back(item);
    return items;
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Width of one button, so that three fit under the list. At a width of 900 this is 80: the
    // buttons start at 20, 100 and 180 and end at 260, the list container's width, and the editor
    // takes 300 to 900.
    const int b = w / 9 - 20;
    mToolbar.setBounds(0, 0, w / 3, 30);
    mStepCount = mController != nullptr ? static_cast<int>(mController->mSteps.size()) : 0;
    mListViewport.setBounds(0, 30, w / 3 - 20, h - 60);
    mListContainer.setBounds(0, 30, w / 3 - 40, 35 * mStepCount);
    const int items = mListContainer.getNumChildComponents();
    // Both limits are needed because the controller's step count can differ from the number of
    // items until Update has rebuilt the list.
    for (int i = 0; i < mStepCount && i < items; ++i)
        mListContainer.getChildComponent(i)->setBounds(20, 35 * i, w / 3 - 60, 35);
    mNewStepButton.setBounds(20, h - 30, b, 30);
    mMoveUpButton.setBounds(20 + b, h - 30, b, 30);
    mMoveDownButton.setBounds(20 + 2 * b, h - 30, b, 30);
    mStepEditor.setBounds(w / 3, 0, (2 * w) / 3, h);
}

void ContentWindow::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    if (button == &mNewStepButton) {
        mController->AddStep();
        // The rebuild deletes the old items, so pointers obtained from GetItems before it are no
        // longer valid.
        Update();
    } else if (button == &mMoveUpButton) {
        mController->MoveStepUp();
    } else if (button == &mMoveDownButton) {
        mController->MoveStepDown();
    }
}

void ContentWindow::Update()
{
    DeleteItems();
    if (mController == nullptr)
        return;
    const StepController* current = mController->CurrentStep();
    // The shown number follows the position in the list, starting at 1, while mIndex is what ties
    // the item to its step and marks the current one.
    int number = 1;
    for (const StepController& step : mController->mSteps) {
        const juce::String n(number++);
        auto* item = new TutoStepItem("Step " + n, mController, step.mIndex, "Step " + n + ": ",
                                      TutoStepItem::ShownTitle(step.mTitle),
                                      current != nullptr && step.mIndex == current->mIndex);
        mListContainer.addAndMakeVisible(item);
    }
    const bool open = mController->mTutoOpen;
    for (juce::Component* shown :
         std::initializer_list<juce::Component*>{&mStepEditor, &mNewStepButton, &mMoveUpButton, &mMoveDownButton})
        shown->setVisible(open);
    // The window's size has not changed, so JUCE would not call this by itself, and the new items
    // would stay at zero size.
    resized();
}

// Leaves the step buttons as they are. A later Update sets the step editor's visibility again from
// mTutoOpen, but not that of the list.
void ContentWindow::SetEditingAreaVisible(bool visible)
{
    mStepEditor.setVisible(visible);
    mListContainer.setVisible(visible);
    mListViewport.setVisible(visible);
}

} // namespace Ondrel::JuceOndrelLib::TutoEditor
