/*
 * Adds regeneration, grid drawing and band erasing on top of a multi-point editor supplied as the
 * template argument. Parameter changes enter through UpdateViewFromModel, which handles the three
 * extra roles and passes other ids to the base editor. Mouse events are split by button and active
 * tool between DrawCell, the erase band and the base editor. Drawing and erasing both work on
 * mCentres, a pixel copy of the point centres that must stay index-aligned with the editor's
 * points; the listener callbacks maintain it, and RefreshCentres rebuilds it when the sizes
 * differ.
 */
#include "widgets/envelopes/MsegRegenDrawingFeature.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/envelopes/EnvelopeShape.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

template <class Editor>
MsegRegenDrawingFeature<Editor>::MsegRegenDrawingFeature(const std::string& name,
                                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                                         const std::vector<ParamId>& paramIds)
    : Editor(name, generator, paramIds)
{
}

template <class Editor>
MsegRegenDrawingFeature<Editor>::~MsegRegenDrawingFeature() = default;

template <class Editor>
std::unique_ptr<MsegRegenDrawingFeature<Editor>>
MsegRegenDrawingFeature<Editor>::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                        DeclarativeUI::SShared& shared)
{
    // The record is read first because the constructor needs its ids. ReadAttributes then stores
    // positions within the same record, which RoleId later uses as indices into GetEntries(), so
    // both lists must keep the same order.
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto editor = std::make_unique<MsegRegenDrawingFeature>(name, shared.mGenerator, record.paramIds);
    editor->ReadAttributes(record, node, shared);
    return editor;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                                                     const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    Editor::ReadAttributes(params, node, shared);
    // Roles are found by title: two need an exact match, while the amount only has to contain its
    // text. If several titles match one role, the last wins; a role without a match stays at -1.
    for (std::size_t position = 0; position < params.paramNames.size(); ++position) {
        const std::string& title = params.paramNames[position];
        const int p = static_cast<int>(position);
        if (title == "Regen On")
            mRegenSwitchIndex = p;
        else if (title.find("Regen Amount") != std::string::npos)
            mRegenAmountIndex = p;
        else if (title == "Drawing Tool")
            mDrawingToolIndex = p;
    }
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    if (const auto* colour = XMLUtils::GetAttribute("cursor-color", node, style))
        mCursorColour = AColour::GetColourFromAttribute(colour, shared);
    // From here on the point callbacks below reach this object and keep mCentres current.
    this->AddEnvelopeListener(this);
}

