// Drop targets for dragged presets: which drags they take, the signals of a
// drag and a drop, the enclosing drop groups, and the hint fade.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "DeclarativeUI/component/DropComponentMouseGroup.h"
#include "PresetBrowser/controller/IPresetDragSource.h"
#include "widgets/presets/DropPresetComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggedPreset;
using Ondrel::JuceOndrelLib::DropPresetComponent;
using Ondrel::JuceOndrelLib::IPresetDragSource;
using Strings = std::vector<std::string>;

// A drag source of count presets, the one path when count is 1.
class FakeDragSource : public juce::Component, public IPresetDragSource {
public:
    // The path can be replaced, so a test can build a source that claims one preset but has no
    // path to give.
    explicit FakeDragSource(int presets, std::string file = "/presets/Pad.orvexpreset")
        : count(presets), path(std::move(file))
    {
    }
    // With any count other than 1 the path is empty, so a target cannot load one preset out of
    // several by mistake.
    std::string GetDraggedPresetPath() const override { return count == 1 ? path : std::string(); }
    std::vector<DraggedPreset> GetDraggedPresets() override { return std::vector<DraggedPreset>(count); }
    int GetNumDraggedPresets() const override { return count; }
    int count;
    std::string path;
};

// The description is the same for every source, so a target can tell a preset source from a plain
// component only by the component itself. The details do not keep the source alive; it has to
// outlast the call.
juce::DragAndDropTarget::SourceDetails From(juce::Component& source)
{
    return {juce::var("ROW_PRESET_DRAG"), &source, {1, 1}};
}

// Two targets in a drop group: "Drop" on slot 2 and the drag-only "Watch", with their signals journalled.
struct DropBench : ButtonBench {
    // The slot is passed as text so that a value that is no number can be tried too.
    explicit DropBench(const std::string& slot = "2")
    {
        // The tests compare with these two colours: opaque ff202020 at rest, and 80ff0000 under a
        // drag, whose alpha 0x80 is where the hint fade starts.
        built = Build("<dropcomponentmousegroup title='Group' x='0' y='0' w='200' h='100'>"
                      "<droppresetcomponent title='Drop' x='0' y='0' w='100' h='100' slot='" + slot +
                      "' fg_drag_color='80ff0000' bg-color='ff202020'/>"
                      "<droppresetcomponent title='Watch' x='100' y='0' w='100' h='100' drag_only='1'/>"
                      "</dropcomponentmousegroup>");
        if (!built)
            return;
        drop = &Get<DropPresetComponent>("Drop");
        watch = &Get<DropPresetComponent>("Watch");
        // Both targets write to one journal, which fixes the order of signals across them. An
        // entry does not name its target, so a test has to know which one it drove.
        for (DropPresetComponent* target : {drop, watch}) {
            signals.Watch<const std::string&, int>(*target, "SlotToLoad");
            signals.Watch<int>(*target, "DragEnteredOnDragOnly");
            signals.Watch<>(*target, "DragEnter");
            signals.Watch<>(*target, "DragExit");
            signals.Watch<int>(*target, "DragIsOver");
        }
        signals.Watch<int>(Get<DUI::DropComponentMouseGroup>("Group"), "ItemDragIsOverGroup");
    }
    bool built = false;
    DropPresetComponent* drop = nullptr;
    DropPresetComponent* watch = nullptr;
    SignalJournal signals;
};

TEST(DropPresetComponent, ReadsItsAttributes)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    EXPECT_EQ(bench.drop->GetSlot(), 2);
    EXPECT_FALSE(bench.drop->IsDragOnly());
    EXPECT_TRUE(bench.watch->IsDragOnly());
    // Without a slot attribute the slot is 0.
    EXPECT_EQ(bench.watch->GetSlot(), 0);
    DropBench bad("two");
    // A slot that is no number fails the whole build instead of falling back to 0.
    EXPECT_FALSE(bad.built);
}

TEST(DropPresetComponent, OnlyOnePresetDragsOverANormalTarget)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    FakeDragSource two(2);
    juce::Component notASource;
    EXPECT_FALSE(bench.drop->isInterestedInDragSource(From(two)));
    EXPECT_FALSE(bench.drop->isInterestedInDragSource(From(notASource)));
    EXPECT_FALSE(bench.watch->isInterestedInDragSource(From(notASource)));
    // Called although the target has just declined this drag: the enter step checks again for
    // itself, giving neither signal nor highlight.
    bench.drop->itemDragEnter(From(two));
    EXPECT_TRUE(bench.signals.Take().empty());
    EXPECT_EQ(bench.drop->GetCurrentColour(), juce::Colour(0xff202020));

    // A drag-only target takes several presets and adds its own "DragEnteredOnDragOnly" signal
    // between its own state and the group's.
    bench.watch->itemDragEnter(From(two));
    EXPECT_EQ(bench.signals.Take(),
              (Strings{"DragEnter()", "DragIsOver(1)", "DragEnteredOnDragOnly(1)", "ItemDragIsOverGroup(1)"}));
    // Watching is not loading: neither two presets nor one give a "SlotToLoad" here.
    bench.watch->itemDropped(From(two));
    FakeDragSource one(1);
    bench.watch->itemDropped(From(one));
    EXPECT_TRUE(bench.signals.Take().empty());
}

