#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "zoomruler": a ruler of fixed size over a window (start, end: fractions)
// of an axis from 0 to a maximum value. A sideways drag pans the window, an
// up or down drag zooms it around the pressed point, a double-click shows
// the whole axis. It speaks "ZoomChanged" (visible fraction, start fraction)
// and follows "NewZoom" like the time ruler. Message thread only.
class ZoomRuler : public DeclarativeUI::SmartComponent {
public:
    explicit ZoomRuler(const std::string& name);
    ~ZoomRuler() override;

    static std::unique_ptr<ZoomRuler> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // The slots.
    void ResetZoom();
    void NewZoom(double visibleFraction, double startFraction);
    void SetMaxValue(double value);

    double GetStart() const { return mStart; }
    double GetEnd() const { return mEnd; }
    float GetMaxValue() const { return mMaxValue; }
    double GetMinVisibleFraction() const { return mMinVisibleFraction; }
    bool mDisplayMouse = false;

private:
    void EmitZoomChanged();

    double mStart = 0.0;
    double mEnd = 1.0;
    double mAnchorFraction = 0.0;
    int mLastX = 0, mLastY = 0;
    float mMaxValue = 10.0f;
    double mMinVisibleFraction = 1.0 / 512.0;
    DeclarativeUI::NamedSignal<void(double, double)> mZoomChanged;
};

} // namespace Ondrel::JuceOndrelLib
