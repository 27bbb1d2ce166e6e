#pragma once

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LoopableMultipointEnvelopEditor.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// A multi-point envelope editor with three more tools. Regeneration ("Regen On", "Regen Amount"):
// switching it on snapshots every level and draws a random target within one unit of it; the amount
// moves each level from its snapshot towards its target. Drawing ("Drawing Tool"): a press and drag
// rewrite the envelope one grid cell at a time into four points (a step, a ramp up or down, or
// flat at the bottom). Erasing: a right-button drag marks a band whose points (but the first) go on
// release. Message thread only.
template <class Editor>
class MsegRegenDrawingFeature : public Editor, public IMultiPointEnvelopeEditor::EnvelopeListener {
public:
    static constexpr unsigned kSeed = 5489;
    static constexpr int kCursorSize = 30;
    static constexpr juce::juce_wchar kDrawingGlyph = 0xE9FE;
    static constexpr juce::juce_wchar kEraseGlyph = 0xE9F1;

    MsegRegenDrawingFeature(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                            const std::vector<DeclarativeUI::ParamId>& paramIds);
    ~MsegRegenDrawingFeature() override;

    static std::unique_ptr<MsegRegenDrawingFeature> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& g) override;
    void ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                        const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void PointAdded(int index) override;
    bool PointRemoving(int index) override;
    void PointPlaced(DraggablePoint* point, int index) override;

    // One step of the drawing tool at (x, y): a new cell is laid out, then reshaped.
    void DrawCell(int x, int y);

    bool IsRegenActive() const { return mRegenActive; }
    int GetDrawingTool() const { return mDrawingTool; }
    const std::vector<float>& GetSnapshot() const { return mSnapshot; }
    const std::vector<float>& GetTargets() const { return mTargets; }
    const std::vector<juce::Point<int>>& GetCentres() const { return mCentres; }
    const std::vector<int>& GetCellPoints() const { return mCellPoints; }
    juce::Rectangle<int> GetEraseBand() const { return mEraseBand; }
    const juce::Image& GetDrawingCursorImage() const { return mDrawingImage; }
    const juce::Image& GetEraseCursorImage() const { return mEraseImage; }
    juce::Colour GetCursorColour() const { return mCursorColour; }

private:
    DeclarativeUI::ParamId RoleId(int position) const;
    juce::Point<int> CentreOf(int index) const;
    void RefreshCentres();
    // The curve's height at x between centres a and a + 1.
    float SegmentValue(int a, float x) const;
    void Erase();
    void ShowToolCursor();
    juce::Image GlyphImage(juce::juce_wchar glyph) const;

    int mRegenSwitchIndex = -1;
    bool mRegenActive = false;
    int mRegenAmountIndex = -1;
    float mLastAmount = 0.0f;
    std::vector<float> mSnapshot;
    std::vector<float> mTargets;
    std::mt19937 mRandom{kSeed};
    int mDrawingToolIndex = -1;
    int mDrawingTool = 0;
    std::vector<juce::Point<int>> mCentres;
    int mLastCell = -1;
    std::vector<int> mCellPoints;
    juce::Rectangle<int> mEraseBand;
    juce::MouseCursor mDrawingCursor;
    juce::MouseCursor mEraseCursor;
    juce::Image mDrawingImage;
    juce::Image mEraseImage;
    juce::Colour mCursorColour{0xFFFFFFFF};
};

extern template class MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
extern template class MsegRegenDrawingFeature<LoopableMultipointEnvelopEditor>;

} // namespace Ondrel::JuceOndrelLib
