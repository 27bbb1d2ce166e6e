/*
 * Mirrors a linked piano roll's notes and edited range in private copies and paints from those
 * alone. InitAfterAllGUILoaded registers the display as a listener of the roll; from then on the
 * two callbacks store what they are given and ask for a repaint, and PaintContent turns steps into
 * pixels. Nothing flows back to the roll. Without a roll of the given name the copies keep their
 * initial state.
 */
#include "widgets/pianorolls/FreePianoRollRangeDisplay.h"

#include "DeclarativeUI/builder/RoleWidgetCreation.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/pianorolls/FreePianoRoll.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using Display = FreePianoRollRangeDisplay<1024>;

Display::FreePianoRollRangeDisplay(const std::string& name, int trackMax, std::string pianoRollName)
    : SmartComponent(name), mNotes(std::make_unique<NoteList>()), mTrackMax(trackMax),
      mPianoRollName(std::move(pianoRollName))
{
}

Display::~FreePianoRollRangeDisplay() = default;

// Both values are looked up without a style node, unlike the colours and sizes, which
// SetWidgetAttributes reads from node and style.
std::unique_ptr<Display> Display::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    // "nb-notes" is read for its check only: the 1024-note display is the one that exists.
    XMLUtils::GetAttribute<int>("nb-notes", node, nullptr, 1024, 2147483647);
    return std::make_unique<Display>(name, XMLUtils::GetAttribute<int>("track-max-length", node, nullptr, 32, 2147483647),
                                     XMLUtils::GetAttributeString(shared, "free-piano-roll", node, nullptr, ""));
}

void Display::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  DeclarativeUI::SShared& shared)
{
    SmartComponent::SetWidgetAttributes(node, style, shared);
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        ReadColourIfGiven(attribute, node, style, shared, field);
    };
    colour("range-color", mRangeColour);
    colour("selected-notes-color", mSelectedNotesColour);
    colour("cursor-color", mCursorColour);
    // The current field is handed in as the fallback, so an absent attribute leaves the member's
    // default in place.
    const auto size = [&](const char* attribute, float& field) {
        field = XMLUtils::GetAttribute<float>(attribute, node, style, field, 1e30f);
    };
    size("range-height", mRangeHeight);
    size("selected-notes-height", mSelectedNotesHeight);
    size("cursor-height", mCursorHeight);
    size("cursor-width", mCursorWidth);
}

void Display::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    const auto found = shared.mComponents.find(mPianoRollName);
    if (found == shared.mComponents.end())
        return;
    // A component of the right name but another type fails the cast and leaves the display
    // unlinked.
    if (auto* roll = dynamic_cast<FreePianoRoll<1024>*>(found->second))
        roll->AddListener(this);
}

void Display::OnNotesChanged(const NoteList& notes)
{
    *mNotes = notes;
    repaint();
}

void Display::OnRangeChanged(const float range[2])
{
    mRange[0] = range[0];
    mRange[1] = range[1];
    repaint();
}

void Display::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

juce::Colour Display::BackgroundColour() const
{
    for (const SmartComponent* component = this; component != nullptr; component = component->GetSmartParent())
        if (const auto& colour = component->Background().GetOwnColour())
            return *colour;
    return juce::Colours::transparentBlack;
}

void Display::PaintContent(juce::Graphics& g)
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Pixels per step: 640 pixels over 32 steps give 20. A length of zero or less gives 0 instead
    // of a division by zero.
    const float c = mTrackMax > 0 ? width / static_cast<float>(mTrackMax) : 0.0f;
    const float scale = GetScale();
    g.setColour(BackgroundColour());
    g.fillRect(getLocalBounds());
    if (mRange[0] == mRange[1]) {
        const float x = mRange[0] * c;
        const float top = height - mCursorHeight * scale;
        const float k = mCursorWidth * scale / 2.0f;
        g.setColour(mCursorColour);
        g.fillRect(juce::Rectangle<float>(x - 1.5f * scale, top, 3.0f * scale, height - top));
        // The triangle hangs point down from the top of the stem. With the default sizes, scale 1
        // and a height of 24, it starts at y 4, spans 5 pixels to each side of x and ends at y 9.
        juce::Path triangle;
        triangle.addTriangle(x - k, top, x + k, top, x, top + k);
        g.fillPath(triangle);
    } else {
        float low = mRange[0], high = mRange[1];
        // A reversed range has no extent of its own. The inverted start values let the first
        // selected note set both ends: with notes 2 to 5 and 8 to 9 selected, the bar runs from 2
        // to 9.
        if (low > high) {
            low = static_cast<float>(mTrackMax) + 1.0f;
            high = -1.0f;
        }
        for (const FreePianoRollNote& note : *mNotes)
            if (note.IsSelected()) {
                low = std::min(low, note.start);
                high = std::max(high, note.End());
            }
        // Still inverted when the range was reversed and no note is selected, so no bar is drawn.
        if (low < high) {
            g.setColour(mRangeColour);
            g.fillRect(juce::Rectangle<float>(low * c, 0.0f, (high - low) * c, mRangeHeight * scale));
        }
    }
    // Drawn last, and in cursor mode too, so the marks stay visible on top of the bar.
    g.setColour(mSelectedNotesColour);
    for (const FreePianoRollNote& note : *mNotes)
        if (note.IsSelected())
            g.fillRect(juce::Rectangle<float>(note.start * c, 0.0f, note.length * c, mSelectedNotesHeight * scale));
}

} // namespace Ondrel::JuceOndrelLib