TEST(DropPresetComponent, DropOfOnePresetLoadsItIntoTheSlot)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    LogLines log;
    FakeDragSource one(1);
    bench.drop->itemDragEnter(From(one));
    EXPECT_EQ(bench.drop->GetCurrentColour(), juce::Colour(0x80ff0000));
    bench.drop->itemDropped(From(one));
    EXPECT_EQ(bench.drop->GetCurrentColour(), juce::Colour(0xff202020));
    // The drop ends the highlight without "DragExit" or "DragIsOver(0)", so a listener that tracks
    // the drag has to treat "SlotToLoad" as its end too.
    EXPECT_EQ(bench.signals.Take(), (Strings{"DragEnter()", "DragIsOver(1)", "ItemDragIsOverGroup(1)",
                                             "SlotToLoad(/presets/Pad.orvexpreset,2)"}));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_NE(log.Lines()[0].message.find("drop on slot 2 preset /presets/Pad.orvexpreset"), std::string::npos);

    // A source without a path is logged and loads nothing.
    FakeDragSource empty(1, "");
    bench.drop->itemDropped(From(empty));
    EXPECT_TRUE(bench.signals.Take().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(DropPresetComponent, ExitRestoresTheColourAndLeavesTheGroupsToTheirWatch)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    FakeDragSource one(1);
    bench.drop->itemDragEnter(From(one));
    bench.signals.Take();
    bench.drop->itemDragExit(From(one));
    // The target does not send "ItemDragIsOverGroup(0)" when it is left, as the pointer may still
    // be inside the group.
    EXPECT_EQ(bench.signals.Take(), (Strings{"DragExit()", "DragIsOver(0)"}));
    EXPECT_EQ(bench.drop->GetCurrentColour(), juce::Colour(0xff202020));
}

TEST(DropPresetComponent, DisableDropPresetStopsHighlightDropAndHint)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    // The argument is a flag: 1 switches dropping off and 0 switches it on again.
    CallSlot<void(int)>(*bench.drop, "DisableDropPreset", 1);
    EXPECT_FALSE(bench.drop->IsDropEnabled());
    FakeDragSource one(1);
    bench.drop->itemDragEnter(From(one));
    bench.drop->itemDropped(From(one));
    // The hint is asked for by this slot and not by a drag over the target, so it needs its own
    // check of the switch.
    CallSlot<void()>(*bench.drop, "StartDraggingPreset");
    EXPECT_FALSE(bench.drop->isTimerRunning());
    EXPECT_TRUE(bench.signals.Take().empty());
    EXPECT_EQ(bench.drop->GetCurrentColour(), juce::Colour(0xff202020));

    CallSlot<void(int)>(*bench.drop, "DisableDropPreset", 0);
    EXPECT_TRUE(bench.drop->IsDropEnabled());
    // No enter comes first, so a drop does not rely on state left by an earlier enter.
    bench.drop->itemDropped(From(one));
    EXPECT_EQ(bench.signals.Take(), (Strings{"SlotToLoad(/presets/Pad.orvexpreset,2)"}));
}

TEST(DropPresetComponent, HintFadesFromTheDragAlphaInTenSteps)
{
    DropBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    CallSlot<void()>(*bench.drop, "StartDraggingPreset");
    EXPECT_TRUE(bench.drop->isTimerRunning());
    std::vector<int> alphas;
    // The callback is called by hand, so the test does not wait for the timer. Eleven calls cover
    // strengths from 10/10 down to 0/10. Each alpha is 128 times the strength, rounded: 9/10 gives
    // 115.2 and so 115, 7/10 gives 89.6 and so 90.
    for (int step = 0; step <= 10; ++step) {
        bench.drop->timerCallback();
        // A stopped timer has the interval 0, so this also shows that the timer is still running
        // after each of the eleven steps.
        EXPECT_EQ(bench.drop->getTimerInterval(), DropPresetComponent::kStepMs);
        alphas.push_back(bench.drop->GetCurrentColour().getAlpha());
    }
    // 0x80 = 128 at full strength, then tenths of it, ending transparent.
    EXPECT_EQ(alphas, (std::vector<int>{128, 115, 102, 90, 77, 64, 51, 38, 26, 13, 0}));
    // One call more than there are alphas: the transparent step is shown first, and only the next
    // call stops the timer.
    bench.drop->timerCallback();
    EXPECT_FALSE(bench.drop->isTimerRunning());
    // A drag-only target takes no hint.
    CallSlot<void()>(*bench.watch, "StartDraggingPreset");
    EXPECT_FALSE(bench.watch->isTimerRunning());
}

} // namespace
