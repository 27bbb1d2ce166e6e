// Parameters renamed since a state, preset or MIDI configuration was saved: what names them by their
// former keys still reaches them, and a record saved again names them by their current keys.
#include "ControllerAudioTestSupport.h"

#include "Preset/archive/PresetArchive.h"
#include "VST3/state/HostStateReader.h"
#include "public.sdk/source/common/memorystream.h"

#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::PresetArchive;
using Ondrel::PresetData;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::HostStateReader;
using Ondrel::WrapperLib::InstrumentParamDescArray;

namespace {

struct Renamed {
    const char* former;
    const char* current;
    float saved; // the value a state saved under the key
};

constexpr Renamed kRenamed[] = {
    {"PITCH_WHEEL_CONTROL", "VST3_PitchBend", 0.8f},
    {"MODULATION_WHEEL_CONTROL", "VST3_CtrlModWheel", 0.3f},
    {"HOLD_CONTROL", "VST3_CtrlSustainOnOff", 0.6f},
    {"AFTERTOUCH_CONTROL", "VST3_AfterTouch", 0.7f},
};

class ControllerRenamedParameters : public ControllerAudioFixture {
protected:
    static uint32_t IdOf(const char* name)
    {
        const auto id =
            CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(BaseController::kOwnInstrumentId, name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or(0xFFFFFFFFu);
    }
    // The record the controller's state holds.
    PresetData SavedRecord() const
    {
        IPtr<MemoryStream> stream(new MemoryStream, false);
        EXPECT_EQ(Controller()->getState(stream), kResultOk);
        const std::string bytes(stream->getData(), static_cast<size_t>(stream->getSize()));
        const size_t at = bytes.find(HostStateReader::kArchiveHeader);
        EXPECT_NE(at, std::string::npos);
        return PresetArchive::Read(std::string_view(bytes).substr(at == std::string::npos ? 0 : at));
    }
    void Restore(PresetData& record) const
    {
        const std::string bytes = PresetArchive::Write(record);
        IPtr<MemoryStream> stream(new MemoryStream, false);
        int32 written = 0;
        stream->write(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        EXPECT_EQ(Controller()->setState(stream), kResultOk);
    }
};

TEST_F(ControllerRenamedParameters, FormerKeysNameTheSameParameters)
{
    for (const Renamed& renamed : kRenamed)
        EXPECT_EQ(IdOf(renamed.former), IdOf(renamed.current)) << renamed.former;
}

// A state saved before the rename restores what the same state saved under the current keys does,
// and the plug-in's next state names no former key.
TEST_F(ControllerRenamedParameters, AStateSavedUnderTheFormerKeysRestoresAsUnderTheCurrentOnes)
{
    Start(48000.0, 256);
    const PresetData fresh = SavedRecord();
    std::vector<std::vector<double>> held;
    for (const bool former : {false, true}) {
        PresetData record = fresh;
        for (const Renamed& renamed : kRenamed) {
            record.parameters.erase(renamed.current);
            record.parameters[former ? renamed.former : renamed.current] = renamed.saved;
        }
        Restore(record);
        held.emplace_back();
        for (const Renamed& renamed : kRenamed)
            held.back().push_back(Controller()->getParamNormalized(IdOf(renamed.current)));
        const PresetData again = SavedRecord();
        for (const Renamed& renamed : kRenamed)
            EXPECT_EQ(again.parameters.count(renamed.former), 0u) << renamed.former;
    }
    EXPECT_EQ(held[1], held[0]);
}

} // namespace
