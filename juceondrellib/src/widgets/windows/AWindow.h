#pragma once

#include "widgets/windows/ATopLevelComponent.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class Button;

// A top-level panel drawn like a small window: its body, a title bar with a
// title, an optional separator under the bar and a close button at the bar's
// right end. It opens and closes as every top-level panel; the close button
// closes it. Message thread only.
class AWindow : public ATopLevelComponent {
public:
    // The window's title-bar settings ("window-title", "title-height",
    // "show-close-button", "title-bg-color", "title-text-color",
    // "close-button-hover-color", "title-separator-color", "title-text-x",
    // "close-button-size"). Three default colours come from the named colour
    // table when the record is made.
    struct AWindowAttributes {
        AWindowAttributes();

        std::string title;
        int titleHeight = 26;
        bool showCloseButton = true;
        juce::Colour titleBgColour;
        juce::Colour titleTextColour;
        // Transparent white: no hover colour at all.
        juce::Colour closeButtonHoverColour{0x00ffffffu};
        juce::Colour titleSeparatorColour;
        float titleTextX = -1.0f; // centred title
        int closeButtonSize = 0;  // automatic
    };

    AWindow(const std::string& name, const AWindowAttributes& attributes);
    ~AWindow() override;

    // The creator of "window" (errors throw Ondrel::CException).
    static std::unique_ptr<AWindow> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared);
    // Fills attributes from the node (else its "predefined-style"); absent attributes keep their value.
    static void ReadWindowAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared, AWindowAttributes& attributes);

    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    Button& GetCloseButton() const { return *mCloseButton; }
    const std::string& GetTitle() const { return mTitle; }
    // The painted title bar's height at the current size.
    int GetPaintedTitleHeight() const;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    std::string mTitle;
    int mTitleHeight;
    float mTitleHeightRatio = 0.0f;
    bool mShowCloseButton;
    Button* mCloseButton; // owned by the window's children once loaded
    std::unique_ptr<Button> mOwnedCloseButton; // until then
    float mTitleTextX;
    juce::Colour mTitleBgColour;
    juce::Colour mTitleTextColour;
    juce::Colour mTitleSeparatorColour;
};

} // namespace Ondrel::JuceOndrelLib
