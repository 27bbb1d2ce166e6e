// What the host's saved state holds and no parameter it lists shows (the patch, an internal value a
// learned controller moves; a macro's mappings: ControllerDefaultMacrosTests): a user's change of it marks the host's project
// changed, once until the host saves again; the host's own sets, the plug-in's own follow-ups,
// values no state keeps and host parameters (whose edits the host hears) do not.
#include "ControllerSetterTestSupport.h"

#include "public.sdk/source/common/memorystream.h"

#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;

namespace {

using ControllerHostDirty = StartedController;

TEST_F(ControllerHostDirty, AUsersChangeOfWhatOnlyTheStateHoldsMarksTheHostsProject)
{
    DirtyRecordingHandler host;
    mController->setComponentHandler(&host);
    DrainMessages();
    const auto set = [&](int32_t source, const char* name, float value) {
        ParamValue moved = ParamValue::FromFloat(value);
        mController->SetParamValue(source, IdOf(name), moved);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        bool marks;
    };
    const std::vector<Change> changes = {
        {"a cable patched in the editor", [&] { set(BaseController::kFirstGuiSource, "IN_AUDIO3_FILTER", 0.03125f); },
         true},
        {"the cable removed", [&] { set(BaseController::kFirstGuiSource, "IN_AUDIO3_FILTER", 0.0f); }, true},
        {"a learned controller on an input", [&] { set(BaseController::kSourceMidi, "IN_AUDIO2_FILTER", 0.0625f); },
         true},
        {"the host's own set of an input", [&] { set(BaseController::kSourceHost, "IN_AUDIO2_FILTER", 0.09375f); },
         false},
        {"the plug-in's own follow-up", [&] { set(BaseController::kSourceController, "IN_AUDIO2_FILTER", 0.125f); },
         false},
        {"the same cable again", [&] { set(BaseController::kFirstGuiSource, "IN_AUDIO2_FILTER", 0.125f); }, false},
        {"a key no state keeps", [&] { set(BaseController::kFirstGuiSource, "KeyboardNote1", 1.0f); }, false},
        {"a knob the host lists (an edit tells it)",
         [&] { set(BaseController::kFirstGuiSource, "WIDTH_OSC1", 0.25f); }, false},
    };
    // Each change after the host saved (a project it knows holds changes is told once).
    const auto save = [&] {
        Steinberg::MemoryStream saved;
        ASSERT_EQ(mController->getState(&saved), kResultOk);
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        save();
        const int before = host.Marks();
        change.make();
        DrainMessages();
        EXPECT_EQ(host.Marks(), before + (change.marks ? 1 : 0));
    }
    // Until the next save, once is enough.
    save();
    const int saved = host.Marks();
    set(BaseController::kFirstGuiSource, "IN_AUDIO3_FILTER", 0.03125f);
    set(BaseController::kFirstGuiSource, "IN_AUDIO3_FILTER", 0.0f);
    DrainMessages();
    const int once = host.Marks();
    EXPECT_EQ(once, saved + 1);

    // A restored state is what the host already has.
    Steinberg::MemoryStream stream;
    ASSERT_EQ(mController->getState(&stream), kResultOk);
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(mController->setState(&stream), kResultOk);
    DrainMessages();
    EXPECT_EQ(host.Marks(), once);
    mController->setComponentHandler(&mHandler);
}

} // namespace
