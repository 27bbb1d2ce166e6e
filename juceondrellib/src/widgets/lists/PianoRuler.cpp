/*
 * Draws a vertical piano keyboard with note labels and lets a drag on it scroll or zoom the
 * component attached to a ZoomableComponent. Attributes supply the note range, the zoom limit and
 * the name of that component, which is looked up once the whole GUI is loaded. Rows share the
 * ruler's height equally, with the highest note on top. The hovered note arrives through the
 * SetHoveredNote slot and is highlighted at the next paint.
 */
#include "widgets/lists/PianoRuler.h"

#include "DeclarativeUI/builder/RoleWidgetCreation.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/lists/ZoomableComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

bool IsBlackNote(int note)
{
    // C++ remainders keep the sign of the dividend, so 12 is added before the second remainder:
    // note -1 gives -1, then 11, which is a B.
    const int pitchClass = ((note % 12) + 12) % 12;
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// Screen coordinates keep drag distances right even if the component moves under the pointer
// during the drag.
juce::Point<int> OnScreen(const juce::Component& component, juce::Point<float> position)
{
    return component.localPointToGlobal(position).roundToInt();
}

} // namespace

PianoRuler::PianoRuler(const std::string& name) : SmartComponent(name)
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

PianoRuler::~PianoRuler() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> PianoRuler::Create(rapidxml::xml_node<char>*, const std::string& name,
                                                                  DeclarativeUI::SShared&)
{
    return std::make_unique<PianoRuler>(name);
}

void PianoRuler::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                     DeclarativeUI::SShared& shared)
{
    constexpr int kMaxInt = 2147483647;
    const auto& constants = shared.mNumericConstants;
    mZoomableName = XMLUtils::GetAttributeString(shared, "zoomable-comp", node, style, "");
    mLowestNote = XMLUtils::GetAttribute<int>("minimum-midi-note", node, style, constants, 0, kMaxInt);
    mNoteCount = XMLUtils::GetAttribute<int>("nb-notes", node, style, constants, 128, kMaxInt);
    mMaxZoom = XMLUtils::GetAttribute<float>("max-zoom", node, style, constants, 4.0f, std::numeric_limits<float>::max());
    ReadColourIfGiven("black-keys-color", node, style, shared, mBlackKeys);
    ReadColourIfGiven("white-keys-color", node, style, shared, mWhiteKeys);
}

bool PianoRuler::RegisterSlotImpl(const std::string& name)
{
    // Other names go to the base class, so its slots stay available.
    if (name != "SetHoveredNote")
        return SmartComponent::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_int, std::function<void(int)>([this](int note) { SetHoveredNote(note); }));
    return true;
}

void PianoRuler::SetHoveredNote(int note)
{
    // A negative note turns the highlight off, as PaintContent draws it from 0 upwards.
    mHoveredNote = note;
    repaint();
}

void PianoRuler::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // Needs mZoomableName from SetWidgetAttributes, and waits until now because the named
    // component may be created after the ruler.
    mZoomable = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<ZoomableComponent>(shared, mZoomableName);
}

void PianoRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

// --- dragging ----------------------------------------------------------------------

void PianoRuler::mouseDown(const juce::MouseEvent& e)
{
    mLastPointer = OnScreen(*this, e.position);
}

void PianoRuler::mouseDrag(const juce::MouseEvent& e)
{
    // Each event is measured from the previous one, not from the start of the drag. dx is positive
    // when moving left, dy when moving down.
    const juce::Point<int> now = OnScreen(*this, e.position);
    const int dx = mLastPointer.x - now.x;
    const int dy = now.y - mLastPointer.y;
    mLastPointer = now;
    if (mZoomable == nullptr)
        return;
    // The larger movement decides: mostly vertical scrolls, mostly horizontal zooms. A tie
    // scrolls.
    if (std::abs(dx) <= std::abs(dy)) {
        mZoomable->ScrollAttachedBy(0, dy);
        return;
    }
    DeclarativeUI::SmartComponent* attached = mZoomable->GetAttachedComponent();
    if (attached == nullptr || attached->getHeight() <= 0)
        return;
    // The greatest height allowed: an XML height of 400 at scale 1.5 with a max-zoom of 4 gives
    // 2400 pixels.
    const float limit = static_cast<float>(attached->mXmlBounds.getHeight()) * GetScale() * mMaxZoom;
    // One pixel changes the height by one percent: 10 pixels to the right give 1.1, 10 to the left
    // 0.9. With a limit of 2400 and a height of 2000, the factor stops at 1.2.
    const float factor = std::min(limit / static_cast<float>(attached->getHeight()), 1.0f - 0.01f * static_cast<float>(dx));
    const int top = attached->getY() - static_cast<int>((factor - 1.0f) * e.position.y);
    // The height never drops below that of the zoomable, so the attached component always fills it
    // vertically.
    const int height = std::max(static_cast<int>(static_cast<float>(attached->getHeight()) * factor), mZoomable->getHeight());
    attached->setBounds(attached->getX(), top, attached->getWidth(), height);
}

