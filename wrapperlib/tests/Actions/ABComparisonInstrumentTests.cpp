// The A/B comparison over the instrument's own parameters, built by the
// plug-in's GUI builder on the real controller and engine: the two settings
// come back exactly, reach the engine, and switch back with undo.
#include "ControllerAudioTestSupport.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedUIBuilder.h"
#include "Undo/IUndoSystem.h"
#include "actions/presets/ABComparison.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

using Ondrel::JuceOndrelLib::ABComparison;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::JucedUIBuilder;
using Ondrel::WrapperLib::ParamValue;

namespace {

// Records the writes that do not come from the engine, while asked to.
class WriteRecorder : public BaseController {
public:
    bool SetParamValue(int32_t sourceTag, uint32_t id, ParamValue& value) override
    {
        if (mRecording && sourceTag != kSourceEngine)
            mWrites.emplace_back(id, value.IsFloat());
        return BaseController::SetParamValue(sourceTag, id, value);
    }
    bool mRecording = false;
    std::vector<std::pair<uint32_t, bool>> mWrites;
};

class ABComparisonInstrument : public ControllerAudioFixture {
protected:
    Steinberg::FUnknown* MakeInstance() override
    {
        return static_cast<Steinberg::Vst::IEditController*>(new WriteRecorder());
    }
    void SetUp() override
    {
        mContents.AddInternalParams("\n<param name=\"ABView\" notsetmodified=\"1\"><item text=\"A\"/><item text=\"B\"/></param>");
        mContents.AddHostParams("\n<param name=\"AB_Bypass\" bypass=\"1\"/>",
                                "\n<param name=\"AB_Unsaved\" notsetmodified=\"1\" automatable=\"0\"/>");
        ControllerAudioFixture::SetUp();
        Controller()->setComponentHandler(&mHandler);
        mRoot = std::make_unique<SmartComponent>("Root");
        mRoot->setSize(400, 300);
    }
    void TearDown() override
    {
        mBuilder.reset();
        mRoot.reset();
        ControllerAudioFixture::TearDown();
        // The engine's folder, added for this test, must not make later tests play a real engine.
        CSingleton<Ondrel::Resources>::DestroyInstance();
    }
    WriteRecorder& Recorder() { return *static_cast<WriteRecorder*>(Controller()); }
    static const Ondrel::WrapperLib::ParameterDescriptors& Descriptors()
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance()->At(BaseController::kOwnInstrumentId);
    }
    static uint32_t IdOf(const std::string& name)
    {
        return CSingleton<InstrumentParamDescArray>::GetInstance()
            ->FindParamIdByName(BaseController::kOwnInstrumentId, name)
            .value_or(0xFFFFFFFFu);
    }
    ABComparison& Build(const std::string& lastInternal = "")
    {
        // The last host parameter with an object of its own: the MIDI CC helpers that close the list have none.
        const auto& host = Descriptors().GetVstDescriptors();
        const std::string lastVst = host.at(std::min<size_t>(Descriptors().GetFirstMIDIHelper(), host.size()) - 1).mName;
        const std::string internal = lastInternal.empty() ? Descriptors().GetInternalDescriptors().back().mName : lastInternal;
        const std::string file = mContents.Folder() + "/ab-gui.xml";
        std::ofstream(file) << "<rootnode syntax_version='1'><components x='0' y='0'/><actions><abcomparison title='ab'>"
                               "<multiple_params param='" + lastVst + "' title='LastVSTParam'/>"
                               "<multiple_params param='" + internal + "' title='LastInternalParam'/>"
                               "<multiple_params param='ABView' title='ABView'/></abcomparison></actions></rootnode>";
        mBuilder = std::make_unique<JucedUIBuilder>(Controller(), 0, mRoot.get(), Controller()->GetPresetManager());
        EXPECT_TRUE(mBuilder->BuildUI(file, "", "", false, nullptr)) << mBuilder->GetLastError();
        auto* comparison = dynamic_cast<ABComparison*>(mBuilder->GetShared().mActions.at("ab"));
        if (comparison == nullptr)
            throw std::runtime_error("no A/B comparison");
        return *comparison;
    }
    void Set(const std::string& name, float value)
    {
        ParamValue record = ParamValue::FromFloat(value);
        Controller()->SetParamValue(BaseController::kSourceController, IdOf(name), record);
    }
    float Value(uint32_t id) { return Controller()->GetParamNormalizedValue(id); }
    std::map<uint32_t, float> Floats(const ABComparison& comparison)
    {
        std::map<uint32_t, float> values;
        for (const auto& entry : comparison.GetCurrentValues())
            values[entry.first] = Value(entry.first);
        return values;
    }
    void Switch(ABComparison& comparison)
    {
        Recorder().mWrites.clear();
        Recorder().mRecording = true;
        comparison.SwitchStates();
        Recorder().mRecording = false;
    }
    std::string LastStep()
    {
        auto& undo = Controller()->GetUndoSystem();
        return undo.GetTransactionName(static_cast<uint32_t>(undo.GetCurrentIndex()));
    }
    // As a host does: as its next set on its own thread ends, it takes the edits made on the message
    // thread; they reach the processor in the next block.
    void Deliver()
    {
        Controller()->setParamNormalized(0, Controller()->getParamNormalized(0));
        const std::vector<std::string> calls = mHandler.Calls();
        const std::vector<double> values = mHandler.PerformedValues();
        mHandler.Clear();
        std::map<uint32_t, double> latest;
        std::size_t next = 0;
        for (const std::string& call : calls)
            if (call.rfind("perform ", 0) == 0 && next < values.size())
                latest[static_cast<uint32_t>(std::stoul(call.substr(8)))] = values[next++];
        StereoBlock block(512);
        for (const auto& [id, value] : latest)
            block.changes.mQueues.emplace_back(id, std::vector<std::pair<Steinberg::int32, double>>{{0, value}});
        EXPECT_EQ(Processor()->process(block.data), Steinberg::kResultOk);
    }
    float Peak()
    {
        Deliver();
        return PeakOf(Render(512, 0.3));
    }


