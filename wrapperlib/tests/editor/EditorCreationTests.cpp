// createView and the GUI build: built once and reused, deferred GUI calls,
// the NKS colour timer, and the controller's small editor operations.
#include "EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "VST3/host/NKSColorUpdaterTimer.h"
#include "VST3/parameters/ReservedParamIds.h"

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedBaseView;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {
using EditorCreation = EditorFixture;
}

TEST_F(EditorCreation, TheGuiIsBuiltOnceAndLaterViewsReuseIt)
{
    JucedBaseView* first = CreateView();
    ASSERT_NE(first, nullptr);
    // Both addresses are kept to prove later that the second view got the same objects and not
    // equal new ones.
    auto* root = mController->GetViewComponent();
    auto* builder = mController->GetUIBuilder(0);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(root->getWidth(), 640);
    EXPECT_EQ(root->getHeight(), 400);
    EXPECT_TRUE(first->mGuiLoaded);
    EXPECT_FALSE(mController->IsBusy());
    EXPECT_FALSE(mLog.Contains("does not match its resources version"));
    first->release();
    // Releasing the view clears the controller's editor pointer, but the root and builder stay
    // with the controller, so the next view can take them.
    EXPECT_EQ(mController->GetEditorView(), nullptr);

    JucedBaseView* second = CreateView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mController->GetViewComponent(), root);
    EXPECT_EQ(mController->GetUIBuilder(0), builder);
    // The link is kept on both sides, root to view and view to root, and both must point to the
    // new pair.
    EXPECT_EQ(root->GetBaseView(), second);
    EXPECT_EQ(second->mViewComp, root);
    second->release();
}

TEST_F(EditorCreation, DeferredGuiCallsRunOnceInOrderAndAFailingOrEmptyOneBlocksNothing)
{
    // The tasks are posted while no view exists, so they wait until CreateView runs them.
    std::vector<int> ran;
    mController->PostGuiTask([&](BaseController&) { ran.push_back(1); });
    mController->PostGuiTask({});
    mController->PostGuiTask([&](BaseController&) {
        ran.push_back(3);
        throw std::runtime_error("popup failed");
    });
    mController->PostGuiTask([&](BaseController&) { ran.push_back(4); });
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    // 3 is recorded before its task throws, and 4 shows that the exception didn't stop the queue.
    // The empty task leaves no trace.
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(mController->PendingGuiTaskCount(), 0u);
    EXPECT_TRUE(mLog.Contains("popup failed"));
    view->release();
    JucedBaseView* again = CreateView();
    // The size is still 3, so a task that has run, even one that threw, isn't kept for the next
    // view.
    EXPECT_EQ(ran.size(), 3u);
    again->release();
}

TEST_F(EditorCreation, WithoutAnNksHostNoColourTimerStarts)
{
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mController->GetNksColourTimer(), nullptr);
    view->release();
    // The timer's own work: one refresh of every key's colour, once.
    BaseController::NKSColorUpdaterTimer timer(*mController);
    timer.startTimer(BaseController::NKSColorUpdaterTimer::kDelayMs);
    const int before = mController->GetKeyColourUpdateCount();
    EXPECT_TRUE(PumpUntil([&] { return mController->GetKeyColourUpdateCount() == before + 1; }));
    // Keeps the message loop running after the first refresh, so that a repeating timer would show
    // up as a second count.
    Pump(600);
    EXPECT_EQ(mController->GetKeyColourUpdateCount(), before + 1);
    EXPECT_FALSE(timer.isTimerRunning());
}

TEST_F(EditorCreation, SmallOperationsOfTheController)
{
    EXPECT_FALSE(mController->IsEffectPlugin());
    EXPECT_EQ(mController->RebuildGui(), 0); // no editor
    // The lookup gives a 64-bit word that may mean "not found", so IsFound has to be asked before
    // IdOf narrows it to a parameter id.
    const auto idOf = [&](const char* name) { return mController->GetCommonParamId(ReservedParamIds::CommonIndex(name), 0); };
    const bool any = Ondrel::WrapperLib::OptionalParamId::IsFound(idOf("Mono"))
                     || Ondrel::WrapperLib::OptionalParamId::IsFound(idOf("MonoInput"))
                     || Ondrel::WrapperLib::OptionalParamId::IsFound(idOf("MonoOutput"));
    // The result tells whether the instrument has at least one of the three parameters, which the
    // test works out for itself above.
    EXPECT_EQ(mController->SetMonoIo(true, false), any);
    const auto valueOf = [&](const char* name, float expected) {
        const uint64_t word = idOf(name);
        if (Ondrel::WrapperLib::OptionalParamId::IsFound(word)) {
            EXPECT_EQ(ValueOf(static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word))), expected) << name;
        }
    };
    // With a mono input and a non-mono output, MonoInput is 1 while Mono and MonoOutput are 0. A
    // parameter the instrument lacks is skipped.
    valueOf("Mono", 0.0f);
    valueOf("MonoInput", 1.0f);
    valueOf("MonoOutput", 0.0f);
    // "PluginHostType" is the host kind over 47 once an editor was made.
    JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    const uint32_t hostType = ReservedInternal(ReservedParamIds::InternalIndex("PluginHostType"));
    // The factor is 1/47 rounded to a float, so a host kind of 1 gives about 0.0213.
    EXPECT_FLOAT_EQ(ValueOf(hostType).GetFloat(), static_cast<float>(mController->GetHostKind()) * 0.021276595f);
    view->release();
}
