#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

struct TemplateEntry;
class WidgetPreviewer;

// One square tile of the template catalogue: a live preview of its entry
// with the entry's title on top; it lightens while the pointer is over it.
// Its parts let clicks through to the tile.
class WidgetTemplateComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    static constexpr juce::uint32 kFillColour = 0x553C3A45;
    static constexpr juce::uint32 kGradientColour = 0x22FFFFFF;
    static constexpr juce::uint32 kBorderColour = 0x33CCCCCC;
    static constexpr float kBorderThickness = 1.5f;
    static constexpr float kCornerRadius = 2.0f;
    static constexpr float kTitleHeight = 16.0f;
    static constexpr const char* kTitleFont = "Inter-Regular.ttf";

    WidgetTemplateComponent(Ondrel::IPresetManager* presetManager, const TemplateEntry& entry);
    ~WidgetTemplateComponent() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override;

    // The entry's preview and title at the tile's current size.
    void ShowEntry();
    // Each colour channel c lightened to 255 - (255 - c) x 0.71428573; alpha kept.
    static juce::Colour HoverColour(juce::Colour colour);

    const TemplateEntry& GetEntry() const { return *mEntry; }
    DeclarativeUI::SmartComponent& GetTitleComponent() { return *mTitle; }
    DeclarativeUI::SmartComponent& GetPreviewComponent() { return *mPreview; }

private:
    void ApplyColours(juce::Colour fill, juce::Colour gradient, juce::Colour border);

    const TemplateEntry* mEntry;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTitle;
    std::unique_ptr<DeclarativeUI::SmartComponent> mPreview;
    std::unique_ptr<WidgetPreviewer> mPreviewer;
};

} // namespace Ondrel::JuceOndrelLib::Debug