    RecordingComponentHandler mHandler;
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<JucedUIBuilder> mBuilder;
};

TEST_F(ABComparisonInstrument, SettingsComeBackReachTheEngineAndSwitchBackWithUndo)
{
    ABComparison* built = nullptr;
    OnMessageThread([&] { built = &Build(); });
    ABComparison& comparison = *built;
    const uint32_t view = IdOf("ABView");
    const uint32_t volume = IdOf("VOLUME_GENERAL");
    ASSERT_FALSE(comparison.GetCurrentValues().empty());
    EXPECT_EQ(comparison.GetCurrentValues().count(view), 0u);
    EXPECT_EQ(comparison.GetCurrentValues().count(IdOf("AB_Bypass")), 0u);
    EXPECT_EQ(comparison.GetCurrentValues().count(IdOf("AB_Unsaved")), 0u);
    EXPECT_EQ(comparison.GetCurrentValues().count(volume), 1u);
    EXPECT_EQ(LastStep(), "Duplicate A / B");

    // Right after the build no float is written; every covered data parameter is written back.
    std::map<uint32_t, float> initial;
    OnMessageThread([&] {
        initial = Floats(comparison);
        Switch(comparison);
    });
    std::size_t dataWrites = 0;
    for (const auto& [id, isFloat] : Recorder().mWrites) {
        if (isFloat)
            EXPECT_EQ(comparison.GetCurrentValues().count(id), 0u) << id;
        else
            ++dataWrites;
    }
    EXPECT_GE(dataWrites, comparison.GetDataParamCount());
    EXPECT_EQ(LastStep(), "Switch A / B");

    // Setting A: ten edits, the volume among them; the engine plays it.
    Start(48000.0, 512);
    std::map<uint32_t, float> a;
    OnMessageThread([&] {
        EXPECT_EQ(Floats(comparison), initial);
        int edited = 0;
        for (const auto& entry : comparison.GetCurrentValues()) {
            if (edited == 9)
                break;
            if (entry.first == volume || Descriptors().GetDescriptor(entry.first).mItemList != nullptr)
                continue;
            ParamValue record = ParamValue::FromFloat(Value(entry.first) > 0.5f ? 0.25f : 0.75f);
            Controller()->SetParamValue(BaseController::kSourceController, entry.first, record);
            ++edited;
        }
        Set("VOLUME_GENERAL", 0.5f);
        a = Floats(comparison);
    });
    EXPECT_NE(a, initial);
    const float peakA = Peak();
    ASSERT_GT(peakA, 0.0f);

    // Setting B: the switch brings the state of the build back, without writing the view; then silence.
    std::map<uint32_t, float> b;
    OnMessageThread([&] {
        Switch(comparison);
        EXPECT_EQ(Floats(comparison), initial);
        for (const auto& write : Recorder().mWrites)
            EXPECT_NE(write.first, view);
        Set("VOLUME_GENERAL", 0.0f);
        b = Floats(comparison);
    });
    EXPECT_LT(Peak(), peakA * 0.5f);

    // Back to A: the values and the sound; a parameter equal in both settings is not written.
    OnMessageThread([&] {
        Switch(comparison);
        EXPECT_EQ(Floats(comparison), a);
        for (const auto& [id, value] : a)
            if (b.at(id) == value) {
                for (const auto& write : Recorder().mWrites)
                    EXPECT_NE(write.first, id);
            }
    });
    EXPECT_NEAR(Peak(), peakA, peakA * 0.2f);

    // Undo switches back and flips the view; redo switches again and flips it back; no step is added.
    OnMessageThread([&] {
        auto& undo = Controller()->GetUndoSystem();
        const int32_t steps = undo.GetTransactionCount();
        const float shown = Value(view);
        undo.Undo();
        EXPECT_EQ(Floats(comparison), b);
        EXPECT_FLOAT_EQ(Value(view), 1.0f - shown);
        undo.Redo();
        EXPECT_EQ(Floats(comparison), a);
        EXPECT_FLOAT_EQ(Value(view), shown);
        EXPECT_EQ(undo.GetTransactionCount(), steps);
    });
}

TEST_F(ABComparisonInstrument, AHostVisibleLastInternalCoversNoInternalParameter)
{
    OnMessageThread([&] {
        for (const auto& entry : Build("VOLUME_GENERAL").GetCurrentValues())
            EXPECT_LT(entry.first, 0x80000000u);
    });
}

} // namespace
