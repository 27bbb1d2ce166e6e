#pragma once

#include "widgets/windows/CornerGrip.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class IWindowResizer;
struct Resolution;
struct SShared;
class UIBuilder;
} // namespace DeclarativeUI

// A grip in its parent's bottom-right corner that scales the whole GUI: the
// drag stretches a snapshot of the parent with the proportions of the press,
// between "min-scale" and 100 %; the release switches the builder to the
// nearest GUI resolution. Message thread only.
class ScaleCornerComponent : public CornerGrip {
public:
    ScaleCornerComponent(const std::string& name, DeclarativeUI::UIBuilder* builder, float minScale,
                         std::vector<std::string> resizerNames);

    // The creator of "scalecornercomponent"; it keeps the builder to switch resolutions.
    static std::unique_ptr<ScaleCornerComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared,
                                                        DeclarativeUI::UIBuilder* builder);
    // The entry whose width over initialWidth is nearest to ratio (the earlier one on a tie); -1 without entries.
    static int ChooseResolution(const std::vector<DeclarativeUI::Resolution>& entries, float ratio,
                                float initialWidth);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;

    float GetMinScale() const { return mMinScale; }

private:
    // The parent's width at loading plus the widths the resizer buttons that are on add.
    float BaseWidth() const;

    juce::Rectangle<float> mStartBounds;
    float mInitialParentWidth = 0.0f;
    float mMinScale;
    DeclarativeUI::UIBuilder* mUIBuilder;
    std::vector<std::string> mResizerNames;
    std::vector<DeclarativeUI::IWindowResizer*> mResizers;
};

} // namespace Ondrel::JuceOndrelLib
