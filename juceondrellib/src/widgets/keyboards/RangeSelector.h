#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "rangeselector": a start and a stop marker laid over a keyboard child
// ("<name>_Child"), at the normalised values of two parameters; the widget is
// shaded left of the start and right of the stop. A marker is grabbed near
// the top edge and dragged; dragging one past the other hands the drag over,
// so the start never passes the stop. Optional split parameters drive the
// markers: each change of one is copied into the start or the stop. The
// widget listens to the child's mouse events (and its descendants'), which
// are taken into its own coordinates. Message thread only.
class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr int kNoSplit = -1;
    // Presses this far below the top edge never grab a marker.
    static constexpr int kGrabBand = 10;

    struct Settings {
        std::vector<DeclarativeUI::ParamId> ids; // start, stop, then the split parameters given
        int splitStopId = kNoSplit;
        int splitStartId = kNoSplit;
        std::vector<juce::Image> markerImages;
        juce::Colour markerColour{0x00FFFFFFu};
    };

    RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, Settings settings);
    ~RangeSelector() override;

    // Throws Ondrel::CException for a missing start or stop parameter and
    // for values that are not normalised or a stop below the start.
    static std::unique_ptr<RangeSelector> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    // Finds the keyboard child and listens to its mouse; throws when it is missing.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void PaintOverlay(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // The marker's x in the widget for a value; the value of an x, limited to
    // 0..1 (none for a child too narrow to carry a value).
    float MarkerPosition(float value) const;
    std::optional<float> ValueAt(float x) const;

    bool IsDragging() const { return mDragging; }
    int GetEditedParamId() const { return mEditedParamId; }
    float GetGrabTolerance() const { return mGrabTolerance; }
    SmartComponent* GetKeyboardChild() const { return mKeyboardChild; }

private:
    DeclarativeUI::ParamId StartId() const;
    DeclarativeUI::ParamId StopId() const;
    float ValueOf(DeclarativeUI::ParamId id);
    void SetMouseEditingOfChild(bool enabled);
    void DrawMarker(juce::Graphics& g, std::size_t index, int x, bool rightAligned) const;

    SmartComponent* mKeyboardChild = nullptr;
    bool mDragging = false;
    int mEditedParamId = 0;
    int mSplitStopId;
    int mSplitStartId;
    int mReferenceWidth = 1;
    float mGrabTolerance = 10.0f;
    std::vector<juce::Image> mMarkerImages;
    juce::Colour mMarkerColour;
};

} // namespace Ondrel::JuceOndrelLib
