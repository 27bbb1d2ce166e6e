// The VST2 hooks behind their seam, with a fake VST2 host: the entry, the
// wrapper's initialisation (synth flag, programs, NKS link, editor decision,
// host name) and the parameter labels.
#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"

#include "VST2/Vst2Wrapper.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/NKSHostNotifier.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/pluginview.h"

#include <cstring>
#include <filesystem>
#include <memory>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
namespace Vst2 = Ondrel::WrapperLib::Vst2;

namespace {

// The VST2 host: its version, whether it is an NKS host, its product name.
struct FakeVst2Host {
    // A version of 0 makes the entry point refuse to create an effect.
    intptr_t version = 2400;
    bool nks = false;
    std::string product = "Fake VST2 Host";
};
// The callback is a plain function without a context pointer, so the host's state has to be
// global. SetUp resets it, or one test's settings would reach the next.
FakeVst2Host gHost;

intptr_t HostCallback(void* /*effect*/, int32_t opcode, int32_t /*index*/, intptr_t /*value*/, void* pointer,
                      float /*option*/)
{
    switch (opcode) {
    case Vst2::kHostVersion: return gHost.version;
    case Vst2::kHostCanDo:
        // The host claims this one capability by its exact text; a null pointer or another text
        // gets 0, as does everything while nks is off.
        return gHost.nks && pointer != nullptr && std::strcmp(static_cast<const char*>(pointer), Vst2::kNksHostCapability) == 0
                   ? 1
                   : 0;
    case Vst2::kHostGetProductString:
        if (gHost.product.empty())
            return 0;
        // strncpy fills the rest of the 64 bytes with zeros, so the caller's buffer must hold all
        // 64 even for a short name.
        std::strncpy(static_cast<char*>(pointer), gHost.product.c_str(), 64);
        return 1;
    default: return 0;
    }
}

class Vst2Seam : public ::testing::Test {
protected:
    void SetUp() override
    {
        gHost = FakeVst2Host();
        // The factory's instances look for the description files under the program's own name.
        std::filesystem::copy_file(mContents.Folder() + "/Orvex V3.xml",
                                   mContents.Folder() + "/" + BaseController::ModuleName() + ".xml");
        // and refuse a host an instance without their engine: the build's.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(
            std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY)).parent_path().string());
        // Paired with the detach in TearDown, which also runs when an assertion has ended the test
        // early.
        Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
    }
    void TearDown() override { Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop(); }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
};

TEST_F(Vst2Seam, AHostWithoutAVersionGetsNoEffect)
{
    gHost.version = 0;
    EXPECT_EQ(Vst2::VSTPluginMain(&HostCallback), nullptr);
    EXPECT_EQ(Vst2::VSTPluginMain(nullptr), nullptr);
}

TEST_F(Vst2Seam, InitialisationMakesASynthLinkedToTheNksNotifier)
{
    Vst2::EffectRecord* effect = Vst2::VSTPluginMain(&HostCallback);
    ASSERT_NE(effect, nullptr);
    // The test takes ownership of the wrapper behind the effect, so it is destroyed even when a
    // later ASSERT returns early.
    std::unique_ptr<Vst2::Vst2Wrapper> wrapper(Vst2::Vst2Wrapper::FromEffect(effect));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(effect->uniqueId, Vst2::kUniqueId);
    EXPECT_EQ(Vst2::kUniqueId, 0x4F525633);
    EXPECT_TRUE(wrapper->IsSynth());
    EXPECT_EQ(effect->numPrograms, wrapper->GetProgramCount());
    EXPECT_GT(effect->numParams, 0);
    // The count given to the host and the parameter map must agree in size.
    EXPECT_EQ(static_cast<size_t>(effect->numParams), wrapper->GetParameterMap().size());
    EXPECT_EQ(wrapper->GetHostName(), "Fake VST2 Host");
    Ondrel::WrapperLib::NKSHostNotifier* link = wrapper->GetNksLink();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetVst2Link().effect, effect);
    EXPECT_EQ(link->GetVst2Link().hostCallback, &HostCallback);
    EXPECT_TRUE(link->GetVst2Link().hasEditor(effect));
    EXPECT_EQ(wrapper->CanDo("NKSCallbacks"), 1);
    EXPECT_EQ(wrapper->CanDo("sendVstEvents"), 0);
    // This host is not an NKS host, so the editor is taken for granted here without asking the
    // controller for a view.
    EXPECT_TRUE(wrapper->HasEditor());
}

// A controller whose editor view an NKS host probes: one, or none.
class ProbedController : public BaseController {
public:
    explicit ProbedController(bool givesView) : mGivesView(givesView) {}
    IPlugView* PLUGIN_API createView(FIDString name) override
    {
        ++mProbes;
        mLastName = name != nullptr ? name : "";
        // The new view carries a reference that passes to the caller.
        return mGivesView ? new CPluginView(nullptr) : nullptr;
    }
    bool mGivesView;
    int mProbes = 0;
    std::string mLastName;
};

