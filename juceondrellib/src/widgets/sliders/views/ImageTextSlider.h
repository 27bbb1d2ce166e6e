#pragma once

#include "widgets/sliders/views/DigitRow.h"
#include "widgets/sliders/views/ImageSlider.h"

#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The slider view "imagetextslider": the main parameter's value as a row of
// digit images cut from one strip (digits 0..9, minus, blank, point), like a
// numeric display, rebuilt at every paint. The attribute map is the image
// slider's; the members below come from the XML only.
class ImageTextSlider : public ImageSlider {
public:
    using ImageSlider::ImageSlider;

    std::string_view GetViewTypeName() const override { return "imagetextslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    // The cursor, and the digit height from the minus frame at the first size.
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    // Every change of the main parameter repaints the whole row.
    void UpdateViewFromModel(ParamId id) override;
    void PaintContent(juce::Graphics& g) override;

    // The row for the main parameter's current value.
    DigitRow CurrentRow();
    // Where image i of n (iw x ih) goes on a width x height slider; a row of one is centred.
    static juce::Rectangle<int> DigitArea(int width, int height, float spacing, float heightRatio, std::size_t n,
                                          std::size_t i, int iw, int ih);
    // Where the point image (pw x ph) goes, centred on the boundary at d / n of the row.
    static juce::Rectangle<int> PointArea(int width, int height, float spacing, float heightRatio, std::size_t n,
                                          long long d, int pw, int ph);

    float mDigitHeightRatio = 1.0f;
    float mHorizontalSpacing = 0.85f;
    DigitRow::Settings mDigits;

    static constexpr long long kMaxDigits = 64;
};

} // namespace Ondrel::JuceOndrelLib
