// Runs under Xvfb: the patch bay in a real window. The timer steps only
// showing cables and stops repainting once they settle; hidden jacks unplug
// their cables (not while a preset is applied, nor when the panel goes); a
// cable is pulled and dropped with the real pointer; the patch is painted.
#include "widgets/patching/PatchTestSupport.h"
#include "opengl/XPointer.h"
#include "opengl/XvfbSupport.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CableManager;

// The panel of a small patch on the desktop, in a window of its size or a larger one around it.
struct PatchWindow {
    explicit PatchWindow(SmallPatch& patch, int width = 400, int height = 300, juce::Point<int> panel = {})
    {
        window.setSize(width, height);
        patch.builder->Root().setTopLeftPosition(panel);
        window.addAndMakeVisible(patch.builder->Root());
        window.addToDesktop(0);
        window.setVisible(true);
        PumpMessagesUntil([this] { return window.isShowing(); }, 5000);
    }
    ~PatchWindow() { window.removeFromDesktop(); }
    juce::Component window;
};

TEST(PatchManager, TimerStepsTheShowingCablesAndRepaintsOnlyMovingOnes)
{
    SmallPatch patch;
    patch.table.SetFromHost(0, Item(2));
    patch.table.SetFromHost(1, Item(4));
    CableManager& manager = *patch.manager;
    // The finger follows the pointer (rounded, in the manager's coordinates) unless a button holds it.
    patch.pointer = manager.localPointToGlobal(juce::Point<float>(120.4f, 80.6f));
    manager.timerCallback();
    EXPECT_EQ(manager.GetPhysics().fingerX, 120.0);
    EXPECT_EQ(manager.GetPhysics().fingerY, 81.0);
    patch.buttonDown = true;
    patch.pointer = manager.localPointToGlobal(juce::Point<float>(10.0f, 10.0f));
    manager.timerCallback();
    EXPECT_EQ(manager.GetPhysics().fingerX, 120.0);
    EXPECT_TRUE(manager.GetCurrentCable().IsHeld());
    patch.buttonDown = false;

    // Hidden cables are not stepped; showing ones settle, then cost no repaint.
    PatchWindow shown(patch);
    ASSERT_TRUE(manager.isShowing());
    patch.pointer = manager.localPointToGlobal(juce::Point<float>(395.0f, 5.0f)); // away from every cable
    for (int tick = 0; tick < 120; ++tick) { // 3 s
        patch.now += 25.0;
        manager.timerCallback();
    }
    const int settled = manager.GetSetPointsCount();
    EXPECT_GT(settled, 2);
    for (int tick = 0; tick < 80; ++tick) { // 2 s more
        patch.now += 25.0;
        manager.timerCallback();
    }
    EXPECT_EQ(manager.GetSetPointsCount(), settled);
    EXPECT_EQ(manager.GetCable(2)->GetLastStepTime(), 0.0) << "an input without a cable is never stepped";
}

TEST(PatchManager, HiddenJacksUnplugUnlessParametersAreAppliedInBulk)
{
    SmallPatch patch;
    auto shown = std::make_unique<PatchWindow>(patch);
    ASSERT_TRUE(patch.manager->isShowing());
    patch.table.SetFromHost(0, Item(2));
    patch.table.SetFromHost(1, Item(2));
    patch.table.SetFromHost(2, Item(3));
    patch.Jack("P In 2").setVisible(false);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{1, Item(1)}}));
    patch.Jack("P Out 3").setVisible(false);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{1, Item(1)}, {0, Item(1)}}));
    patch.table.busy = true;
    patch.Jack("P Out 4").setVisible(false);
    EXPECT_EQ(patch.table.writes.size(), 2u);
    patch.table.busy = false;
    // Taking the panel down writes nothing.
    shown.reset();
    patch.builder.reset();
    EXPECT_EQ(patch.table.writes.size(), 2u);
}


