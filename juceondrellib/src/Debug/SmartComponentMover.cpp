/*
 * Moves and resizes the selected component by Shift-drag, arrow keys or typed numbers. Drag and
 * keys clamp the position inside the parent and go through MoveTargetTo, which keeps the size;
 * Return in a row applies all four numbers unclamped. The mouse callbacks arrive because
 * AttachTarget registered this editor with the target. A Shift-press stores mDragOrigin, which the
 * drag steps after it build on, and each such step ends in Refresh so that the rows follow.
 */
#include "Debug/SmartComponentMover.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "log/CException.h"
#include "log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::Debug {

SmartComponentMover::SmartComponentMover(const std::string& name) : DebugComponentEditor(name), mTitle(name + "_title")
{
    SetUpTitleLabel(mTitle, *this, "Component Mover");
    for (const char* row : {"title", "x", "y", "w", "h"})
        AddRow(row, true);
}

SmartComponentMover::~SmartComponentMover()
{
    // The base destructor does this again; JUCE ignores the removal of a listener that is not
    // registered.
    for (const auto& row : mRows)
        row->Field().removeListener(this);
}

void SmartComponentMover::Refresh()
{
    if (mTarget == nullptr) {
        for (const char* row : {"title", "x", "y", "w", "h"})
            SetRowText(row, {});
        return;
    }
    const juce::Rectangle<int> bounds = mTarget->getBounds();
    SetRowText("title", mTarget->getName().toStdString());
    SetRowText("x", std::to_string(bounds.getX()));
    SetRowText("y", std::to_string(bounds.getY()));
    SetRowText("w", std::to_string(bounds.getWidth()));
    SetRowText("h", std::to_string(bounds.getHeight()));
}

void SmartComponentMover::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* /*component*/,
                                                    const juce::MouseEvent& e)
{
    if (mTarget != nullptr) {
        if (e.mods.isShiftDown()) {
            setWantsKeyboardFocus(true);
            DeclarativeUI::KeysRecord::Give(*this);
            mDragOrigin = mTarget->getPosition();
        } else {
            setWantsKeyboardFocus(false);
            giveAwayKeyboardFocus();
        }
    }
    Refresh();
}

void SmartComponentMover::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* /*component*/,
                                                    const juce::MouseEvent& e)
{
    if (!e.mods.isShiftDown())
        return;
    if (mTarget != nullptr && dynamic_cast<DeclarativeUI::SmartComponent*>(mTarget->getParentComponent()) != nullptr) {
        juce::Component& parent = *mTarget->getParentComponent();
        // The offset is the whole way since the press, so it is added to mDragOrigin; added to the
        // current position it would count earlier steps twice.
        const juce::Point<float> dragged = e.position - e.mouseDownPosition;
        const int dx = static_cast<int>(std::nearbyint(dragged.x));
        const int dy = static_cast<int>(std::nearbyint(dragged.y));
        // The far edge limits first, the 0 last. In a parent 200 wide, a target 50 wide dragged
        // from 140 by 30 stops at 150; a target wider than its parent has a negative limit and
        // ends at 0.
        const int x = std::max(std::min(mDragOrigin.x + dx, parent.getWidth() - mTarget->getWidth()), 0);
        const int y = std::max(std::min(mDragOrigin.y + dy, parent.getHeight() - mTarget->getHeight()), 0);
        MoveTargetTo(x, y);
    }
    Refresh();
}

bool SmartComponentMover::keyPressed(const juce::KeyPress& key)
{
    if (mTarget == nullptr)
        return false;
    const int code = key.getKeyCode();
    const bool vertical = code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    if (!vertical && code != juce::KeyPress::leftKey && code != juce::KeyPress::rightKey)
        return false;
    const juce::Component* parent = mTarget->getParentComponent();
    // Stands in for the parent's size when the target has no parent; without a display it is empty
    // and the arrows lead to 0.
    const juce::Rectangle<int> display =
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
            ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea
            : juce::Rectangle<int>();
    const int parentWidth = parent != nullptr ? parent->getWidth() : display.getWidth();
    const int parentHeight = parent != nullptr ? parent->getHeight() : display.getHeight();
    int x = mTarget->getX();
    int y = mTarget->getY();
    const int w = mTarget->getWidth();
    const int h = mTarget->getHeight();
    // A target beyond the far edge jumps to the limit instead of stepping: with a parent 100 high
    // and a height of 30, y 80 goes to 70, and the next press to 69.
    if (code == juce::KeyPress::upKey)
        y = std::max(y > parentHeight - h ? parentHeight - h : y - 1, 0);
    else if (code == juce::KeyPress::downKey)
        y = std::max(std::min(y + 1, parentHeight - h), 0);
    else if (code == juce::KeyPress::leftKey)
        x = std::max(x > parentWidth - w ? parentWidth - w : x - 1, 0);
    else
        x = std::max(std::min(x + 1, parentWidth - w), 0);
    MoveTargetTo(x, y);
    return true;
}

void SmartComponentMover::MoveTargetTo(int x, int y)
{
    mTarget->setBounds(x, y, mTarget->getWidth(), mTarget->getHeight());
    // A null parent also fails the cast, so relative bounds are stored only inside another
    // SmartComponent.
    if (dynamic_cast<DeclarativeUI::SmartComponent*>(mTarget->getParentComponent()) != nullptr)
        mTarget->StoreRelativeBoundsInParent();
}

void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor& field)
{
    if (RowOfField(field) == nullptr || mTarget == nullptr)
        return;
    // Called from JUCE's key dispatch: a text that is no expression keeps the bounds.
    try {
        // All four fields are evaluated before setBounds, so an error in one changes nothing.
        // Return in the title row applies them too, without renaming, and an empty field counts as
        // 0.
        const juce::Rectangle<int> bounds(GetRowInt("x"), GetRowInt("y"), GetRowInt("w"), GetRowInt("h"));
        mTarget->setBounds(bounds);
    } catch (const Ondrel::CException& error) {
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Component Mover: ", error.what());
    }
}

void SmartComponentMover::LayoutChildren()
{
    PlaceTitleAndRows(mTitle);
}

} // namespace Ondrel::JuceOndrelLib::Debug
