#include "SampleBrowser/SampleItemGlyphs.h"

#include "fonts/AFont.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "widgets/buttons/Button.h"

namespace Ondrel::JuceOndrelLib {

const std::string SampleItemGlyphs::kRemoveGlyph = juce::String::charToString(0xEA0A).toStdString();
const std::string SampleItemGlyphs::kLogoGlyph = juce::String::charToString(0xE900).toStdString();

namespace {

// Looked up once: a list of thousands of rows would otherwise search the
// resource folders for every glyph while the font is missing. Kept for the
// process (reachable, never destroyed after JUCE's shutdown).
const juce::Font& IconFont()
{
    static const juce::Font* const font = new juce::Font(GetFontOrDefault(kIconFontName));
    return *font;
}

void UseIconFont(DeclarativeUI::SmartComponent& component, const std::string& glyph)
{
    // A missing icon font costs the glyph, not the row.
    component.Text().SetBaseFont(IconFont());
    component.SetText(glyph);
}

} // namespace

std::unique_ptr<Button> SampleItemGlyphs::MakeRemoveButton(const std::string& itemName)
{
    auto button = std::make_unique<Button>(itemName + "_Remove");
    UseIconFont(*button, kRemoveGlyph);
    return button;
}

std::unique_ptr<DeclarativeUI::SmartComponent> SampleItemGlyphs::MakeGlyph(const std::string& name,
                                                                           const std::string& glyph)
{
    auto component = std::make_unique<DeclarativeUI::SmartComponent>(name);
    UseIconFont(*component, glyph);
    return component;
}

void SampleItemGlyphs::Place(DeclarativeUI::SmartComponent* glyph, juce::Rectangle<int> square)
{
    if (glyph == nullptr)
        return;
    glyph->setBounds(square);
    const float height = 0.6f * static_cast<float>(square.getHeight());
    if (glyph->Text().GetFontSize() != height)
        glyph->Text().SetFontSize(height);
}

} // namespace Ondrel::JuceOndrelLib