TEST_F(Vst2Seam, OnlyAnNksHostProbesTheEditorAndAControllerWithoutOneHasNone)
{
    struct Case {
        bool nksHost;
        bool givesView;
        bool editor;
        int probes;
    };
    // Without NKS the controller is not asked and an editor is assumed. An NKS host leads to one
    // request for a view, whose result decides.
    for (const Case& c : {Case{false, false, true, 0}, Case{true, true, true, 1}, Case{true, false, false, 1}}) {
        gHost.nks = c.nksHost;
        auto* controller = new ProbedController(c.givesView);
        {
            Vst2::Vst2Wrapper wrapper(controller, "Instrument|Synth", Vst2::kUniqueId, &HostCallback);
            wrapper.Init();
            EXPECT_EQ(wrapper.HasEditor(), c.editor) << c.nksHost << c.givesView;
            EXPECT_EQ(wrapper.GetEditor() != nullptr, c.editor);
            // Read after HasEditor and GetEditor, so it also shows that neither of them causes a
            // second probe.
            EXPECT_EQ(controller->mProbes, c.probes);
            if (c.probes > 0) {
                EXPECT_EQ(controller->mLastName, "editor");
            }
        }
        // The inner scope has destroyed the wrapper by now. The test's own reference kept the
        // controller alive until here, so its counters could be read.
        controller->release();
    }
    // An effect class is no synth.
    auto* controller = new ProbedController(true);
    {
        Vst2::Vst2Wrapper wrapper(controller, "Fx|Delay", Vst2::kUniqueId, &HostCallback);
        wrapper.Init();
        EXPECT_FALSE(wrapper.IsSynth());
    }
    controller->release();
}

// Three parameters whose units the labels are made from (and an editor view).
class UnitsController : public ProbedController {
public:
    UnitsController() : ProbedController(true) {}
    int32 PLUGIN_API getParameterCount() override { return 3; }
    tresult PLUGIN_API getParameterInfo(int32 index, Vst::ParameterInfo& info) override
    {
        static const char* const kUnits[] = {"semitones", "milliseconds", "dB"};
        // Has to come before the table is read, because Labels asks for 3 and -1 as well. The
        // wrapper turns the refusal into an empty label.
        if (index < 0 || index >= 3)
            return kInvalidArgument;
        info = {};
        info.id = static_cast<Vst::ParamID>(index);
        UString(info.units, 128).fromAscii(kUnits[index]);
        return kResultOk;
    }
};

std::vector<std::string> Labels(Vst2::Vst2Wrapper& wrapper)
{
    std::vector<std::string> labels;
    for (int32_t index : {0, 1, 2, 3, -1}) {
        char label[Vst2::Vst2Wrapper::kLabelLength + 1];
        // With the buffer full of x, a label that was not written or not terminated cannot pass
        // for an empty one.
        std::memset(label, 'x', sizeof label);
        wrapper.GetParameterLabel(index, label);
        labels.emplace_back(label);
    }
    return labels;
}

TEST_F(Vst2Seam, LabelsAreCutToEightCharactersAndSemitonesShortenedForNksHosts)
{
    auto* controller = new UnitsController();
    {
        Vst2::Vst2Wrapper wrapper(controller, "Instrument", Vst2::kUniqueId, &HostCallback);
        wrapper.Init();
        // "semitones" has nine characters and loses its last; "milliseconds" is cut to "millisec".
        EXPECT_EQ(Labels(wrapper), (std::vector<std::string>{"semitone", "millisec", "dB", "", ""}));
    }
    // Set before the next wrapper is made. The controller is reused, so the different label comes
    // from the host alone.
    gHost.nks = true;
    {
        Vst2::Vst2Wrapper wrapper(controller, "Instrument", Vst2::kUniqueId, &HostCallback);
        wrapper.Init();
        EXPECT_EQ(Labels(wrapper), (std::vector<std::string>{"semi", "millisec", "dB", "", ""}));
    }
    // A VST 3 NKS interface on the notifier counts as an NKS host too.
    gHost.nks = false;
    // The object lives on the stack, so its reference counting is a constant and release deletes
    // nothing.
    struct : Ondrel::WrapperLib::INksHost {
        int32 PLUGIN_API VendorSpecific(int32, int64, void*, float) override { return 1; }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
        tresult PLUGIN_API queryInterface(const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
    } vst3Host;
    controller->GetNksNotifier().SetVst3Host(&vst3Host);
    {
        Vst2::Vst2Wrapper wrapper(controller, "Instrument", Vst2::kUniqueId, &HostCallback);
        wrapper.Init();
        // gHost.nks is false again, so the short form can come only from the interface set on the
        // notifier.
        EXPECT_EQ(Labels(wrapper).front(), "semi");
    }
    // The notifier must let go of the local object before the function ends and the object with
    // it.
    controller->GetNksNotifier().SetVst3Host(nullptr);
    controller->release();
}

} // namespace
