#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

class IMidiAssignmentManager;

// "matrixline": a row of square on/off cells whose states are the bits of
// one parameter's integer value (bit i for column i, at most 24 columns);
// the mask chooses the active columns and a click toggles one bit. Mouse
// moves go to the parent when "mouse-to-parent" is on, which is how a
// matrix highlight learns where the pointer is. Message thread only.
class MatrixLine : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kMaxColumns = 24;
    static constexpr const char* kOnKey = "img-on";
    static constexpr const char* kOffKey = "img-off";

    MatrixLine(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               DeclarativeUI::ParamId id, uint32_t mask, int columns, bool mouseToParent);
    ~MatrixLine() override;

    static std::unique_ptr<MatrixLine> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                              IMidiAssignmentManager* midiManager, DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    bool IsHovered() const override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    uint32_t GetMask() const { return mMask; }
    int GetColumnCount() const { return mColumnCount; }
    float GetPitch() const { return mPitch; }
    int GetCellSize() const { return mCellSize; }
    // The column a press at x hits (a quarter cell reaches left of each cell); -1 for none.
    int ColumnAt(int x) const;
    // The cells drawn: one per active column.
    int VisibleCellCount() const;
    // The bound parameter's value as a bit set (0 to 2^24 - 1).
    uint32_t CurrentBits();

private:
    uint32_t mMask;
    int mColumnCount;
    uint32_t mBits = 0;
    float mPitch = 0.0f;
    int mCellSize = 0;
    int mHalfCell = 0;
    bool mMouseToParent;
};

} // namespace Ondrel::JuceOndrelLib
