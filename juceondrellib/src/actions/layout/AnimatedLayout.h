#pragma once

#include "Utils/SteadyClock.h"
#include "Layout.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A stacking layout whose placements slide to their new places (linearly in
// time) instead of jumping; the main component grows at once but shrinks
// only when a slide has ended. The first item always jumps. With a tabbed
// group, an item being hidden stays shown until the slides end. Message
// thread only.
class AnimatedLayout : public Layout, public juce::Timer {
public:
    // One slide of one item, in pixels of the main component.
    struct Move {
        int fromX = -1;
        int fromY = -1;
        int toX = -1;
        int toY = -1;
        int counter = -1;
        int itemIndex = -1; // -1: finished
        int64_t lastTick = 0; // steady clock, nanoseconds; 0 before the first tick
        double elapsedMs = 0.0;
    };

    // What one "smartcomponent" child says beyond the layout item.
    struct ChildTiming {
        std::string title;
        int timeMs = 0;
        int nbStep = 0;
        // Fractions of the main component's size.
        float initialX = 0.0f, initialY = 0.0f, finalX = 0.0f, finalY = 0.0f;
    };

    // Owned by the caller; a child that is not "smartcomponent" throws
    // "[LAYOUT] Unknown node <tag>".
    static AnimatedLayout* Create(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    AnimatedLayout(const std::string& layoutName, const LayoutAttribute& attributes);
    ~AnimatedLayout() override;

    bool onSmartComponentVisibilityChanging(SmartComponent* component, bool visible) override;
    void ResizeLayout(SmartComponent* changed) override;
    void SetItemBounds(SmartComponent* component, int x, int y, int w, int h) override;
    void SetLayoutSize(int w, int h) override;
    // One step of every slide.
    void timerCallback() override;

    // The children's timings ("title", "time-ms", "nb-step" and, with points,
    // the four point formulas); every child must be a "smartcomponent", else
    // "<prefix> Unknown node <tag>" is thrown.
    static std::vector<ChildTiming> ReadChildTimings(const rapidxml::xml_node<char>* node, SShared& shared,
                                                     const std::string& prefix, bool withPoints);
    // Takes the timing of the last child that names an item.
    void ApplyChildTimings(const std::vector<ChildTiming>& timings);

    SteadyClock& GetClock() { return mClock; }
    const std::vector<Move>& GetMoves() const { return mMoves; }
    int GetTimeMs() const { return mTimeMs; }
    int GetNbStep() const { return mNbStep; }

protected:
    using Placement = std::function<void(SmartComponent*, int, int, int, int)>;
    // Stacks the items at their present sizes, placed through place, and sizes the main component.
    void Restack(const Placement& place);
    // The index of the first item of that component's name; -1 when none.
    int IndexOf(const SmartComponent& component) const;
    void AddMove(int index, juce::Point<int> from, juce::Point<int> to);
    bool HasNamedItem(const std::string& title) const;

    int mPendingWidth = -1;
    int mPendingHeight = -1;
    int mTimeMs = 500;
    int mNbStep = 10;
    std::vector<Move> mMoves;
    SteadyClock mClock;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
