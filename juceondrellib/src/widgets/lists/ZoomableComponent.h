#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "widgets/lists/OndrelViewport.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
class ZoomableHeader;

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "zoomablecomponent": shows one child, the attached component, through a
// scrolling viewport. The user zooms it by dragging (with Ctrl when "button
// combos" is on, Shift for the vertical axis) or with the "h_zoom_in" and
// "h_zoom_out" buttons, scrolls by dragging, with the wheel and the keys, and
// a child dragged near the top or bottom edge scrolls it. The scroll position
// is kept as a fraction across layouts; the attached component can follow the
// view's width, the view can follow the attached component's height or
// width. "IsScrolling" tells when scrolling starts (1, at each change) and
// stops (0, 500 ms after the last). Headers pinned to an edge register here.
// Message thread only; timers 0 (end of scrolling) and 1 (auto-scrolling).
class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::MultiTimer,
                          public OndrelViewport::IListener {
public:
    static constexpr int kEndOfScrollingTimer = 0;
    static constexpr int kAutoScrollTimer = 1;

    ZoomableComponent(const std::string& name, const std::string& attachedName, bool zooming, bool stretchWidth,
                      bool buttonCombos, bool useKeyboard);
    ~ZoomableComponent() override;

    // The creator of "zoomablecomponent" (errors throw Ondrel::CException).
    static std::unique_ptr<ZoomableComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);
    void SetAttributesFromXml(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                              const rapidxml::xml_node<char>* style);

    // --- juce::Component / SmartComponent -----------------------------------
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void setVisible(bool shouldBeVisible) override;
    void RenderOpenGLRecursive(int originX, int originY) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void OnOpenGLAttached() override;
    void OnOpenGLDetached() override;
    void LayoutChildren() override;
    void RefreshScaledContent() override;
    void NotifyShowingChanged(bool showing) override;
    const AttributesMap& GetAttributesMap() const override;

    // --- own operations ------------------------------------------------------
    void OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    // Moves the attached component by delta along axis 1 (x) or 0 (y), within the scrollable range.
    void ScrollAttachedBy(int axis, int delta);
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    // The viewport's auto-scroll towards (x, y) of the attached component.
    void AutoScrollAt(int x, int y, int borderThickness, int maximumSpeed);
    void timerCallback(int timerId) override;
    // Adapts this view's height (or width) to the attached component, within "max-height" ("max-width").
    void FitToAttachedComponent();
    // Headers pinned to an edge; the layout keeps the bars clear of them.
    void AddHeader(ZoomableHeader* header);

    OndrelViewport& GetViewport() { return *mViewport; }
    const OndrelViewport& GetViewport() const { return *mViewport; }
    // The attached component (an owned child); null when there is none.
    DeclarativeUI::SmartComponent* GetAttachedComponent() const;
    const std::string& GetAttachedName() const { return mAttachedName; }
    juce::Point<float> GetScrollFraction() const { return mScrollFraction; }
    bool IsScrolling() const { return mScrolling; }
    int GetAutoScrollStep() const { return mAutoScrollStep; }
    Button* GetZoomInButton() const { return mZoomIn; }
    Button* GetZoomOutButton() const { return mZoomOut; }
    double GetUnscaledScrollBarThickness() const { return mUnscaledBarThickness; }
    // The view's "show-scrollbar" flags: both bars may show.
    bool MayShowBothBars() const;

    // The slots' bodies.
    void ScrollToTopLeft();
    void ScrollToBottomRight();
    void ScrollToProportion(double fx, double fy);
    void ChildDraggedY(int y);

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base);
    // The view position of the scroll fractions, or of the end with force scroll to end.
    void RestoreScrollPosition(bool toEnd);
    void UpdateScrollFraction();
    void StretchAttachedWidth(DeclarativeUI::SmartComponent& attached);
    void PlaceBarsClearOfHeaders();
    void Zoom(const juce::MouseEvent& e, int dy);
    // Sets the thickness (pixels at the current scale) and keeps it unscaled.
    void SetScrollBarThickness(int thickness);

    std::unique_ptr<OndrelViewport> mViewport;
    std::string mAttachedName;
    bool mZooming;
    bool mStretchWidth;
    bool mButtonCombos;
    bool mUseKeyboard;
    bool mZoomDragActive = false;
    juce::Point<float> mMouseDownScreen;
    juce::Point<int> mLastMouseScreen{-1, -1};
    juce::Point<int> mDefaultScroll;
    juce::Point<float> mScrollFraction;
    bool mResizeOnlyOnScaleChange = false;
    float mLastLayoutScale = 0.0f;
    int mAutoScrollStep = 0;
    Button* mZoomIn = nullptr;
    Button* mZoomOut = nullptr;
    bool mScrollXOnDrag = true;
    bool mForceScrollToEnd = false;
    double mAspectRatio = -1.0;
    double mLastObservedRatio = -1.0;
    double mUnscaledBarThickness = 5.0;
    bool mScrolling = false;
    bool mAdaptToChildrenHeight = false;
    bool mAdaptToChildrenWidth = false;
    int mMaxHeight = 0;
    int mMaxWidth = 0;
    bool mShowVerticalBar = true;
    bool mShowHorizontalBar = true;
    // The layout moves the attached component itself: its steps are no scrolling.
    bool mInLayout = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsScrolling;
    std::vector<ZoomableHeader*> mHeaders;
};

} // namespace Ondrel::JuceOndrelLib
