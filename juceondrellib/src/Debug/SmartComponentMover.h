#pragma once

#include "Debug/DebugComponentEditor.h"

namespace Ondrel::JuceOndrelLib::Debug {

// The debug window's editor of the selected component's place: shows its
// name and bounds, moves it by Shift-drags, by the arrow keys one pixel at a
// time (after a Shift-click on it) and by typed bounds with Return. Moves
// change the live GUI only, kept through later layouts of the parent.
class SmartComponentMover : public DebugComponentEditor {
public:
    explicit SmartComponentMover(const std::string& name);
    ~SmartComponentMover() override;

    void Refresh() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void textEditorReturnKeyPressed(juce::TextEditor& field) override;
    void LayoutChildren() override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

private:
    // The target at x, y in its parent (same size), and its relative entry when the parent is a SmartComponent.
    void MoveTargetTo(int x, int y);

    DeclarativeUI::SmartComponent mTitle;
    juce::Point<int> mDragOrigin;
};

} // namespace Ondrel::JuceOndrelLib::Debug