TEST(PatchManager, CablePulledFromAnOutputAndDroppedOnAnInputWithTheRealPointer)
{
    SmallPatch patch;
    patch.manager->SetPointerSource({}); // the desktop's pointer
    PatchWindow shown(patch);
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    DUI::SmartComponent& out = patch.Jack("P Out 4");
    DUI::SmartComponent& in = patch.Jack("P In 2");
    ASSERT_TRUE(pointer.MoveTo(out, {10, 10}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.MoveTo(out, {4, 12}));
    ASSERT_TRUE(pointer.MoveTo(patch.builder->Root(), {200, 150}));
    EXPECT_EQ(patch.manager->GetDragState(), CableManager::FromOutput);
    EXPECT_TRUE(patch.manager->GetCurrentCable().GetStyle().isVisible());
    ASSERT_TRUE(pointer.MoveTo(in, {10, 10}));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{1, Item(3)}}));
    EXPECT_EQ(patch.manager->GetDragState(), CableManager::Idle);
    EXPECT_TRUE(patch.manager->GetCable(1)->GetStyle().isVisible());
}

TEST(PatchManager, SmallPatchPaintsItsCablesOverTheJacksInTheirOutputsColours)
{
    SmallPatch patch;
    for (int i = 1; i <= 3; ++i)
        patch.Jack("P In " + std::to_string(i)).Background().SetColour(juce::Colour(0xFF505050));
    for (int r = 1; r <= 5; ++r)
        patch.Jack("P Out " + std::to_string(r)).Background().SetColour(juce::Colour(0xFF505050));
    PatchWindow shown(patch);
    patch.table.SetFromHost(0, Item(2)); // In 1 from A (red)
    patch.table.SetFromHost(2, Item(4)); // In 3 from C (green)
    for (int tick = 0; tick < 120; ++tick) {
        patch.now += 25.0;
        patch.manager->timerCallback();
    }
    const juce::Image image = patch.builder->Root().createComponentSnapshot({0, 0, 400, 300}, true, 1.0f);
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile("paint-output/small-patch.png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    {
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat().writeImageToStream(image, stream);
    }
    // Along each hanging cable the pixels take its output's hue; the cable lies over its input jack.
    // The share of the rope's points inside the picture whose pixel has the hue.
    const auto hueShare = [&image](const Ondrel::JuceOndrelLib::CableRope& rope, float hue) {
        int inside = 0, matching = 0;
        for (const auto& p : rope.GetParticles()) {
            const juce::Point<int> at(static_cast<int>(p.x + 0.5), static_cast<int>(p.y + 0.5));
            if (!image.getBounds().contains(at))
                continue;
            ++inside;
            const juce::Colour pixel = image.getPixelAt(at.x, at.y);
            matching += std::abs(pixel.getHue() - hue) < 0.05f && pixel.getSaturation() > 0.2f ? 1 : 0;
        }
        return inside > 10 ? static_cast<float>(matching) / static_cast<float>(inside) : 0.0f;
    };
    EXPECT_GT(hueShare(*patch.manager->GetCable(0), juce::Colour(0xFFE04030).getHue()), 0.9f);
    EXPECT_GT(hueShare(*patch.manager->GetCable(2), juce::Colour(0xFF40C060).getHue()), 0.9f);
    EXPECT_FALSE(patch.manager->GetCable(1)->GetStyle().isVisible());
    const juce::Colour overJack = image.getPixelAt(50, 50);
    EXPECT_GT(overJack.getSaturation(), 0.2f) << "the cable is drawn over its input jack";
}

} // namespace

