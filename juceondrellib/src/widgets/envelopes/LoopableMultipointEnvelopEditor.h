#pragma once

#include "widgets/envelopes/BasicMultiPointEnvelopEditor.h"
#include "widgets/envelopes/LooperPin.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "loopablemultisegment": the multi-segment editor with a loop from a start pin to the sustain
// point. The loop start, the sustain point and the loop display are parameters ("Loop Start",
// "Sustain Point", "Display Sust Point" in the titles). With the loop hidden the sustain point
// shows its image and a double click moves it. Message thread only.
class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor,
                                        public LooperPin::Owner,
                                        public LooperPinAttributes {
public:
    LoopableMultipointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                    const std::vector<DeclarativeUI::ParamId>& paramIds);
    ~LoopableMultipointEnvelopEditor() override;

    static std::unique_ptr<LoopableMultipointEnvelopEditor> Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared);

    void OnLooperPinPressed(int pinType) override;
    void OnLooperPinReleased(int pinType) override;
    void OnLooperPinDragged(int pinType, juce::Point<int> position) override;
    virtual void LoopEndChanged();
    virtual void SetSustainPoint(int index, bool write);
    void SetLoopDisplay(bool on);

    void ReadAttributes(const DeclarativeUI::ParametersAttributes::SParameterAttribute& params,
                        const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    int AddPoint(int x, int y, bool notify, float leftCurve, float rightCurve) override;
    void RemovePoint(int index, bool notify) override;
    void SetNumberOfPoints(int n) override;
    void EmitPointMoved(int i) override;
    void OnPointDoubleClicked(DraggablePoint* point, int index, const juce::MouseEvent& e) override;
    void SetStatus(int status) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintOverlay(juce::Graphics& g) override;

    int GetLoopStartIndex() const { return mLoopStartIndex; }
    int GetLoopEndIndex() const { return mLoopEndIndex; }
    bool IsLoopDisplayed() const { return mLoopDisplayed; }
    LooperPin& GetStartPin() { return *mStartPin; }
    LooperPin& GetEndPin() { return *mEndPin; }

private:
    // Centre x of point i, -1 for an index without point.
    int PointCentreX(int i) const;
    void PlaceStartPin();
    void PlaceEndPin();
    int PinSide() const;
    // The first index the sustain point may not take.
    int EndLimit() const;
    int HighestSustainIndex() const;
    void WriteIndex(DeclarativeUI::ParamId id, int index);
    int ReadIndex(DeclarativeUI::ParamId id);
    void ShowPointImage(int index, bool shown);
    void SetPinsActive(bool active);

    std::unique_ptr<LooperPin> mStartPin;
    std::unique_ptr<LooperPin> mEndPin;
    int mDraggedPin = -1;
    DeclarativeUI::ParamId mLoopStartParamId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mSustainParamId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mSustainDisplayParamId = DeclarativeUI::kNoParamId;
    int mLoopStartIndex = 0;
    int mLoopEndIndex = 1;
    bool mLoopDisplayed = false;
};

} // namespace Ondrel::JuceOndrelLib
