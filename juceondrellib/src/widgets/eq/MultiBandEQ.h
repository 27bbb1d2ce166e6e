#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XmlForward.h"
#include "widgets/curves/DraggablePoint.h"
#include "widgets/eq/EQBand.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "multibandeq": the summed magnitude response of a fixed set of shelving
// and peaking bands over a logarithmic axis from 10 Hz to 30 kHz and a
// linear one from -15 dB to +15 dB, with one handle per band. A drag sets a
// band's frequency and gain, a Ctrl or right-button drag and the wheel its
// Q, a double click resets its gain; pressing a handle makes its band the
// "EditedBand". Software painted. Message thread.
class MultiBandEQ : public DeclarativeUI::SmartComponent,
                    public DeclarativeUI::IViewControlledWithParamList,
                    public DraggablePoint::Owner,
                    public Band::Owner {
public:
    enum Role : int { kEditedBand = 0, kScale = 1 };
    static constexpr float kMinFrequency = 10.0f;
    static constexpr float kMaxFrequency = 30000.0f;
    static constexpr float kLogMinFrequency = 1.0f;
    static constexpr float kLogSpan = 3.4771214f;
    static constexpr int kHandleSizeAtScaleOne = 64;
    static constexpr float kQPerPixel = 0.0016666667f;
    // The raw modifier bits of Ctrl, the right button and the left button.
    static constexpr int kCtrl = 0x02;
    static constexpr int kRightButton = 0x20;
    static constexpr int kLeftButton = 0x10;

    MultiBandEQ(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters);
    ~MultiBandEQ() override;

    static std::unique_ptr<MultiBandEQ> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override {}
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointPressed(DraggablePoint* point, int index, juce::Point<int> centre, const juce::MouseEvent& e) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void OnPointWheelMoved(DraggablePoint* point, int index, const juce::MouseEvent& e,
                           const juce::MouseWheelDetails& wheel) override;
    void OnBandChanged(Band* band, int index) override;

    // Named slots: a hexadecimal ARGB text; one that does not parse changes nothing (logged).
    void SetPointsColour(const std::string& text);
    void SetAlphaColour(const std::string& text);

    void UpdateSumCurve();
    void PlacePoint(int index);

    const std::vector<std::unique_ptr<Band>>& GetBands() const { return mBands; }
    DraggablePoint& GetPoint(std::size_t index) { return *mPoints[index]; }
    std::size_t GetPointCount() const { return mPoints.size(); }
    const std::vector<float>& GetFrequencies() const { return mFrequencies; }
    const std::vector<float>& GetSumCurve() const { return mSumCurve; }
    const std::vector<std::size_t>& GetMinorGridColumns() const { return mMinorGridColumns; }
    const std::vector<std::size_t>& GetMajorGridColumns() const { return mMajorGridColumns; }
    juce::Colour GetAlphaColour() const { return mAlphaColour; }

private:
    DeclarativeUI::IParameterController* RoleController(Role role) const;
    void UpdateSelection();

    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    float mLastDragY = 0.0f;
    std::vector<std::unique_ptr<Band>> mBands;
    std::vector<float> mFrequencies;
    std::vector<float> mSumCurve;
    std::vector<std::size_t> mMinorGridColumns;
    std::vector<std::size_t> mMajorGridColumns;
    MappingTools::PotardMappingVariant mGainAxis;
    juce::Colour mGridColour{0xFF000000};
    juce::Colour mAlphaColour{0x00FFFFFF};
    float mLineThickness = 2.0f;
    float mPrettyAlphaAmount = 0.4f;
};

} // namespace Ondrel::JuceOndrelLib