// --- painting -------------------------------------------------------------------------

std::string PianoRuler::Label(int note) const
{
    const int pitchClass = ((note % 12) + 12) % 12;
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // Octaves as integer division does them, so that notes below 0 still read sensibly.
    return std::string(kNames[pitchClass]) + std::to_string(note / 12 - 2);
}

// The box the label's text takes up, ending one pixel above y. PaintContent uses its width for the
// overlap test alone; drawing centres the text in the left half of the ruler.
juce::Rectangle<int> PianoRuler::LabelRect(const std::string& label, int y) const
{
    const juce::Font font = Text().GetFont();
    const int w = static_cast<int>(std::lround(font.getStringWidthFloat(label)));
    const int t = static_cast<int>(std::lround(font.getHeight()));
    return {0, y - t - 1, w, t};
}

void PianoRuler::PaintContent(juce::Graphics& g)
{
    const int n = mNoteCount;
    if (n <= 0)
        return;
    const float w = static_cast<float>(getWidth());
    const int width = getWidth();
    const float h = static_cast<float>(getHeight()) / static_cast<float>(n);
    for (int r = 0; r < n; ++r) {
        // Row 0 is the highest note: with a lowest note of 0 and 128 notes, row 0 is 127 and row
        // 127 is 0.
        g.setColour(IsBlackNote(mLowestNote + n - 1 - r) ? mBlackKeys : mWhiteKeys);
        // Keys take the right half, leaving the left half for labels. The rectangle runs past the
        // right edge, where it is clipped.
        g.fillRect(juce::Rectangle<float>(0.5f * w, static_cast<float>(r) * h, w, h));
    }
    const juce::Font font = Text().GetFont();
    const juce::Colour text = GetTextColour();
    const juce::Colour border = Border().GetColour();
    const auto drawLabel = [&](const std::string& label, const juce::Rectangle<int>& rect) {
        g.drawText(juce::String(label), juce::Rectangle<int>(0, rect.getY(), static_cast<int>(0.5f * w), rect.getHeight() + 1),
                   juce::Justification::centredBottom, true);
    };
    g.setFont(font);
    juce::Rectangle<int> hovered;
    if (mHoveredNote >= 0) {
        // The lower edge of the note's row. With lowest note 0, 128 rows and 10 pixels per row,
        // note 60 fills 670 to 680 and y is 680.
        const int y = static_cast<int>(static_cast<float>(n - mHoveredNote + mLowestNote) * h + 0.5f);
        const std::string label = Label(mHoveredNote);
        hovered = LabelRect(label, y);
        g.setColour(text.withAlpha(static_cast<juce::uint8>(0xcc)));
        drawLabel(label, hovered);
        g.setColour(border);
        if (width > 0)
            g.fillRect(0, y, width, 1);
    }
    // i counts row edges rather than rows, hence n + 1 steps; m is the note whose row ends at y,
    // from just above the range at i = 0 down to mLowestNote at i = n.
    for (int i = 0; i <= n; ++i) {
        const int y = static_cast<int>(static_cast<float>(i) * h + 0.5f);
        const int m = mLowestNote + n - i;
        const int pitchClass = ((m % 12) + 12) % 12;
        // The lower edge of an F is the border between E and F, two white keys with no black key
        // between them, so it needs a line to part them. The same holds for B and C below.
        if (pitchClass == 5) {
            g.setColour(border);
            if (width > 0)
                g.fillRect(juce::Rectangle<float>(0.5f * w, static_cast<float>(y), 0.5f * w, 1.0f));
        } else if (pitchClass == 0) {
            const std::string label = Label(m);
            const juce::Rectangle<int> rect = LabelRect(label, y);
            // The hovered label wins: a C label that would overlap it is left out, and its line is
            // drawn across the keys only. This also covers a hovered C, whose label is already
            // there.
            if (!hovered.isEmpty() && !rect.isEmpty() && rect.intersects(hovered)) {
                g.setColour(border);
                g.fillRect(juce::Rectangle<float>(0.5f * w, static_cast<float>(y), w - 0.5f * w, 1.0f));
            } else {
                g.setColour(text);
                drawLabel(label, rect);
                g.setColour(border);
                g.fillRect(0, y, width, 1);
            }
        }
    }
}

} // namespace Ondrel::JuceOndrelLib
