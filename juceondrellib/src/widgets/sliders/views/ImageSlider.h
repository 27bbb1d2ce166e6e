#pragma once

#include "widgets/sliders/core/ISlider.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::MappingTools {
class TablePotardMapping;
}

namespace Ondrel::JuceOndrelLib {

// The slider view "imageslider": the value as one frame of an image strip
// ("image"), a second strip while the pointer is over it ("hover-image"), and
// a value marker from a third strip in a fixed rectangle ("marker-image").
// A piecewise-linear table ("image-mapping-table") may spread the frames
// unevenly over the value. Clicks follow the shown frame's alpha.
class ImageSlider : public ISlider {
public:
    static constexpr const char* kImageKey = "image";
    static constexpr const char* kHoverImageKey = "hover-image";
    static constexpr const char* kMarkerImageKey = "marker-image";

    ImageSlider(const std::string& name, const ISliderAttribute& attribute,
                DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids);
    ~ImageSlider() override;

    // The frame (1-based) of n frames for value v (0..1, clamped) through the optional table.
    static int FrameFor(int n, float v, const MappingTools::TablePotardMapping* table);
    // The frame count a strip's file name gives ("knob_65.png": 65), none when it gives none.
    static std::optional<int> CountFromFileName(const std::string& path);

    const AttributesMap& GetAttributesMap() const override;
    std::string_view GetViewTypeName() const override { return "imageslider"; }
    void SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(ParamId id) override;
    // The frame shows the value: a value that keeps the frame asks for no repaint.
    void RepaintForNewValue() override {}
    void SetMainParamIndex(std::size_t index) override;
    void PaintContent(juce::Graphics& g) override;
    void DrawValueMarker(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, ParamId id,
                         float position) override;
    void RepaintValueMarkers(float oldPosition, float newPosition) override;
    bool hitTest(int x, int y) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // The marker's rectangle scaled to the current height.
    juce::Rectangle<int> GetMarkerArea() const;
    // The part of the marker inside the painting area; empty when none.
    juce::Rectangle<int> GetMarkerRepaintArea() const;
    int GetFrame() const { return mFrame; }
    bool IsHovered() const { return mHovered; }
    bool HasImageMapping() const { return mImageMapping != nullptr; }

    int mImageNb = 1;
    int mMarkerImageNb = 0;
    int mMarkerX = 0;
    int mMarkerY = 0;
    int mMarkerW = 0;
    int mMarkerH = 0;

protected:
    // Draws image into area: itself, then its alpha filled with the overlay,
    // the hover colour, the foreground and the disabled colour, each when visible.
    void DrawImageLayers(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                         juce::Colour overlay);
    // The MIDI-learn colour while the slider takes the mouse, else none.
    juce::Colour LearnOverlay();

private:
    // Stores the frame for the current value; repaints when it changed.
    void UpdateFrame();
    void ReadMarker(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                    DeclarativeUI::SShared& shared, const std::string& name);
    void ReadImageMapping(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                          DeclarativeUI::SShared& shared, const std::string& name);

    int mFrame = 0;
    bool mHasHoverImage = false;
    bool mHovered = false;
    std::unique_ptr<MappingTools::TablePotardMapping> mImageMapping;
};

} // namespace Ondrel::JuceOndrelLib
