#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "matrixhighlight": draws the grid through the cell centres of the matrix
// lines it holds and, while the pointer moves over a line, a stronger cross
// through the hovered row and column; the lines tell it of their moves.
// The geometry comes from the first line. Message thread only.
class MatrixHighlight : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    // Bounds the column table a GUI file can ask for.
    static constexpr int kMaxColumns = 4096;

    MatrixHighlight(const std::string& name, int columns, juce::Colour grid, juce::Colour highlight);
    ~MatrixHighlight() override;

    static std::unique_ptr<MatrixHighlight> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;

    const std::vector<int>& GetColumnCentres() const { return mColumnCentres; }
    const std::vector<int>& GetRowTops() const { return mRowTops; }
    int GetHoveredColumn() const { return mHoveredColumn; }
    int GetHoveredRowTop() const { return mHoveredRowTop; }
    bool IsPointerOver() const { return mHovered; }

private:
    int mColumnCount;
    juce::Colour mGridColour;
    juce::Colour mHighlightColour;
    std::vector<int> mColumnCentres;
    int mRowCount = 0;
    std::vector<int> mRowTops;
    int mCellSize = 0;
    int mHalfCell = 0;
    float mPitch = 0.0f;
    int mFirstX = 0;
    int mHeight = 0;
    int mHoveredColumn = 0;
    int mHoveredRowTop = 0;
    bool mHovered = false;
};

} // namespace Ondrel::JuceOndrelLib
