// How the step piano roll paints itself: bands, grid lines, notes with their
// value text, the outline of the notes under edit, track lengths, playback
// lines, the off shading, the rubber band and the selection.
#include "widgets/pianorolls/PianoRoll.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "mapping/NoteNames.h"
#include "mapping/PotardMappingVariant.h"
#include "widgets/pianorolls/RollGridPainting.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kTopLeft = juce::Justification::topLeft;     // 9
constexpr int kCentred = juce::Justification::centred;     // 36
// Sizes of a note's body. A 2.5% inset above the 95% height leaves 2.5% below. The shortening is
// counted in steps, so a note of length 2 is drawn 1.95 steps wide and a gap shows before the next
// one.
constexpr float kBodyHeight = 0.95f;
constexpr float kBodyInset = 0.025f;
constexpr float kBodyShortening = 0.05f;

bool IsBlackPitchClass(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

} // namespace

void PianoRoll::PaintContent(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int rows = static_cast<int>(mRows), steps = static_cast<int>(mSteps);
    // The function stays empty when key rows are not coloured, and FillBands is handed it in
    // either case.
    std::function<juce::Colour(int, juce::Colour)> keyRows;
    if (mSettings.colourKeyRows)
        keyRows = [this](int r, juce::Colour colour) {
            // The remainder is taken twice because it is negative for negative numbers in C++: row
            // 0 with offset -1 gives -1, then 11.
            const int shifted = ((r + mSettings.colourKeyRowsOffset) % 12 + 12) % 12;
            // Rows count downwards while pitches rise upwards, hence the subtraction. With no
            // offset, row 0 is pitch class 11 and row 1 is 10, a black key.
            return IsBlackPitchClass(11 - shifted) ? RollGridPainting::DarkenedForBlackKey(colour) : colour;
        };
    RollGridPainting::FillBands(g, w, h, rows, steps, mSettings.bgDark, mSettings.bgLight, keyRows);
    RollGridPainting::FillGridLines(g, w, h, rows, steps, mSettings.lines);
    // All that follows divides by the number of rows or steps, so an empty grid ends here with its
    // background.
    if (rows == 0 || steps == 0)
        return;
    PaintNotes(g);
    PaintEditedOutline(g);
    PaintTracks(g);
    // The shading covers the notes and track lines, while the rubber band and the selection are
    // drawn later and stay clear of it.
    if (!mOn) {
        g.setColour(mSettings.inactive);
        g.fillRect(0, 0, w, h);
    }
    const float stepWidth = static_cast<float>(w) / static_cast<float>(steps);
    const float rowHeight = static_cast<float>(h) / static_cast<float>(rows);
    if (mDragMode == DragRubberBand) {
        g.setColour(juce::Colour(0xffffffff));
        g.drawRect(juce::Rectangle<float>(static_cast<float>(mRubberBand.step) * w / steps,
                                          static_cast<float>(mRubberBand.row) * h / rows,
                                          static_cast<float>(mRubberBand.width) * stepWidth,
                                          static_cast<float>(mRubberBand.height) * rowHeight),
                   2.0f);
    }
    PaintSelection(g);
}

bool PianoRoll::Param1Text(float value, std::string& text, int& justification) const
{
    if (mSettings.param1AsNote) {
        // The value is scaled to the range and rounded: 0.5 with a range of 24 gives index 12. The
        // clamp keeps the index from 0 to 127 whatever the range is.
        const auto index = static_cast<long>(std::round(value * static_cast<float>(GetParam1Range())));
        text = Ondrel::NoteNames()[static_cast<std::size_t>(std::clamp(index, 0L, 127L))];
        justification = kTopLeft;
        return true;
    }
    // Stands in when param1 has no controller, and is built once for all notes.
    static const MappingTools::PotardMappingVariant kLinear;
    const DeclarativeUI::IParameterController* controller = RoleController(kParam1);
    const MappingTools::PotardMappingVariant& mapping = controller != nullptr ? controller->GetMapping() : kLinear;
    float v = mapping.IsFlipped() ? 1.0f - value : value;
    float m = mapping.Mapping().Map(std::clamp(v, 0.0f, 1.0f));
    // Without a custom curve the mapped value runs from 0 to 1 and still has to be stretched: 0.75
    // between -12 and 12 gives 6. A custom mapping's result is used as it is.
    if (!mapping.IsCustom())
        m = mapping.GetMin() + (mapping.GetMax() - mapping.GetMin()) * m;
    const float rounded = std::round(m);
    // False tells PaintNotes to leave out the whole note, body included, and not just its text.
    // Infinity and NaN are stopped here because they cannot be converted to an integer.
    if (rounded == 0.0f || !std::isfinite(rounded))
        return false;
    text = std::to_string(static_cast<long long>(rounded));
    justification = kCentred;
    return true;
}

