#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "Tutorials/TutorialRecords.h"
#include "xml/XmlForward.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class ZoomableComponent;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// The overlay a running tutorial lays over the panel: it darkens everything
// but the step's focus regions (its zones, its highlighted components and any
// open top-level panel), outlines them, numbers the zones with badges, shows
// the tooltips of the hovered zone and lets clicks through only in the
// regions. The engine writes the step's data into it; it never changes step.
//
// The geometry is rebuilt on the message thread and handed to the OpenGL
// pass as a finished copy under a small lock; a pass that finds it dirty
// rebuilds it itself only while it holds the message manager's lock, and
// otherwise asks the message thread to rebuild it and draws the last copy.
class TutoFocusComponent : public OpenGLRenderedSmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           private juce::AsyncUpdater {
public:
    using TooltipTable = std::unordered_map<std::string, std::vector<Tooltip>>;

    static constexpr juce::uint32 kDarkColour = 0x64000000u;
    static constexpr juce::uint32 kDefaultFocusColour = 0xffffff00u;
    static constexpr float kBadgeSide = 40.0f;
    static constexpr float kTooltipTextHeight = 34.0f;
    static constexpr float kOutlineWidth = 3.0f;
    static constexpr float kCornerRadius = 5.0f;
    static constexpr float kFlatteningTolerance = 0.36f;

    // "focus-color" and "viewport" (the main zoomable view). An unknown
    // viewport name or a failed "IsScrolling" connection throws
    // Ondrel::CException; a view that is not zoomable is left out.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    TutoFocusComponent(const std::string& name, DeclarativeUI::SShared& shared);
    ~TutoFocusComponent() override;

    // Appends every top-level panel among the smart descendants of component
    // (depth first, pre-order; component itself is not tested).
    static void CollectTopLevelComponents(const DeclarativeUI::SmartComponent& component,
                                          std::vector<DeclarativeUI::SmartComponent*>& out);

    // --- the step's data, written by the engine -----------------------------
    std::vector<Zone>& GetZones() { return mZones; }
    TooltipTable& GetTooltips() { return mTooltips; }
    const std::set<DeclarativeUI::SmartComponent*>& GetHighlighted() const { return mHighlighted; }
    // Moves the listener from the previous highlighted components to found,
    // and highlights those of them that are not watched panels.
    void SetHighlighted(const std::vector<DeclarativeUI::SmartComponent*>& found);
    const std::set<DeclarativeUI::SmartComponent*>& GetWatchedPanels() const { return mWatchedPanels; }
    void AddWatchedPanel(DeclarativeUI::SmartComponent* panel);
    void SetAppliedScrollOffset(int32_t offset) { mAppliedScrollOffset = offset; }

    // Rebuilds the holes, outline and dark area (nothing while hidden), then repaints.
    void UpdateFocusRegions();
    // Re-derives the zones' and tooltips' scaled rectangles when the scale changed.
    void RescaleZones();
    // Places the zones of [first, last) in their parent components.
    void PlaceZonesInParents(std::vector<Zone>::iterator first, std::vector<Zone>::iterator last,
                             bool addContentOffset);

    // --- what tests and the engine read --------------------------------------
    ZoomableComponent* GetMainView() const { return mMainView; }
    juce::Colour GetFocusColour() const { return mFocusColour; }
    juce::Colour GetTextColour() const { return mTextColour; }
    float GetBadgeSize() const { return mBadgeSize; }
    float GetTooltipTextHeight() const { return mTooltipTextHeight; }
    const juce::RectangleList<int>& GetHoles() const { return mHoles; }
    const juce::RectangleList<int>& GetDarkArea() const { return mDarkArea; }
    const std::vector<std::vector<juce::Point<float>>>& GetOutline() const { return mOutline; }
    bool IsShowingTooltips() const { return mShowTooltips; }
    bool IsPanelOpen() const { return mPanelOpen; }
    const std::string& GetCurrentZoneId() const { return mCurrentZoneId; }
    bool IsDirty() const { return mDirty.load(); }

    // --- component ------------------------------------------------------------
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    // Tracks the hovered zone; false (the click passes) in a hole and on the
    // main view's visible vertical scroll bar.
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void RenderOpenGLBeforeTexture() override;

    // --- listener part --------------------------------------------------------
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

private:
    // What one OpenGL frame draws, copied out of the message thread's rebuild.
    struct FrameGeometry {
        std::vector<float> dark; // the dark area's rectangles as one list of quads (x, y pairs)
        std::vector<std::vector<float>> bands; // triangle strips around the holes
        juce::Colour darkColour;
        juce::Colour focusColour;
        int width = 0;
        int height = 0;
    };

    void handleAsyncUpdate() override;
    void MarkDirty();
    // The main view's vertical view position; 0 without a usable main view.
    int MainViewScroll() const;
    juce::Rectangle<int> InOverlay(const juce::Component& component) const;
    void AddHole(const juce::Rectangle<int>& hole);
    void PublishGeometry();
    // Lays a hovered zone's tooltips out at the tooltip text height.
    void LayOutTooltips(const Zone& zone, std::vector<Tooltip>& tooltips) const;

    juce::Colour mDarkColour{kDarkColour};
    juce::Colour mSavedKeyboardFill{0x00000000u};
    std::atomic<bool> mDirty{false};
    std::set<DeclarativeUI::SmartComponent*> mHighlighted;
    std::set<DeclarativeUI::SmartComponent*> mWatchedPanels;
    juce::RectangleList<int> mHoles;
    juce::RectangleList<int> mDarkArea;
    std::vector<Zone> mZones;
    std::unordered_map<std::string, ZoomableComponent*> mContainerCache;
    TooltipTable mTooltips;
    std::vector<std::vector<juce::Point<float>>> mOutline;
    float mLastScale = 1.0f;
    juce::Colour mFocusColour{kDefaultFocusColour};
    juce::Font mFont;
    juce::Colour mTextColour{0x00000000u};
    std::string mFontName = "Inter-Regular.ttf";
    float mBadgeSize = 0.0f;
    float mTooltipTextHeight = 0.0f;
    bool mShowTooltips = false;
    bool mPanelOpen = false;
    std::string mCurrentZoneId;
    int32_t mAppliedScrollOffset = 0;
    DeclarativeUI::SmartComponent* mKeyboard = nullptr;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
    ZoomableComponent* mMainView = nullptr;
    DeclarativeUI::SShared& mShared;

    std::mutex mFrameLock;
    FrameGeometry mPublished; // under mFrameLock
    FrameGeometry mFrame;     // the render pass's own copy
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
