#pragma once

#include "widgets/buttons/ButtonControlled.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// One image part (upper or lower) of a key of the eight-position keyboard: a
// toggle button bound to the key's parameter whose picture is chosen among up
// to eight positions by three facts: the key is down, the black key to its
// left is down, the white key to its left is down. Its press and release are
// plain component events for the keyboard (no toggle, no value written); it
// reports the click on mouse down and is hit only where its picture is opaque.
class EightPositionsKeyboardKey : public ButtonControlled {
public:
    // Throws Ondrel::CException (context "EightPositionsKeyboardKey") for a discrete parameter.
    EightPositionsKeyboardKey(const std::string& name, int note, DeclarativeUI::IParameterControllerGenerator* generator,
                              DeclarativeUI::ParamId paramId);
    ~EightPositionsKeyboardKey() override;

    // (down) + 2 (black left down) + 4 (white left down): pictures numbered index + 1.
    int ComputePositionIndex() const;
    // The stored path of the position with "__SIZE__" resolved; empty (logged) out of range.
    std::string GetKeyPositionImagePath(int index) const;
    void LoadPositionImage();
    // Recomputes the position and loads its picture when it changed or none is loaded.
    void RefreshPosition();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void PaintContent(juce::Graphics& g) override;
    bool GetBoolAttributeFlag() const override { return false; }

    int mNote;
    int mPosition = 0;
    bool mLeftWhiteKeyDown = false;
    bool mLeftBlackKeyDown = false;
    std::vector<std::string> mPositionPaths;
    juce::Image mImage;
};

} // namespace Ondrel::JuceOndrelLib