// Draws each cell that holds a positive length as one note from that cell on. The steps a note
// runs over hold 0 and are passed by. Font and colour are set once before the loop, so DrawNote
// has to leave the colour as it found it.
void PianoRoll::PaintNotes(juce::Graphics& g) const
{
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float stepWidth = w / static_cast<float>(mSteps), rowHeight = h / static_cast<float>(mRows);
    const bool withText = mSettings.showParamInStep && IsBound(kParam1);
    const bool withVelocity = IsBound(kParam2);
    // The font is looked up through the drawable chain: once for every note's text.
    if (withText)
        g.setFont(Text().GetFont());
    g.setColour(mSettings.steps);
    for (unsigned r = 0; r < mRows; ++r)
        for (unsigned s = 0; s < mSteps; ++s) {
            const float length = mState.At(r, s);
            if (!(length > 0.0f))
                continue;
            std::string text;
            int justification = kCentred;
            float velocity = 1.0f;
            if (withText) {
                if (!Param1Text(mParam1.At(r, s), text, justification))
                    continue;
                velocity = withVelocity ? mParam2.At(r, s) : 1.0f;
            }
            DrawNote(g, text, justification,
                     {static_cast<float>(s) * w / static_cast<float>(mSteps), static_cast<float>(r) * h / static_cast<float>(mRows)},
                     length, {stepWidth, rowHeight}, rowHeight, velocity);
        }
}

void PianoRoll::DrawNote(juce::Graphics& g, const std::string& text, int justification, juce::Point<float> position,
                         float length, juce::Point<float> cellSize, float rowHeight, float velocity) const
{
    // The length is in steps and the shortening is a fixed part of one step, so the gap is equally
    // wide behind short and long notes. A length of 2 with 20 pixel steps gives 39 pixels.
    const float noteWidth = (length - kBodyShortening) * cellSize.x;
    if (mSettings.param2AsVelocity)
        g.setColour(GetParam2Colour(velocity));
    g.fillRect(juce::Rectangle<float>(position.x, position.y + kBodyInset * rowHeight, noteWidth, kBodyHeight * rowHeight));
    if (mSettings.showParamInStep && IsBound(kParam1)) {
        const juce::Rectangle<int> box(static_cast<int>(position.x + 0.1f * cellSize.x),
                                       static_cast<int>(position.y + kBodyInset * rowHeight),
                                       static_cast<int>(0.8f * noteWidth), static_cast<int>(kBodyHeight * rowHeight));
        // Text outside the region being repainted is skipped, which saves laying it out.
        if (!text.empty() && g.clipRegionIntersects(box)) {
            g.setColour(GetTextColour());
            TextLayout(g.getCurrentFont(), text, box.getWidth(), box.getHeight(), justification)
                .draw(g, juce::AffineTransform::translation(static_cast<float>(box.getX()), static_cast<float>(box.getY())));
        }
    }
    // The velocity colour and the text colour have replaced the note colour, which PaintNotes sets
    // just once for all notes.
    g.setColour(mSettings.steps);
}

// Keeps finished text layouts between paints. The reference points into the cache, and a later
// call may empty it, so the result has to be used before the next call, as DrawNote does.
const juce::GlyphArrangement& PianoRoll::TextLayout(const juce::Font& font, const std::string& text, int width,
                                                     int height, int justification) const
{
    // A bound on the layouts kept: far more than a roll shows at once.
    constexpr std::size_t kMaxLayouts = 1024;
    // The font is not part of the key, so a new font has to drop all layouts. Reaching the bound
    // empties the cache too, and it fills again as notes are drawn.
    if (!(mTextLayouts.font == font) || mTextLayouts.byKey.size() >= kMaxLayouts) {
        mTextLayouts.byKey.clear();
        mTextLayouts.font = font;
    }
    const std::string key = text + '\n' + std::to_string(width) + 'x' + std::to_string(height) + '/' +
                            std::to_string(justification);
    auto found = mTextLayouts.byKey.find(key);
    if (found == mTextLayouts.byKey.end()) {
        // As juce::Graphics::drawText lays out one line with an ellipsis when it does not fit.
        juce::GlyphArrangement layout;
        layout.addCurtailedLineOfText(font, juce::String(text), 0.0f, 0.0f, static_cast<float>(width), true);
        // The glyphs are placed in a box at 0, 0 and the caller moves them into place, so notes
        // with the same text and size share one layout.
        layout.justifyGlyphs(0, layout.getNumGlyphs(), 0.0f, 0.0f, static_cast<float>(width),
                             static_cast<float>(height), juce::Justification(justification));
        found = mTextLayouts.byKey.emplace(key, std::move(layout)).first;
    }
    return found->second;
}

