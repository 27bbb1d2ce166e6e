#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "timeruler": a horizontal time axis from 0 to a maximum time, drawn as a
// band of ticks and labels at the top of the component. It zooms by making
// itself wider than its place in the parent (which clips it) and scrolls by
// moving left inside it; "ZoomChanged" (visible fraction, start fraction)
// tells the window, "NewZoom" follows another view's. A vertical drag zooms
// around the time under the press (1 % per pixel), a horizontal one scrolls.
// Message thread only.
class TimeRuler : public DeclarativeUI::SmartComponent {
public:
    static constexpr int kDefaultMaxZoomFactor = 256;
    // The total area of the display holding a screen point, none when no display does (tests replace it).
    using DisplayAreaSource = std::function<std::optional<juce::Rectangle<int>>(juce::Point<int>)>;

    TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom);
    ~TimeRuler() override;

    // Throws Ondrel::CException for a missing "max_time" or "ruler_height" and for both zoom limits given.
    static std::unique_ptr<TimeRuler> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared);
    // "0.5, 1,2": the levels; a text of another form leaves them.
    void SetTickLevelsFromText(const std::string& text);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                             DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void PaintContent(juce::Graphics& g) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify(const juce::MouseEvent& e, float scaleFactor) override;

    // The slots.
    void AutoZoom(double fraction);
    void ResetZoom() { ResetToZoom(mDefaultZoom); }
    void NewZoom(double visibleFraction, double startFraction);
    void SetMaxValue(double maxTime);

    // The width of the visible window; a scroll by dx as a horizontal drag makes it, without emitting.
    int GetVisibleWidth() const { return mVisibleWidth; }
    void ScrollBy(int dx);

    float GetZoom() const { return mZoom; }
    float GetMaxTime() const { return mMaxTime; }
    int GetMaxZoomFactor() const { return mMaxZoomFactor; }
    float GetMinTimeInterval() const { return mMinTimeInterval; }
    const std::vector<float>& GetTickLevels() const { return mTickLevels; }
    int BandHeight() const;
    // The label of a time: "%.f" for whole numbers, "%.2f" for quarters, "%.3f" otherwise.
    static std::string LabelOf(float t);
    // (tick interval, label step) for a label width at the current width.
    std::pair<float, float> Intervals(int labelWidth) const;
    int LabelWidth(const juce::Font& font) const;
    // The first level L with 2 x ppu x L wider than a label, and the level after it; (1, 1) when none is.
    static std::pair<float, float> ChooseIntervals(const std::vector<float>& levels, float pixelsPerUnit,
                                                   int labelWidth);
    // The width of the widest label of an axis up to maxTime: that of maxTime + 0.25 with six decimals.
    static int LabelWidthOf(const juce::Font& font, float maxTime);
    static const std::vector<float>& DefaultTickLevels();
    // An empty source restores JUCE's displays.
    static void SetDisplayAreaSource(DisplayAreaSource source);

    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    bool mDisplayMouse = true;
    bool mTrackpadScroll = false;
    bool mTrackpadZoom = false;

protected:
    void SetMaxZoomFactor(int factor);
    void SetMinTimeInterval(float interval);
    void ApplyZoom(float zoom);
    void EmitZoomChanged();
    void ResetToZoom(float zoom);
    // Moves to x, limited so that the axis covers the visible window.
    void MoveTo(int x);
    // The press's display and point in the drag's terms; false without a display.
    bool DragPoint(const juce::MouseEvent& e, juce::Point<int>& point) const;

    DeclarativeUI::NamedSignal<void(double, double)> mZoomChanged;
    float mMaxTime;
    float mRulerFraction = 1.0f;
    int mRulerHeight;
    int mVisibleWidth = 0;
    float mZoom = 1.0f;
    float mAnchorFraction = 0.0f;
    int mAnchorPosition = 0;
    int mLastX = 0, mLastY = 0;
    bool mDragStarted = false;
    int mLaidOutHeight = 0, mLaidOutWidth = 0;
    bool mMouseDown = false;
    float mDefaultZoom;
    int mMaxZoomFactor = kDefaultMaxZoomFactor;
    float mMinTimeInterval = -1.0f;
    juce::Colour mMarkerTextColour{0xFFFFFFFFu};
    juce::Colour mMarkerLineColour{0xFFFFFFFFu};
    std::vector<float> mTickLevels = DefaultTickLevels();
    bool mResizing = false;
    bool mEmitting = false;
    DeclarativeUI::NamedSignal<void()> mAutoZoomResetSignal;
};

} // namespace Ondrel::JuceOndrelLib