namespace {

TEST(PatchManager, ClosingRebuildingAndDestroyingThePanelWriteNoCableParameter)
{
    ResourceFolderFixture resources;
    PatchParameters table;
    AddInstrumentPatchParameters(table);
    const std::string gui = resources.Write("gui.xml", InstrumentPatchGui(1080, 675, 12));
    for (int build = 0; build < 2; ++build) { // the second build: the GUI rebuilt at another size
        auto builder = std::make_unique<PatchBuilder>(table, 1080, 675);
        ASSERT_TRUE(builder->Build(gui)) << builder->ErrorMessage();
        CableManager* manager = builder->Manager();
        ASSERT_NE(manager, nullptr);
        ConnectEveryInput(table);
        int shown = 0;
        for (int i = 0; i < kInstrumentInputs; ++i)
            shown += manager->GetCable(i)->GetStyle().isVisible() ? 1 : 0;
        EXPECT_EQ(shown, kInstrumentInputs);
        {
            juce::Component window;
            window.setSize(1080, 675);
            window.addAndMakeVisible(builder->Root());
            window.addToDesktop(0);
            window.setVisible(true);
            PumpMessagesUntil([&window] { return window.isShowing(); }, 5000);
            ASSERT_TRUE(manager->isShowing());
            if (build == 1) {
                // A gesture under way when the panel goes: its undo step is closed.
                DUI::SmartComponent& jack = *builder->Root().FindChild("P In 5", true);
                manager->onSmartComponentMouseDrag(&jack, MouseAt(jack));
                EXPECT_TRUE(manager->HasOpenTransaction());
                table.writes.clear();
            }
            window.removeFromDesktop(); // the editor closes
        }
        builder.reset();
        EXPECT_TRUE(table.writes.empty()) << "build " << build << ": " << table.writes.size() << " writes";
        EXPECT_EQ(table.undo.begins, table.undo.ends);
        EXPECT_FALSE(table.undo.IsTransactionOpen());
    }
}

} // namespace

// The real timer and pointer. A patch at rest pauses the timer: no tick and no
// drawing while idle; a move over the window or a new cable wakes it (the new
// rope swings from its first step, without catching up on the pause). Away
// from the window the pointer sends no events, so the timer pauses only while
// no rope lies within the finger's reach of the window's edges.
TEST(PatchManager, TimerPausesWhileNothingCanMoveAndWakesOnEvents)
{
    SmallPatch patch;
    CableManager& manager = *patch.manager;
    manager.SetPointerSource({});
    manager.SetClock({});
    const auto paused = [&manager] { return manager.IsPaused(); };
    // The panel in the middle of a larger window: its ropes hang far from the window's edges.
    PatchWindow shown(patch, 800, 700, {200, 200});
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(shown.window, {10, 10}));
    patch.table.SetFromHost(0, Item(2));
    EXPECT_TRUE(manager.isTimerRunning());
    ASSERT_TRUE(PumpMessagesUntil(paused, 20000));
    EXPECT_FALSE(manager.isTimerRunning());
    const int ticks = manager.GetTickCount();
    const int drawn = manager.GetSetPointsCount();
    XPointer::Settle(2000);
    EXPECT_EQ(manager.GetTickCount(), ticks) << "an idle patch ticks";
    EXPECT_EQ(manager.GetSetPointsCount(), drawn);

    ASSERT_TRUE(pointer.MoveTo(shown.window, {30, 14}));
    EXPECT_TRUE(PumpMessagesUntil([&] { return manager.GetTickCount() > ticks; }, 20000));
    ASSERT_TRUE(PumpMessagesUntil(paused, 20000));

    XPointer::Settle(1200); // longer than the catch-up of a step (100 sub-steps)
    const int before = manager.GetTickCount();
    patch.table.SetFromHost(0, Item(3)); // the resting rope is laid anew to B
    EXPECT_TRUE(manager.isTimerRunning());
    ASSERT_TRUE(PumpMessagesUntil([&] { return manager.GetTickCount() > before; }, 20000));
    EXPECT_LT(manager.GetCable(0)->GetLastSubStepCount(), Ondrel::JuceOndrelLib::CableRope::kMaxSubSteps);
    EXPECT_GT(manager.GetCable(0)->GetLastMotion(), Ondrel::JuceOndrelLib::CableRope::kRestMotion);
    ASSERT_TRUE(PumpMessagesUntil(paused, 20000));

    // Leaving the window wakes it; out of every rope's reach it pauses again.
    pointer.MoveTo(shown.window, {1000, 900});
    EXPECT_FALSE(shown.window.getLocalBounds().contains(shown.window.getLocalPoint(nullptr, pointer.Position())));
    EXPECT_TRUE(PumpMessagesUntil(paused, 20000));
}

