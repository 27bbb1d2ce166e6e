// The source editor's layout: rows of amount knobs (the last row centred),
// room for sidechain knobs, the editor placed beside its destination, and
// the drag preview that keeps the knobs where they are.
#include "widgets/modulation/SidechainDropZone.h"
#include "widgets/modulation/SourceEditorBase.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <algorithm>
#include <iterator>

namespace Ondrel::JuceOndrelLib {

namespace {

// Replaces the alpha instead of multiplying it, so dimming twice changes nothing more: 0xffff8000
// becomes 0x33ff8000, about 20 % opaque.
juce::Colour Dimmed(juce::Colour colour)
{
    return juce::Colour((colour.getARGB() & 0x00ffffffu) | 0x33000000u);
}

// A knob's colours are its fill and its stroke; each changes (and repaints) only when different.
void ColourKnob(SoftKnob& knob, juce::Colour colour)
{
    knob.Background().SetColour(colour);
    knob.Border().SetColour(colour);
}

// Truncates towards zero: scale 1.5 and length 25 give 37. Each length is truncated on its own
// before the grid adds them up, so sums must use the scaled parts, not a scaled sum.
int Scaled(float scale, int length)
{
    return static_cast<int>(scale * static_cast<float>(length));
}

} // namespace

// Sizes at the current scale and the grid they give.
struct SourceEditorBase::Layout {
    float s = 1.0f;
    int kw = 0;
    int sk = 0;
    int sp = 0;
    int mg = 0;
    // Displayed assignments only; total adds the visible placeholders, which take the cells after
    // them.
    std::size_t n = 0;
    uint8_t total = 0;
    int perRowLimit = 1;
    int perRow = 0;
    int rows = 0;
    int step = 0;
    // For each row, how many sidechain strips lie above it; RowY turns that into pixels.
    std::vector<int> sidechainOffsets;
    int countedSidechainRows = 0;
    int width = 0;
    int height = 0;
    int bgm = 0;

