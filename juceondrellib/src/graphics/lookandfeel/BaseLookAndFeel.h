#pragma once

#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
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
    // Styled at the first request: the icon font needs the system's font list, which a
    // plug-in without an open editor never has to read.
    const juce::DrawableText& CloseButtonImage(int index);

    // --- scroll bars ---
    int getDefaultScrollbarWidth() override { return 5; }
    // Flat track and thumb, indent and corners from the settings.
    void drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical,
                       int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    // The classic triangles.
    void drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height, int direction,
                             bool isVertical, bool isHighlighted, bool isDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar& bar) override;
    int getScrollbarButtonSize(juce::ScrollBar& bar) override;

    // --- buttons, tick boxes, toggles ---
    // Dark flat face; hovered, a darker face with a thin blue outline.
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& colour, bool isHighlighted,
                              bool isDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;
    // The classic look while the library toggle look is on, else a dark rounded box with a blue tick.
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool isHighlighted, bool isDown) override;

    // --- combo boxes ---
    // Rounded background inset by the padding, arrows at the left edge.
    void drawComboBox(juce::Graphics& g, int width, int height, bool isDown, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    // --- popup menus and menu bars ---
    juce::Font getPopupMenuFont() override { return mPopupMenuFont; }
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOver,
                               juce::MenuBarComponent& bar) override;

    // --- text editors, tree views, bubbles, sliders ---
    void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour,
                                  bool isOpen, bool isMouseOver) override;
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    // A bar slider is a plain filled bar; other styles as the classic look.
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float position, float minPosition,
                          float maxPosition, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    // --- windows, alerts, tooltips ---
    // Drop shadow and semi-transparent, not on the task bar.
    int getAlertBoxWindowFlags() override { return 0x40000100; }
    int getAlertWindowButtonHeight() override { return 20; }
    juce::Font getAlertWindowFont() override { return juce::Font(12.0f); }
    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& layout) override;
    // Tooltips are switched off for now: every call says so in the log.
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;
    void drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isDragging) override;
    void drawResizableWindowBorder(juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                   juce::ResizableWindow&) override
    {
    }
    void drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    // The close button shows the three close-button images.
    juce::Button* createDocumentWindowButton(int buttonType) override;

private:
    // A popup-menu item's icon, tick or submenu mark and texts, in the working rectangle.
    void DrawPopupMenuItemContent(juce::Graphics& g, const juce::Rectangle<int>& r, const juce::Font& font,
                                  juce::Colour colour, bool isTicked, bool hasSubMenu, const juce::String& text,
                                  const juce::String& shortcutText, const juce::Drawable* icon);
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
    // Built when first styled (MakeZeroedDrawableText).
    std::array<std::unique_ptr<juce::DrawableText>, 3> mCloseButtonImages;
    bool mCloseButtonImagesStyled = false;
    float mScale = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
