/*
 * Paints grid lines through the cell centres of its child rows and thicker lines through the
 * hovered row and column. Loading sizes the row table, layout derives the row and column positions
 * from the children, and painting uses only those cached numbers. Mouse callbacks from the rows
 * record the hovered cell, while a separate flag decides whether the highlight is visible. Column
 * geometry follows the first child, so the rows need the same x, width and height for the lines to
 * fit.
 */
#include "widgets/sequencers/MatrixHighlight.h"

#include "colours/AColour.h"
#include "DeclarativeUI/builder/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ondrel::JuceOndrelLib {

namespace {

// A missing attribute yields the default colour, which is fully transparent, so the lines drawn
// with it don't show.
juce::Colour NodeColour(const rapidxml::xml_node<char>* node, const char* name, const BasicShared& shared)
{
    const auto* attribute = node->first_attribute(name);
    return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : juce::Colour();
}

} // namespace

// The column count sizes a vector, so it must not be negative; Create limits it before calling.
MatrixHighlight::MatrixHighlight(const std::string& name, int columns, juce::Colour grid, juce::Colour highlight)
    : SmartComponent(name), mColumnCount(columns), mGridColour(grid), mHighlightColour(highlight),
      mColumnCentres(static_cast<std::size_t>(columns), 0)
{
    // Qualified because the constructor's parameter hides the inherited member of the same name.
    ISmartComponentListener::name = name;
}

MatrixHighlight::~MatrixHighlight() = default;

std::unique_ptr<MatrixHighlight> MatrixHighlight::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const auto* columnsAttribute = node->first_attribute("columns");
    // Missing or non-numeric text gives 0 columns, and PaintContent then draws nothing at all.
    const int columns = columnsAttribute != nullptr ? std::clamp(std::atoi(columnsAttribute->value()), 0, kMaxColumns) : 0;
    return std::make_unique<MatrixHighlight>(name, columns, NodeColour(node, "color", shared),
                                             NodeColour(node, "hl-color", shared));
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mHeight = getHeight();
    mRowCount = static_cast<int>(GetSmartChildren().size());
    // The table must have its size before the layout call, which fills existing entries but never
    // adds any.
    mRowTops.assign(static_cast<std::size_t>(mRowCount), 0);
    LayoutChildren();
}

void MatrixHighlight::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto& children = GetSmartChildren();
    if (children.empty() || children.front().child == nullptr)
        return;
    const juce::Component& first = *children.front().child;
    mFirstX = first.getX();
    mCellSize = first.getHeight();
    mHalfCell = mCellSize / 2;
    // One column is a single cell: its pitch is the cell.
    mPitch = mColumnCount > 1 ? static_cast<float>(first.getWidth() - mCellSize) / static_cast<float>(mColumnCount - 1)
                              : static_cast<float>(mCellSize);
    // Bounded by both sizes, as a layout may run before the row table is built or after the
    // children have changed.
    for (std::size_t i = 0; i < mRowTops.size() && i < children.size(); ++i)
        mRowTops[i] = children[i].child != nullptr ? children[i].child->getY() : 0;
    for (std::size_t i = 0; i < mColumnCentres.size(); ++i)
        mColumnCentres[i] = mCellSize / 2 + mFirstX + static_cast<int>(std::floor(static_cast<float>(i) * mPitch));
}

void MatrixHighlight::PaintContent(juce::Graphics& g)
{
    if (mColumnCentres.empty() || mRowTops.empty())
        return;
    const float h = static_cast<float>(getHeight());
    const float w = static_cast<float>(getWidth());
    // Vertical lines end at the centre of the last row rather than at the component's bottom edge.
    const float yEnd = static_cast<float>(mRowTops.back() + mHalfCell);
    const float half = static_cast<float>(mCellSize / 2);
    g.setColour(mGridColour);
    for (const int centre : mColumnCentres)
        g.drawLine(static_cast<float>(centre), 0.0f, static_cast<float>(centre), yEnd, 0.005f * h);
    for (const int top : mRowTops)
        g.drawLine(0.0f, static_cast<float>(top) + half, w, static_cast<float>(top) + half, 0.005f * h);
    // Without hover the highlight is still drawn, but in a colour with zero alpha, so the
    // remembered cell stays invisible.
    g.setColour(mHovered ? mHighlightColour : juce::Colour(0x00FFFFFFu));
    if (mHoveredColumn >= 0 && mHoveredColumn < static_cast<int>(mColumnCentres.size())) {
        const float x = static_cast<float>(mColumnCentres[static_cast<std::size_t>(mHoveredColumn)]);
        g.drawLine(x, 0.0f, x, yEnd, 0.01f * h);
    }
    const float y = static_cast<float>(mHoveredRowTop) + half;
    g.drawLine(0.0f, y, w, y, 0.01f * h);
}

void MatrixHighlight::onSmartComponentMouseMove(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e)
{
    // Half a pitch on each side makes neighbouring columns meet. With centres at 140 and 180, x =
    // 160 matches both and the lower column wins, as the search stops at the first match. No match
    // leaves -1, which highlights the row alone.
    const float tolerance = 0.5f * std::round(mPitch);
    int column = -1;
    for (std::size_t i = 0; i < mColumnCentres.size(); ++i) {
        if (std::abs(static_cast<float>(e.x - mColumnCentres[i])) <= tolerance) {
            column = static_cast<int>(i);
            break;
        }
    }
    const int rowTop = child != nullptr ? child->getY() : 0;
    // Repaints only when the cell changes, not for each pixel of movement.
    if (column != mHoveredColumn || rowTop != mHoveredRowTop) {
        mHoveredColumn = column;
        mHoveredRowTop = rowTop;
        repaint();
    }
    SmartComponent::mouseMove(e);
}

void MatrixHighlight::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    // Only the flag changes here; it becomes visible with the next repaint, such as the one a move
    // to another cell requests.
    mHovered = true;
}

void MatrixHighlight::onSmartComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    mHovered = false;
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& e)
{
    mHovered = true;
    repaint();
    SmartComponent::mouseEnter(e);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& e)
{
    mHovered = false;
    repaint();
    SmartComponent::mouseExit(e);
}

} // namespace Ondrel::JuceOndrelLib