void PianoRoll::PaintEditedOutline(juce::Graphics& g) const
{
    // The current length is 0 after a press on an empty cell, and then there is nothing to
    // outline.
    if (!mSettings.stepEdit || !(mCurrentLength > 0.0f))
        return;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float steps = static_cast<float>(mSteps), rows = static_cast<float>(mRows);
    const float stepWidth = w / steps, rowHeight = h / rows;
    g.setColour(mSettings.editedNote);
    if (mSettings.multiSelect && !mSelection.empty()) {
        for (const Cell& note : mSelection) {
            const float cell = StateAt(note.row, note.step);
            // The outline shows where the drag would put each note. Its width is the note's own
            // length plus the change of the edited one: a note of 2, with the edited one drawn
            // from 1 to 3, gives 3.95 steps.
            g.drawRect(juce::Rectangle<float>(w * static_cast<float>(note.step + mStepOffset) / steps,
                                              h * static_cast<float>(note.row + mRowOffset) / rows + kBodyInset * rowHeight,
                                              (mCurrentLength - kBodyShortening - mLengthAtPress + cell) * stepWidth,
                                              kBodyHeight * rowHeight),
                       1.0f);
        }
        return;
    }
    // The clamp keeps the outline inside the grid, also when the edited cell is negative or the
    // row offset is too large.
    const int step = std::clamp(mEdited.step + mStepOffset, 0, static_cast<int>(mSteps) - 1);
    const int row = std::clamp(mEdited.row + mRowOffset, 0, static_cast<int>(mRows) - 1);
    g.drawRect(juce::Rectangle<float>(w * static_cast<float>(step) / steps,
                                      h * static_cast<float>(row) / rows + kBodyInset * rowHeight,
                                      (mCurrentLength - kBodyShortening) * stepWidth, kBodyHeight * rowHeight),
               1.0f);
}

void PianoRoll::PaintTracks(juce::Graphics& g) const
{
    const int w = getWidth();
    const float stepWidth = static_cast<float>(w) / static_cast<float>(mSteps);
    const float rowHeight = static_cast<float>(getHeight()) / static_cast<float>(mRows);
    for (unsigned r = 0; r < mRows; ++r) {
        const float y = static_cast<float>(r) * rowHeight;
        int tx = static_cast<int>(mTrackLength[r] * stepWidth);
        // A track of full length would put its line at x = w, one pixel outside the roll, so it is
        // drawn in the last column.
        if (tx == w)
            --tx;
        g.setColour(mSettings.trackLength);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(tx), y, 1.0f, rowHeight));
        // The steps behind the track's end are shaded as inactive. With the line in the last pixel
        // column nothing is left to shade.
        if (w - 1 - tx > 0) {
            g.setColour(mSettings.inactive);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(tx + 1), y, static_cast<float>(w - 1 - tx), rowHeight));
        }
        if (mRunning) {
            // The step's left edge is rounded and the way into the step is cut to whole pixels.
            // With steps 20.3 wide, step 3 and position 0.5 give 61 + 10 = 71.
            const int x = static_cast<int>(mCurrentStep[r] * stepWidth + 0.5f) +
                          static_cast<int>(mPositionInStep[r] * stepWidth);
            g.setColour(mSettings.playbackLine);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(x), y, 1.0f, rowHeight));
        }
    }
}

void PianoRoll::PaintSelection(juce::Graphics& g) const
{
    if (!mSettings.multiSelect)
        return;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float steps = static_cast<float>(mSteps), rows = static_cast<float>(mRows);
    const float stepWidth = w / steps, rowHeight = h / rows;
    g.setColour(mSettings.editedNote);
    // The notes are framed where the grid holds them, without the drag offsets. During a drag in
    // step editing this frame marks the old place while PaintEditedOutline shows the new one.
    for (const Cell& note : mSelection) {
        const float cell = StateAt(note.row, note.step);
        g.drawRect(juce::Rectangle<float>(w * static_cast<float>(note.step) / steps,
                                          h * static_cast<float>(note.row) / rows + kBodyInset * rowHeight,
                                          (cell - kBodyShortening) * stepWidth, kBodyHeight * rowHeight),
                   1.0f);
    }
}

juce::Colour PianoRoll::GetParam2Colour(float value) const
{
    int alpha = 255;
    // Turns the value into the opacity of the note colour. The negated test also sends a NaN to 0,
    // so the conversion below sees numbers between 0 and 1 alone; 0.5 gives 127.5 and, with halves
    // to even, 128.
    if (!(value > 0.0f))
        alpha = 0;
    else if (value < 1.0f)
        alpha = static_cast<int>(std::nearbyint(value * 255.0f));
    return mSettings.steps.withAlpha(static_cast<juce::uint8>(alpha));
}

} // namespace Ondrel::JuceOndrelLib
