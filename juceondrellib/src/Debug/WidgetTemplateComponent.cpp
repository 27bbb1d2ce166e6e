/*
 * Sets up a catalogue tile, builds its entry's widget into a child component through a
 * WidgetPreviewer, and recolours the tile as the pointer enters and leaves. The constructor leaves
 * the preview unbuilt, so ShowEntry has to run once the tile has its size, and again after a
 * resize. The tile listens to itself, which is how its own mouse events reach the hover handlers.
 */
#include "Debug/WidgetTemplateComponent.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "Debug/TemplateCatalogue.h"
#include "Debug/WidgetPreviewer.h"
#include "graphics/drawables/Gradient.h"

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

constexpr float kHoverFactor = 0.71428573f;
constexpr ADrawable::Sides kAllCorners = 15;

} // namespace

// Keeps only a pointer to the entry, so the entry has to outlive the tile.
WidgetTemplateComponent::WidgetTemplateComponent(Ondrel::IPresetManager* presetManager, const TemplateEntry& entry)
    : SmartComponent("Widget Template Component"),
      mEntry(&entry),
      mTitle(std::make_unique<DeclarativeUI::SmartComponent>("Widget Template Title Component")),
      mPreview(std::make_unique<DeclarativeUI::SmartComponent>("Widget Template Preview Component"))
{
    ISmartComponentListener::name = "Widget Template Component Listener";
    ApplyColours(juce::Colour(kFillColour), juce::Colour(kGradientColour), juce::Colour(kBorderColour));
    Border().SetThickness(kBorderThickness);
    SetBorderShown(true);
    SetCornerFlags(kAllCorners);
    SetCornerRadius(kCornerRadius);
    mTitle->SetTextColour(AColour::ParseColourText("AAAAAA").value_or(juce::Colours::grey));
    mTitle->SetFont(AFont::GetInstance()->GetFont(kTitleFont).withHeight(kTitleHeight), true);
    // The preview is added first, so the title is drawn in front of it.
    for (DeclarativeUI::SmartComponent* part : {mPreview.get(), mTitle.get()}) {
        part->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(part);
    }
    mPreviewer = std::make_unique<WidgetPreviewer>(presetManager, mPreview.get());
    AddListener(this);
}

WidgetTemplateComponent::~WidgetTemplateComponent()
{
    RemoveListener(this);
    // The previewer builds into mPreview, so it goes while mPreview still exists.
    mPreviewer.reset();
}

juce::Colour WidgetTemplateComponent::HoverColour(juce::Colour colour)
{
    const auto lighten = [](juce::uint8 channel) {
        // The cast drops the fraction: 60 gives 255 - 195 x 0.71428573 = 115.7, stored as 115,
        // while 255 stays 255.
        return static_cast<juce::uint8>(255.0f - (255.0f - static_cast<float>(channel)) * kHoverFactor);
    };
    return juce::Colour(lighten(colour.getRed()), lighten(colour.getGreen()), lighten(colour.getBlue()),
                        colour.getAlpha());
}

void WidgetTemplateComponent::ApplyColours(juce::Colour fill, juce::Colour gradient, juce::Colour border)
{
    Background().SetColour(fill);
    Gradient shade;
    shade.colourStops = {ColourStop{1.0f, gradient}};
    Background().SetGradient(shade);
    Border().SetColour(border);
}

void WidgetTemplateComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    // Starts from the constants, not the current colours, so repeated enters don't lighten the
    // tile further; the white gradient comes out unchanged.
    ApplyColours(HoverColour(juce::Colour(kFillColour)), HoverColour(juce::Colour(kGradientColour)),
                 HoverColour(juce::Colour(kBorderColour)));
    repaint();
}

void WidgetTemplateComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    ApplyColours(juce::Colour(kFillColour), juce::Colour(kGradientColour), juce::Colour(kBorderColour));
    repaint();
}

void WidgetTemplateComponent::ShowEntry()
{
    // Sized first: the preview centres the widget in the preview's own size.
    mPreview->setBounds(0, 0, getWidth(), getHeight());
    mPreviewer->BuildPreview(mEntry->widgetText, mEntry->styleTexts, {});
    mTitle->SetText(mEntry->title);
    // A 120 x 30 box centred across the top: a tile 200 wide puts it at x = 40.
    mTitle->setBounds(getWidth() / 2 - 60, 0, 120, 30);
    mTitle->repaint();
    mPreview->repaint();
    repaint();
}

} // namespace Ondrel::JuceOndrelLib::Debug