    // Example with mg 10, sp 4 and step 44: column 2 starts at 10 + 4 + 88 = 102.
    int ColumnX(int column) const { return mg + sp + column * step; }
    int RowY(int row) const { return mg + sp + row * step + sk * sidechainOffsets[static_cast<std::size_t>(row)]; }
};

// Ends in one of three ways: closed when there is nothing to show, a drag preview that leaves the
// editor's bounds alone, or a full placement of editor, background and rows. Both placing paths
// finish with Open().
void SourceEditorBase::RefreshView()
{
    std::vector<DeclarativeUI::SmartComponent*> placeholders;
    std::copy_if(mPlaceholders.begin(), mPlaceholders.end(), std::back_inserter(placeholders),
                 [](const DeclarativeUI::SmartComponent* p) { return p->isVisible(); });
    // Leaves before the rebuild, so mDisplayed keeps its former content while a selection suspends
    // the editor.
    if ((mAmountKnobs.empty() && placeholders.empty()) || mSuspendedBySelection)
        return;
    RebuildAssignmentList();
    // A visible placeholder is enough to keep the editor open. Past this test total is at least 1,
    // which the row count below relies on.
    if (mDisplayed.empty() && placeholders.empty()) {
        if (isVisible())
            Close();
        return;
    }

    Layout l;
    l.s = GetScale();
    l.kw = Scaled(l.s, knobSize);
    l.sk = Scaled(l.s, sidechainKnobSize);
    l.sp = Scaled(l.s, spaceBetweenKnobs);
    l.mg = Scaled(l.s, margin);
    l.n = mDisplayed.size();
    l.total = static_cast<uint8_t>(l.n + placeholders.size());
    // Zero knobs per row would divide by zero: one per row then.
    l.perRowLimit = std::max<int>(1, maxKnobsPerRow);
    // The width follows the knobs really present in a full row, the row count follows the limit: 7
    // items with a limit of 3 give perRow 3 and (7 - 1) / 3 + 1 = 3 rows; 2 items give perRow 2
    // and one row.
    l.perRow = std::min<int>(l.perRowLimit, l.total);
    l.rows = (l.total - 1) / l.perRowLimit + 1;
    l.step = l.kw + l.sp;

    const bool consistent = AreKnobListsConsistent();
    // True when no entry stands beside the previewed one: a single entry while an assignment is
    // pending, or no entry and nothing pending. The preview path is then skipped and no extra
    // sidechain room is counted.
    const bool single = (l.n == 1 && mPendingAssignment) || (l.n == 0 && !mPendingAssignment);
    std::vector<bool> sidechainRows(static_cast<std::size_t>(l.rows), false);
    if (consistent && l.perRow > 0)
        for (std::size_t k = 0; k < l.n; ++k)
            if (mDisplayed[k].hasSidechain)
                sidechainRows[k / static_cast<std::size_t>(l.perRow)] = true;
    // During a drag over the destination a drop zone can appear under any amount, so each row is
    // spaced as if it had a sidechain.
    const bool reserveEveryRow = consistent && mDragOverDestination;
    // Row 0 has nothing above it. With sidechains in rows 0 and 2 of three, the offsets are 0, 1,
    // 1; with every row reserved they are 0, 1, 2.
    l.sidechainOffsets.assign(static_cast<std::size_t>(l.rows), 0);
    for (int r = 1; r < l.rows; ++r)
        l.sidechainOffsets[static_cast<std::size_t>(r)] =
            reserveEveryRow ? r
                            : l.sidechainOffsets[static_cast<std::size_t>(r - 1)] +
                                  (sidechainRows[static_cast<std::size_t>(r - 1)] ? 1 : 0);
    // Unlike the offsets, this count includes the last row, whose sidechain strip needs height
    // below it.
    l.countedSidechainRows = reserveEveryRow && !single
                                 ? l.rows
                                 : static_cast<int>(std::count(sidechainRows.begin(), sidechainRows.end(), true));
    // One gap more than there are knobs, so both ends have one: perRow 3, sp 4, mg 10 and kw 40
    // give 16 + 20 + 120 = 156.
    l.width = (l.perRow + 1) * l.sp + 2 * l.mg + l.perRow * l.kw;
    l.height = (l.rows + 1) * l.sp + 2 * l.mg + l.rows * l.kw + l.countedSidechainRows * l.sk;
    l.bgm = Scaled(l.s, backgroundMargin);

    if (mDragOverEditor && consistent && !single) {
        // The drag went on from the destination into the editor: the knobs stay where they are.
        PlacePreview(l);
        Open();
        return;
    }
    PlaceEditor(l);
    PlaceBackground(l);
    PlaceRows(l, placeholders);
    // Equal list sizes let one index serve both lists; otherwise the zones are left out, as their
    // index could run past the amounts.
    if (consistent) {
        for (std::size_t i = l.n; i < mDropZones.size(); ++i) {
            mAmountKnobs[i]->setVisible(false);
            mDropZones[i]->setVisible(false);
        }
    } else {
        for (std::size_t i = l.n; i < mAmountKnobs.size(); ++i)
            mAmountKnobs[i]->setVisible(false);
    }
    // Handled apart from the amounts because the two lists may differ in length.
    for (std::size_t i = l.n; i < mSidechainKnobs.size(); ++i)
        mSidechainKnobs[i]->setVisible(false);
    Open();
}

// Centres the editor on the owner horizontally, then keeps it within the parent. Owner x 100 and
// width 40, layout width 156 and bgm 5: x0 is 100 - 5 - 58 = 37, and 37 + 166 / 2 = 120 is the
// owner's centre.
void SourceEditorBase::PlaceEditor(const Layout& l)
{
    const juce::Rectangle<int> a = mOwnerArea;
    const int outerWidth = l.width + 2 * l.bgm;
    const int outerHeight = l.height + 2 * l.bgm;
    const juce::Component* parent = getParentComponent();
    const int x0 = a.getX() - l.bgm - (l.width - a.getWidth()) / 2;
    int x = x0;
    if (x0 < 0)
        x = 0;
    else if (parent != nullptr)
        x = std::min(x0, parent->getWidth() - outerWidth);
    // Taking off bgm makes the background itself, not the margin around it, overlap the owner's
    // bottom edge by one pixel.
    int y = a.getY() - l.bgm + a.getHeight() - 1;
    // No room below the owner: above it, overlapping its top edge by one pixel.
    if (parent != nullptr && a.getY() - l.bgm + a.getHeight() + outerHeight > parent->getHeight())
        y = a.getY() - outerHeight + 1;
    setBounds(x, y, outerWidth, outerHeight);
}

void SourceEditorBase::PlaceBackground(const Layout& l)
{
    if (mBackground == nullptr)
        return;
    mBackground->setBounds(l.bgm, l.bgm, l.width, l.height);
    // Scaled lengths: the drawable keeps them divided by its context's scale.
    mBackground->Border().SetThickness(backgroundStrokeThickness * l.s);
    mBackground->SetCornerRadius(backgroundRoundedCornersSize * l.s);
}

void SourceEditorBase::PlaceRows(const Layout& l, const std::vector<DeclarativeUI::SmartComponent*>& placeholders)
{
    const int perRow = l.perRowLimit;
    // Number of items in a shorter last row: 7 items at 3 per row give last 1 and first 6. With
    // fewer items than the limit it is 0, because the width was already fitted to that single row
    // and centring would shift it.
    const int last = l.total >= perRow ? l.total % perRow : 0;
    const int first = l.total - last;
    for (int i = 0; i < l.total; ++i) {
        int x = 0;
        int row = 0;
        if (i < first) {
            row = i / perRow;
            x = l.ColumnX(i % perRow);
        } else {
            // The last, shorter row is centred, half a step to the left when its parity differs.
            row = first / perRow;
            // Four per row with one left over: column (4 - 1 + 1) / 2 = 2, moved back half a step
            // to 1.5, the middle of columns 0 to 3. Three per row with one left: column 1, no
            // shift.
            const int firstColumn = (perRow - last + 1) / 2;
            const int shift = (last + perRow) % 2 == 1 ? -(l.step / 2) : 0;
            x = l.ColumnX(firstColumn + (i - first)) + shift;
        }
        const int y = l.RowY(row);
        const auto item = static_cast<std::size_t>(i);
        if (item < l.n)
            PlaceEntry(item, x, y, l);
        else if (item - l.n < placeholders.size())
            placeholders[item - l.n]->setBounds(x, y, l.kw, l.kw);
    }
}

// Knob i is not tied to a source: each call binds it again to whatever entry now stands at i, so
// position, parameter, tooltip and colour have to be set together.
bool SourceEditorBase::PlaceEntry(std::size_t i, int x, int y, const Layout& l)
{
    // A copy, so the entry stays the same even if a call below changes mDisplayed.
    const DisplayedAssignment entry = mDisplayed[i];
    const bool pendingHere = mPendingAssignment && *mPendingAssignment == entry.amountParamId;
    // While the drag is over the editor PlacePreview places the zones itself, since a zone's index
    // can then differ from the entry's.
    if (AreKnobListsConsistent() && !mDragOverEditor) {
        // No zone under the assignment being previewed: left where it was, it
        // would take a drop for the source it last stood under.
        if (pendingHere)
            mDropZones[i]->setVisible(false);
        else
            PlaceDropZone(*mDropZones[i], entry, x, y);
    }

    SoftKnob& knob = *mAmountKnobs[i];
    knob.setBounds(x, y, l.kw, l.kw);
    knob.SetParamIdForIndex(0, static_cast<DeclarativeUI::ParamId>(entry.amountParamId), true);
    knob.setVisible(true);
    if (!sourceTooltips.empty())
        knob.mTooltipTemplate = GetSourceTooltip(entry.sourceIndex, mOwnerIndex, entry.amountParamId) + ": @";
    // A pending assignment dims the others so that it stands out; it keeps the brightness of its
    // own activation state.
    const bool bright =
        mPendingAssignment && !pendingHere ? false : IsAssignmentActive(entry.sourceIndex, mOwnerIndex);
    ColourKnob(knob, bright ? entry.sourceColour : Dimmed(entry.sourceColour));

    // There may be fewer sidechain knobs than amounts; the amount is complete by now.
    if (i >= mSidechainKnobs.size())
        return bright;
    SoftKnob& sidechain = *mSidechainKnobs[i];
    if (!entry.hasSidechain) {
        sidechain.setVisible(false);
        return bright;
    }
    // Centred under the amount: kw 40 and sk 20 put it 10 to the right and 40 down.
    sidechain.setBounds(x + (l.kw - l.sk) / 2, y + l.kw, l.sk, l.sk);
    sidechain.SetParamIdForIndex(0, static_cast<DeclarativeUI::ParamId>(entry.sidechainAmountParamId), true);
    sidechain.setVisible(true);
    // A sidechain is never brighter than the amount it belongs to.
    const bool sidechainBright = bright && IsSidechainActive(entry.sourceIndex, mOwnerIndex);
    ColourKnob(sidechain, sidechainBright ? entry.sidechainColour : Dimmed(entry.sidechainColour));
    if (!sourceTooltips.empty())
        sidechain.mTooltipTemplate =
            GetSourceTooltip(entry.sidechainSourceIndex, mOwnerIndex, entry.sidechainAmountParamId) + " SC: @";
    return bright;
}

// The zone spans the amount knob and the sidechain strip below it. Bounds and source are updated
// even when the zone ends up hidden.
void SourceEditorBase::PlaceDropZone(SidechainDropZone& zone, const DisplayedAssignment& entry, int x, int y)
{
    const float s = GetScale();
    const bool visible = mDragOverDestination && !entry.hasSidechain;
    zone.setBounds(x, y, Scaled(s, knobSize), Scaled(s, sidechainKnobSize) + Scaled(s, knobSize));
    zone.mSourceIndex = entry.sourceIndex;
    zone.setVisible(visible);
    zone.GetCircle().setVisible(visible);
    // The circle shows the dragged source's colour; a source beyond the colour list leaves the
    // previous one.
    if (!sourceColours.empty() && mDraggedSource < sourceColours.size())
        zone.GetCircle().Border().SetColour(sourceColours[mDraggedSource]);
    zone.repaint();
}

// Works from where the knobs stand, not from the grid. It needs equal knob and zone lists, which
// RefreshView has checked, and must run before the knobs are bound again, because their old
// parameters reveal which entry went away.
void SourceEditorBase::PlacePreview(const Layout& l)
{
    const std::size_t n = l.n;
    // The entry whose knob no longer shows it: the assignment the drag just took back.
    std::size_t hidden = n;
    // Knobs bound to A, B, C while A, C are displayed: knob 1 still holds B, so hidden becomes 1.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& entries = mAmountKnobs[i]->GetEntries();
        const DeclarativeUI::ParamId bound = entries.empty() ? DeclarativeUI::kNoParamId : entries.front().paramId;
        if (bound != static_cast<DeclarativeUI::ParamId>(mDisplayed[i].amountParamId)) {
            mAmountKnobs[i]->setVisible(false);
            mDropZones[i]->setVisible(false);
            hidden = i;
            break;
        }
    }
    if (n < mDropZones.size()) {
        mAmountKnobs[n]->setVisible(false);
        mDropZones[n]->setVisible(false);
    }
    std::vector<juce::Point<int>> positions;
    for (const SoftKnob* knob : mAmountKnobs)
        positions.push_back(knob->getPosition());
    for (std::size_t j = 0; j < n; ++j) {
        // Entries after the gap use the next position: in the A, C case, C is entry 1 but takes
        // position 2, where it already stood.
        const std::size_t k = j < hidden ? j : j + 1;
        if (k >= positions.size())
            continue;
        const juce::Point<int> at = positions[k];
        PlaceEntry(j, at.x, at.y, l);
        const DisplayedAssignment& entry = mDisplayed[j];
        bool bright = !entry.hasSidechain;
        bool zonePlaced = !entry.hasSidechain;
        if (mPendingSidechain && entry.hasSidechain && entry.sidechainAmountParamId == *mPendingSidechain)
            zonePlaced = true;
        // Zone k, not j: zones stay with their positions while the knobs are reused in entry
        // order.
        if (zonePlaced)
            PlaceDropZone(*mDropZones[k], entry, at.x, at.y);
        // Comes after PlaceEntry and replaces its colours: here an entry is bright only without a
        // sidechain, whatever its activation state.
        ColourKnob(*mAmountKnobs[j], bright ? entry.sourceColour : Dimmed(entry.sourceColour));
        if (j < mSidechainKnobs.size())
            ColourKnob(*mSidechainKnobs[j], bright ? entry.sidechainColour : Dimmed(entry.sidechainColour));
    }
}

} // namespace Ondrel::JuceOndrelLib