// Maps a stored role position to its parameter id. A position of -1 or one past the entries yields
// kNoParamId, so callers must rule that id out before comparing.
template <class Editor>
ParamId MsegRegenDrawingFeature<Editor>::RoleId(int position) const
{
    const auto& entries = this->GetEntries();
    return position >= 0 && position < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(position)].paramId
                                                                        : DeclarativeUI::kNoParamId;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::UpdateViewFromModel(ParamId id)
{
    // Without this test an update carrying kNoParamId would match any role that is absent.
    const bool known = id != DeclarativeUI::kNoParamId;
    if (known && id == RoleId(mRegenSwitchIndex) && this->isVisible()) {
        const bool on = this->GetParameterController(id).GetValue() > 0.5f;
        // Only the change from off to on takes a snapshot. A repeated "on" keeps the old one, so
        // the levels already moved by the amount do not become the new starting point.
        if (on && !mRegenActive) {
            const int count = this->mPointCount;
            mSnapshot.assign(static_cast<std::size_t>(count), 0.0f);
            mTargets.assign(static_cast<std::size_t>(count), 0.0f);
            for (int i = 0; i < count; ++i) {
                const auto u = static_cast<std::size_t>(i);
                mSnapshot[u] = this->mLevels[u];
                if (i == count - 1 && this->IsLinkFirstLast())
                    mTargets[u] = mSnapshot[0];
                else
                    mTargets[u] = this->mLevels[u] - 1.0f + static_cast<float>(static_cast<double>(mRandom()) / 2147483648.0);
            }
        }
        mRegenActive = on;
        return;
    }
    if (known && id == RoleId(mRegenAmountIndex) && mRegenActive && this->isVisible()) {
        const float amount = this->GetParameterController(id).GetValue();
        if (amount == mLastAmount)
            return;
        const int count = this->mPointCount;
        // Each level is computed from the snapshot, not from the current level, so the amount can
        // be moved back and forth without drift. Snapshot 0.4 and target 0.9 give 0.65 at amount
        // 0.5; snapshot 0.8 and target 1.5 give 1.0 at amount 1 because of the clamp.
        for (int i = 0; i < count; ++i) {
            const auto u = static_cast<std::size_t>(i);
            // Points added since the snapshot have none: they keep their level.
            float level = u < mSnapshot.size() ? std::clamp(mSnapshot[u] + (mTargets[u] - mSnapshot[u]) * amount, 0.0f, 1.0f)
                                                : this->mLevels[u];
            // With two or more points, index 0 has already been updated in this pass, so a linked
            // last point copies the new first level.
            if (i == count - 1 && this->IsLinkFirstLast())
                level = this->mLevels[0];
            this->mLevels[u] = level;
            this->SendPoint(i);
        }
        for (int i = 0; i < count; ++i)
            this->PlacePoint(i);
        if (count >= 2)
            for (int i = 0; i < this->GetSegmentCount(); ++i)
                this->PlaceSegment(i);
        mLastAmount = amount;
        return;
    }
    // Unlike the regeneration roles, the tool is followed while the editor is hidden, so it is
    // right when the editor is shown again.
    if (known && id == RoleId(mDrawingToolIndex)) {
        mDrawingTool = this->GetParameterController(id).GetItemIndex();
        ShowToolCursor();
        return;
    }
    // Regeneration ids also arrive here when the editor is hidden, as does the amount while
    // regeneration is off.
    Editor::UpdateViewFromModel(id);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::ShowToolCursor()
{
    // mDrawingCursor carries its glyph only once UpdateAfterChildrenLoading has run.
    this->setMouseCursor(mDrawingTool != 0 ? mDrawingCursor : juce::MouseCursor(juce::MouseCursor::CrosshairCursor));
}

// --- centres --------------------------------------------------------------------------------------------

template <class Editor>
juce::Point<int> MsegRegenDrawingFeature<Editor>::CentreOf(int index) const
{
    if (index < 0 || index >= this->mPointCount)
        return {-1, -1};
    const juce::Rectangle<int> b = this->mPoints[static_cast<std::size_t>(index)]->getBounds();
    return {b.getX() + b.getWidth() / 2, b.getY() + b.getHeight() / 2};
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::RefreshCentres()
{
    mCentres.clear();
    for (int i = 0; i < this->mPointCount; ++i)
        mCentres.push_back(CentreOf(i));
}

// Inserting shifts the later centres up by one, just as the point indices shift. The clamp keeps
// the iterator valid if the cache is shorter than the index.
template <class Editor>
void MsegRegenDrawingFeature<Editor>::PointAdded(int index)
{
    const auto at = mCentres.begin() + std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(mCentres.size()));
    mCentres.insert(at, CentreOf(index));
}

template <class Editor>
bool MsegRegenDrawingFeature<Editor>::PointRemoving(int index)
{
    if (index < 0 || index >= static_cast<int>(mCentres.size()))
        return false;
    mCentres.erase(mCentres.begin() + index);
    return true;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::PointPlaced(DraggablePoint*, int index)
{
    if (index >= 0 && index < static_cast<int>(mCentres.size()))
        mCentres[static_cast<std::size_t>(index)] = CentreOf(index);
}

// --- drawing and erasing --------------------------------------------------------------------------------------

template <class Editor>
float MsegRegenDrawingFeature<Editor>::SegmentValue(int a, float x) const
{
    const juce::Point<int> p0 = mCentres[static_cast<std::size_t>(a)], p1 = mCentres[static_cast<std::size_t>(a + 1)];
    const float k = a < this->GetSegmentCount() ? this->mSegments[static_cast<std::size_t>(a)]->GetTension() : 0.0f;
    return EnvelopeShape::SegmentYOrStep(x, static_cast<float>(p0.x), static_cast<float>(p0.y), static_cast<float>(p1.x),
                                         static_cast<float>(p1.y), k);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::DrawCell(int x, int y)
{
    const int w = this->getWidth(), h = this->getHeight();
    const int n = this->GetGridX();
    // Without a grid of at least one cell there is nothing to draw into.
    if (n < 1 || w <= 0)
        return;
    // Finds the grid cell under x. With w 400 and n 8, x 130 falls in cell 2, spanning 100 to 150.
    // The clamp covers drags beyond the editor: x -5 gives cell 0 and x 400 gives cell 7.
    const int k = std::clamp(static_cast<int>(std::floor(static_cast<double>(x) * n / w)), 0, n - 1);
    const double c = static_cast<double>(w) / n;
    const int left = static_cast<int>(k * c);
    const int right = static_cast<int>((k + 1) * c);
    // Layout happens once on entering a cell; further drags within it only reshape the middle
    // points at the end of this method.
    if (k != mLastCell) {
        mLastCell = k;
        mCellPoints.clear();
        if (static_cast<int>(mCentres.size()) != this->mPointCount)
            RefreshCentres();
        // Points slightly outside the cell count as part of it, so those sitting on a shared edge
        // are reused. At display scale 1 the cell from 100 to 150 collects centres from 96 to 154.
        const int m = static_cast<int>(4.0f * this->GetDisplayScale());
        for (int i = 0; i < static_cast<int>(mCentres.size()); ++i)
            if (mCentres[static_cast<std::size_t>(i)].x >= left - m && mCentres[static_cast<std::size_t>(i)].x <= right + m)
                mCellPoints.push_back(i);
        // The old curve's heights at both edges are sampled before points are removed or added,
        // since that would change the curve. The anchor is the point left of the cell, after which
        // an empty cell gets its new points. A vertical segment, with equal x at both ends,
        // matches neither test.
        float a = 0.0f, b = 0.0f;
        int anchor = 0;
        for (int i = 0; i + 1 < static_cast<int>(mCentres.size()); ++i) {
            const int x0 = mCentres[static_cast<std::size_t>(i)].x, x1 = mCentres[static_cast<std::size_t>(i + 1)].x;
            if (x0 < left - m && left - m <= x1) {
                a = SegmentValue(i, static_cast<float>(left));
                anchor = i;
            }
            if (x0 <= right + m && right + m < x1)
                b = SegmentValue(i, static_cast<float>(right));
        }
        // Removes the last but one point, so the rightmost survives and slides down one index.
        // From 3, 4, 5, 6, 7 point 6 goes, old 7 becomes 6, and the list is correctly 3, 4, 5, 6.
        while (mCellPoints.size() > 4) {
            this->RemovePoint(mCellPoints.back() - 1, true);
            mCellPoints.pop_back();
        }
        // The cell is filled up to four points as far as the editor's maximum allows; a negative
        // result from AddPoint ends the filling early. With an empty list and anchor 4 the new
        // indices are 5, 6, 7, 8.
        const int room = std::min(this->mMaxPoints - this->mPointCount, 4 - static_cast<int>(mCellPoints.size()));
        for (int i = 0; i < room; ++i) {
            if (this->AddPoint(left, 0, true, 0.5f, 0.5f) < 0)
                break;
            mCellPoints.push_back(mCellPoints.empty() ? anchor + 1 : mCellPoints.back() + 1);
        }
        // The outer two points pin the cell's edges to the old curve, so that reshaping the middle
        // stays inside the cell. The first cell starts at the bottom instead, and in the last cell
        // the final point is left where it is.
        if (!mCellPoints.empty()) {
            this->MovePoint(left, k == 0 ? h : static_cast<int>(a), mCellPoints.front(), true, false);
            if (k != n - 1 && mCellPoints.size() > 1)
                this->MovePoint(right, static_cast<int>(b), mCellPoints.back(), true, false);
        }
    }
    // The middle points sit on the left and right edges and default to the bottom. For y 30 and
    // height 200, tool 1 puts both at 30, tool 2 rises from 200 to 30, and tool 3 falls from 30 to
    // 200.
    int second = h, third = h;
    switch (mDrawingTool) {
    case 1: second = y; third = y; break;
    case 2: third = y; break;
    case 3: second = y; break;
    default: break;
    }
    // A cell that could not get four points moves only the positions it has.
    if (mCellPoints.size() > 1)
        this->MovePoint(left, second, mCellPoints[1], true, false);
    if (mCellPoints.size() > 2)
        this->MovePoint(right, third, mCellPoints[2], true, false);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::Erase()
{
    if (static_cast<int>(mCentres.size()) != this->mPointCount)
        RefreshCentres();
    // Indices are collected first because removing points alters mCentres through PointRemoving.
    std::vector<int> inside;
    for (int i = 0; i < static_cast<int>(mCentres.size()); ++i) {
        const int cx = mCentres[static_cast<std::size_t>(i)].x;
        if (cx >= mEraseBand.getX() && cx <= mEraseBand.getRight())
            inside.push_back(i);
    }
    std::sort(inside.begin(), inside.end());
    // Going from the highest index down keeps the remaining indices valid: for 2, 3, 5 the removal
    // of 5 does not move 3 or 2. Point 0 is spared.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        if (*it != 0)
            this->RemovePoint(*it, true);
    mEraseBand = {};
    this->repaint();
}

// --- mouse and painting ---------------------------------------------------------------------------------------

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseDown(const juce::MouseEvent& e)
{
    // Each press starts a band of zero width. Only a right-button drag widens it, and mouseUp goes
    // by that width rather than by the button.
    mEraseBand = {juce::roundToInt(e.position.x), 0, 0, this->getHeight()};
    if (e.mods.isRightButtonDown()) {
        this->setMouseCursor(mEraseCursor);
        return;
    }
    Editor::mouseDown(e);
    if (mDrawingTool != 0)
        DrawCell(e.x, e.y);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseDrag(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown()) {
        // The band must have a non-negative width in either direction: a press at 120 dragged to
        // 80 gives x 80 and width 40.
        const int press = juce::roundToInt(e.mouseDownPosition.x);
        mEraseBand = {std::min(press, e.x), 0, juce::roundToInt(std::abs(e.position.x - e.mouseDownPosition.x)),
                      this->getHeight()};
        this->repaint();
        return;
    }
    if (mDrawingTool != 0)
        DrawCell(e.x, e.y);
    else
        Editor::mouseDrag(e);
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::mouseUp(const juce::MouseEvent& e)
{
    if (mEraseBand.getWidth() > 0)
        Erase();
    else
        Editor::mouseUp(e);
    // Forgetting the cell makes the next press lay it out again even if it lands in the same one.
    // The cursor is restored as a right press may have changed it.
    mLastCell = -1;
    ShowToolCursor();
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::PaintOverlay(juce::Graphics& g)
{
    // The base overlay is painted first so that the translucent band lies on top of it.
    Editor::PaintOverlay(g);
    if (mEraseBand.getWidth() <= 0)
        return;
    g.setColour(mCursorColour.withAlpha(static_cast<juce::uint8>(0x26)));
    g.fillRect(mEraseBand);
}

template <class Editor>
juce::Image MsegRegenDrawingFeature<Editor>::GlyphImage(juce::juce_wchar glyph) const
{
    // The image starts out transparent, and the text baseline is its bottom edge.
    juce::Image image(juce::Image::ARGB, kCursorSize, kCursorSize, true);
    juce::Graphics g(image);
    g.setColour(mCursorColour);
    g.setFont(ALookAndFeel::GetInstance()->GetIconFont().withHeight(static_cast<float>(kCursorSize)));
    g.drawSingleLineText(juce::String::charToString(glyph), -5, kCursorSize);
    return image;
}

template <class Editor>
void MsegRegenDrawingFeature<Editor>::UpdateAfterChildrenLoading()
{
    // The base runs first so that the centres are read after its own setup. The images bake in
    // mCursorColour, so the attributes must have been read by now. The hotspot is the bottom left
    // pixel, at y 29 of 30.
    Editor::UpdateAfterChildrenLoading();
    RefreshCentres();
    mDrawingImage = GlyphImage(kDrawingGlyph);
    mEraseImage = GlyphImage(kEraseGlyph);
    mDrawingCursor = juce::MouseCursor(mDrawingImage, 0, kCursorSize - 1);
    mEraseCursor = juce::MouseCursor(mEraseImage, 0, kCursorSize - 1);
}

// The member templates are defined in this source file, so a further editor type needs its own
// instantiation here or its users will not link.
template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Ondrel::JuceOndrelLib
