#pragma once

#include "XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class BasicShared;

// The look and feel of the JUCE-made parts of the GUI (popup menus, combo
// boxes, scroll bars, tick boxes, editors, windows), configured from a
// "lookandfeel" element of the GUI description. A widget with its own element
// owns a copy of the look and feel it had.
class BaseLookAndFeel : public juce::LookAndFeel_V3 {
public:
    // The colour of popup-menu separators, beside JUCE's own ids.
    static constexpr int PopupMenuSeparatorColourId = 0x2000500;
    using ColourSetter = std::function<void(const std::string& name, juce::Colour colour)>;

    explicit BaseLookAndFeel(const std::string& name = {});
    // Copies the source's colours of the customisable JUCE parts; from a
    // BaseLookAndFeel also its toggle look, settings and popup-menu font.
    BaseLookAndFeel(const std::string& name, const juce::LookAndFeel& source);
    ~BaseLookAndFeel() override;

    // The customisable colour names and the JUCE ids each sets.
    static const std::vector<std::pair<std::string, std::vector<int>>>& CustomisableColours();

    // Reads the element with a setter that accepts only the customisable names; true.
    virtual bool InitFromXML(const rapidxml::xml_node<char>* node, const BasicShared& context);
    // The element's children in order (includes, toggle look, colours,
    // settings); throws Ondrel::CException on bad content. A null node does nothing.
    virtual bool ReadLookAndFeelNode(const rapidxml::xml_node<char>* node, const BasicShared& context,
                                     const ColourSetter& setColour);
    virtual juce::Font GetFontAwesomeFont();
    virtual juce::Font GetMenuFont();
    virtual juce::Font GetIconFont();
    virtual void SetPopupMenuFont(const juce::Font& font);
    virtual void ApplyDefaultColours();

    // Glowing lines and shapes: a soft halo of four widening strokes, then the line itself.
    virtual void StrokePathWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);
    virtual void StrokePathWithGradientGlow(juce::Graphics& g, const juce::Path& path,
                                            const juce::ColourGradient& gradient, float thickness);
    virtual void StrokePathTypeWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                        const juce::PathStrokeType& stroke, float glowThickness);
    virtual void FillPathWithGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);
    virtual void DrawGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);
    // Scales the gradient's stop alphas in place, pass by pass.
    virtual void DrawGradientGlow(juce::Graphics& g, const juce::Path& path, juce::ColourGradient& gradient,
                                  float thickness);

    // The menu font scaled, stored as the popup-menu font.
    void SetScale(float scale);
    float GetScale() const { return mScale; }

    bool UsesLibraryToggleLook() const { return mLibraryToggleLook; }
    // Throws for a name that is no setting.
    float GetNumericSetting(const std::string& name) const;
    std::string GetTextSetting(const std::string& name) const;
    const std::map<std::string, float>& NumericSettings() const { return mNumericSettings; }
    const std::map<std::string, std::string>& TextSettings() const { return mTextSettings; }
    const std::string& GetName() const { return mName; }
    const juce::DrawableText& CloseButtonImage(int index) const { return mCloseButtonImages[index]; }

    juce::Font getPopupMenuFont() override { return mPopupMenuFont; }
    int getDefaultScrollbarWidth() override { return 5; }
    // Flat track and thumb, indent and corners from the settings.
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical,
                       int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    // Drop shadow and semi-transparent, not on the task bar.
    int getAlertBoxWindowFlags() override { return 0x40000100; }
    int getAlertWindowButtonHeight() override { return 20; }
    // Tooltips are switched off for now: every call says so in the log.
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    void ReadNode(const rapidxml::xml_node<char>* node, const BasicShared& context, const ColourSetter& setColour,
                  std::vector<std::string>& fileChain);
    void IncludeFile(const rapidxml::xml_node<char>* node, const BasicShared& context,
                     const ColourSetter& setColour, std::vector<std::string>& fileChain);
    void StyleCloseButtonImages();
    juce::Font FontOrFallback(const char* name, const juce::Font& fallback);

    bool mLibraryToggleLook = true;
    std::map<std::string, float> mNumericSettings;
    std::map<std::string, std::string> mTextSettings;
    juce::Font mPopupMenuFont;
    std::string mName;
    juce::DrawableText mCloseButtonImages[3];
    float mScale = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
