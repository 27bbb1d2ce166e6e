#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <set>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The viewport of the zoomable views: it tells its listeners of every change
// of the visible area, scrolls with the wheel only as far as it can (the
// unused movement goes on to the parent, so a nested view hands over to the
// page around it), and can lay a scroll bar over part of its side only, to
// keep it clear of a pinned header. Message thread only.
class OndrelViewport : public juce::Viewport {
public:
    class IListener {
    public:
        virtual void OnVisibleAreaChanged(const juce::Rectangle<int>& visibleArea) = 0;

    protected:
        ~IListener() = default;
    };

    // JUCE's single-step size, which this viewport never changes.
    static constexpr int kSingleStep = 16;

    explicit OndrelViewport(const std::string& name);
    ~OndrelViewport() override;

    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    // JUCE's setScrollBarsShown, remembering the two flags of scrolling without a bar.
    void SetScrollBarsShown(bool showVertical, bool showHorizontal, bool verticalWithoutBar,
                            bool horizontalWithoutBar);
    bool CanScrollVerticallyWithoutBar() const { return mVerticalWithoutBar; }
    bool CanScrollHorizontallyWithoutBar() const { return mHorizontalWithoutBar; }

    // Lays the vertical bar from y = start over length pixels (none: JUCE's whole side).
    void SetVerticalBarSpan(std::optional<juce::Range<int>> span);
    // Lays the horizontal bar from x = start over length pixels.
    void SetHorizontalBarSpan(std::optional<juce::Range<int>> span);

    // Ordered by address; not owned: their owners insert and remove themselves.
    std::set<IListener*> mListeners;

private:
    // JUCE lays the bars out in its own code: they are put back over their spans whenever they move.
    struct BarWatcher : juce::ComponentListener {
        explicit BarWatcher(OndrelViewport& viewport) : owner(viewport) {}
        void componentMovedOrResized(juce::Component&, bool, bool) override { owner.PlaceBars(); }
        OndrelViewport& owner;
    };
    void PlaceBars();

    BarWatcher mBarWatcher{*this};

    bool mVerticalWithoutBar = false;
    bool mHorizontalWithoutBar = false;
    std::optional<juce::Range<int>> mVerticalSpan;
    std::optional<juce::Range<int>> mHorizontalSpan;
    bool mPlacingBars = false;
};

} // namespace Ondrel::JuceOndrelLib