TEST(PatchManager, TimerKeepsTickingWhileTheAbsentPointerCouldReachARope)
{
    SmallPatch patch;
    CableManager& manager = *patch.manager;
    manager.SetPointerSource({});
    manager.SetClock({});
    PatchWindow shown(patch); // the window is the panel: In 3's rope to C hangs by the bottom edge
    XPointer pointer;
    ASSERT_TRUE(pointer.IsOpen());
    ASSERT_TRUE(pointer.MoveTo(shown.window, {200, 10}));
    pointer.MoveTo(shown.window, {1000, 900});
    patch.table.SetFromHost(2, Item(4));
    XPointer::Settle(4000); // settled by now (the rope still, see above)
    const Ondrel::JuceOndrelLib::CableRope& rope = *manager.GetCable(2);
    EXPECT_TRUE(rope.IsAtRest());
    ASSERT_FALSE(rope.IsOutOfReachFromOutside(manager.getLocalBounds().toDouble()));
    const int ticks = manager.GetTickCount();
    XPointer::Settle(500);
    EXPECT_FALSE(manager.IsPaused());
    EXPECT_GT(manager.GetTickCount(), ticks);
}

// The pointer over a page opened in front of the patch leaves the ropes beneath it alone; over the
// panel the cables are drawn over (or a part of it behind them) it pushes them aside.
TEST(PatchManager, APageInFrontOfThePatchKeepsThePointerOffTheRopesBeneath)
{
    struct Row {
        const char* label;
        bool pageInFront;
        bool ropeMoves;
    };
    for (const Row row : {Row{"a page in front", true, false}, Row{"a part behind the cables", false, true}}) {
        SCOPED_TRACE(row.label);
        SmallPatch patch;
        CableManager& manager = *patch.manager;
        patch.table.SetFromHost(0, Item(2));
        PatchWindow shown(patch);
        juce::Component page;
        page.setBounds(shown.window.getLocalBounds());
        shown.window.addAndMakeVisible(page);
        if (!row.pageInFront)
            page.toBack();
        const auto tick = [&](int count) {
            for (int i = 0; i < count; ++i) {
                patch.now += 25.0;
                manager.timerCallback();
            }
        };
        patch.pointer = manager.localPointToGlobal(juce::Point<float>(395.0f, 5.0f)); // away from the rope
        tick(160);
        const Ondrel::JuceOndrelLib::CableRope& rope = *manager.GetCable(0);
        ASSERT_TRUE(rope.GetStyle().isVisible());
        const std::vector<Ondrel::JuceOndrelLib::CableParticle> before = rope.GetParticles();
        const Ondrel::JuceOndrelLib::CableParticle& middle = before[before.size() / 2];
        patch.pointer = manager.localPointToGlobal(
            juce::Point<float>(static_cast<float>(middle.x) + 3.0f, static_cast<float>(middle.y)));
        tick(40);
        double moved = 0.0;
        for (std::size_t i = 0; i < before.size(); ++i)
            moved = std::max(moved, std::hypot(rope.GetParticles()[i].x - before[i].x, rope.GetParticles()[i].y - before[i].y));
        if (row.ropeMoves)
            EXPECT_GT(moved, 2.0) << "the pointer over the panel did not push the rope";
        else
            EXPECT_LT(moved, 0.1) << "the pointer over the page pushed the rope beneath it by " << moved << " px";
    }
}
