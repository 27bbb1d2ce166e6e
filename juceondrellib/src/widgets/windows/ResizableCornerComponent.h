#pragma once

#include "widgets/windows/CornerGrip.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
struct SShared;
}

// A grip in its parent's bottom-right corner that resizes the parent freely,
// in one direction only ("vertical", "horizontal") or keeping the proportions
// of the press ("uniform"), within its limits. Message thread only.
class ResizableCornerComponent : public CornerGrip {
public:
    enum class Mode { kFree, kUniform, kVertical, kHorizontal };

    ResizableCornerComponent(const std::string& name, Mode mode, int minWidth, int minHeight, int maxHeight);

    // The creator of "resizablecornercomponent" (formula errors throw Ondrel::CException).
    static std::unique_ptr<ResizableCornerComponent> Create(const rapidxml::xml_node<char>* node,
                                                            const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

    Mode GetMode() const { return mMode; }

private:
    juce::Rectangle<int> mStartBounds;
    Mode mMode;
    int mMinWidth;
    int mMinHeight;
    int mMaxHeight;
};

} // namespace Ondrel::JuceOndrelLib
