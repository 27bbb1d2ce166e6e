// The key light guide sent to NKS hosts: key states as notes play and the
// colours the keyboard parameters give each key.
#include "EditorTestSupport.h"

#include "VST3/host/NKSHostNotifier.h"
#include "Remote/RemoteController.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <map>

using namespace EditorTest;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::INksHost;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

// Keeps the last colour each key was given, and the key states.
class LightGuideHost : public INksHost {
public:
    // Both recorded messages carry two bytes, the key and then its colour or state. Colours
    // overwrite by key, so the last one wins, while states are appended and keep their order and
    // repeats. A message with another code or size is dropped but still answered with 1.
    Steinberg::int32 PLUGIN_API VendorSpecific(Steinberg::int32 code, Steinberg::int64 size, void* data,
                                               float) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (code == 0x4B490014 && size == 2) {
            colours[bytes[0]] = bytes[1];
            ++colourMessages;
        } else if (code == 0x4B490013 && size == 2) {
            states.emplace_back(bytes[0], bytes[1]);
        }
        return 1;
    }
    // The host is a member of the fixture, so the counts are constants and a release never deletes
    // it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The keys of one colour, as runs "first-last".
    std::string Runs() const
    {
        std::string text;
        // The map is sorted by key, so one pass finds the runs. A run ends at a change of colour
        // or at a missing key: keys 0 to 20 in colour 17 give "0-20:17 ". The trailing space
        // belongs to each run, and expected strings must include it.
        for (auto at = colours.begin(); at != colours.end();) {
            auto end = at;
            while (std::next(end) != colours.end() && std::next(end)->first == end->first + 1
                   && std::next(end)->second == at->second)
                ++end;
            text += std::to_string(at->first) + "-" + std::to_string(end->first) + ":" + std::to_string(at->second) + " ";
            at = std::next(end);
        }
        return text;
    }
    std::map<int, int> colours;
    // Counts repeats as well, which the map hides; clearing the colours does not reset it.
    int colourMessages = 0;
    std::vector<std::pair<int, int>> states;
};

class KeyLights : public EditorFixture {
protected:
    // The instrument's XML is extended before the base set-up runs, and the host is attached after
    // it. A fatal assertion in the base only returns from that function, hence the null check
    // here.
    void SetUp() override
    {
        AddInternalParameters(mContents.Folder() + "/Orvex V3.xml", ExtraParameters());
        EditorFixture::SetUp();
        if (mController != nullptr)
            mController->GetNksNotifier().SetVst3Host(&mNks);
    }
    virtual std::string ExtraParameters() const { return {}; }
    // The lookup returns one 64-bit word holding both a found flag and the id. The check is
    // non-fatal because a function with a return value cannot use ASSERT, so after a failure the
    // test goes on with whatever id the word holds.
    uint32_t Common(const char* name) const
    {
        const uint64_t word = mController->GetCommonParamId(ReservedParamIds::CommonIndex(name), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    void Set(int32_t source, uint32_t id, float value)
    {
        ParamValue changed = ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, changed);
    }
    LightGuideHost mNks;
};

class SplitKeyLights : public KeyLights {
protected:
    std::string ExtraParameters() const override
    {
        return "<param name=\"Split Mode\" notsetmodified=\"1\" defaultvalnorm=\"0\"/>"
               "<param name=\"Split Point\" notsetmodified=\"1\" defaultvalnorm=\"0.5\"/>";
    }
};

class FirstPlayableKeyLights : public KeyLights {
protected:
    std::string ExtraParameters() const override
    {
        std::string items;
        // Each item's text equals its zero-based position, so default item 21 stands for note 21.
        for (int note = 0; note < 128; ++note)
            items += "<item text=\"" + std::to_string(note) + "\"/>";
        return "<param name=\"FirstPlayableNote\" notsetmodified=\"1\" default_item=\"21\">" + items + "</param>";
    }
};

} // namespace

TEST_F(KeyLights, WithoutSplitParametersEveryKeyIsOneZoneAndNotesSendTheirState)
{
    mController->UpdateKeyColours(-1);
    EXPECT_EQ(mNks.Runs(), "0-127:16 ");
    const uint32_t first = Common("KeyboardNote1");
    // The names count from 1 but the keys from 0: KeyboardNote1 is key 0, so an offset of 60 is
    // key 60. The value 0.8 arrives as state 1.
    Set(BaseController::kSourceEngine, first + 60, 0.8f);
    Set(BaseController::kSourceEngine, first + 60, 0.0f);
    EXPECT_EQ(mNks.states, (std::vector<std::pair<int, int>>{{60, 1}, {60, 0}}));

    // With a remote console: the engine's notes (source 3) mark its played notes, other sources do not.
    mController->OnStandaloneMessage(2, nullptr);
    ASSERT_NE(mController->GetRemoteConsole(), nullptr);
    const auto& played = mController->GetRemoteConsole()->NotesPlayed();
    Set(BaseController::kSourceEngine, first + 64, 1.0f);
    EXPECT_TRUE(played.test(64));
    Set(BaseController::kSourceController, first + 65, 1.0f);
    EXPECT_FALSE(played.test(65));
    Set(BaseController::kSourceEngine, first + 64, 0.0f);
    EXPECT_FALSE(played.test(64));
    // Two messages came from key 60 and three from keys 64, 65 and 64 again.
    EXPECT_EQ(mNks.states.size(), 5u) << "every source's note reaches the host";
}

TEST_F(SplitKeyLights, TheSplitPointDividesTheKeyboard)
{
    const uint32_t mode = Common("Split Mode");
    const uint32_t point = Common("Split Point");
    struct Case {
        float mode;
        float point;
        const char* runs;
    };
    // The split key itself belongs to the upper zone. At point 1.0 that zone still has key 127, at
    // 0.0 the lower zone is empty, and with the mode at 0 the point has no effect.
    for (const Case& test : {Case{1.0f, 0.5f, "0-63:1 64-127:6 "}, Case{1.0f, 1.0f, "0-126:1 127-127:6 "},
                             Case{1.0f, 0.0f, "0-127:6 "}, Case{0.0f, 0.5f, "0-127:16 "}}) {
        Set(BaseController::kSourceController, mode, test.mode);
        // Cleared after the mode change, so the runs show what the change of split point sends by
        // itself.
        mNks.colours.clear();
        Set(BaseController::kSourceController, point, test.point);
        EXPECT_EQ(mNks.Runs(), test.runs) << test.mode << " " << test.point;
    }
    // The colour timer's refresh gives the same picture.
    mNks.colours.clear();
    // The last case left the mode at 0, hence one zone again.
    mController->UpdateKeyColours(-1);
    EXPECT_EQ(mNks.Runs(), "0-127:16 ");
}

TEST_F(FirstPlayableKeyLights, KeysBelowTheFirstPlayableNoteAreUnusedAndNothingElseIsSent)
{
    mController->UpdateKeyColours(-1);
    EXPECT_EQ(mNks.Runs(), "0-20:17 ");
    // One message for each of keys 0 to 20: no key is sent twice, and the playable keys get none.
    EXPECT_EQ(mNks.colourMessages, 21);
}
