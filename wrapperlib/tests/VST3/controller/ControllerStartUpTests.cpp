// Start-up and shut-down of the controller with the instrument's own contents
// file: parameters, reserved ids, units and program lists, and the undoing of
// a failed start-up.
#include "ControllerAudioTestSupport.h"
#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"

#include "../../../../basictools/tests/TemporaryFolder.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/IParamListener.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/Preferences.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/LiveInstances.h"
#include "VST3/host/WorkingFolder.h"
#include "fonts/AFont.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "memory/HugePageArena.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "Performance/PerformanceManagerImpl.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "base/source/updatehandler.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::INksHost;
using Ondrel::WrapperLib::LiveInstances;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;

namespace {

// Narrows each UTF-16 unit to one char, which keeps ASCII text intact and loses the upper bits of
// anything else. The text must be non-null and zero-terminated, since the loop has no other end.
std::string Ascii(const Vst::TChar* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += static_cast<char>(*text);
    return result;
}

// The NKS side of a test host.
class NksHostSide : public INksHost {
public:
    // Shares the owner's identity: queryInterface, addRef and release go to the owner, so a
    // reference taken through INksHost shows up in the same count that the tests read as
    // host.mReferences.
    explicit NksHostSide(FUnknown& owner) : mOwner(owner) {}
    // Answers 1 whatever it is given; the NKS test looks for that value to see that the call
    // arrived at this object.
    Steinberg::int32 PLUGIN_API VendorSpecific(Steinberg::int32, Steinberg::int64, void*, float) override { return 1; }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override { return mOwner.queryInterface(iid, obj); }
    uint32 PLUGIN_API addRef() override { return mOwner.addRef(); }
    uint32 PLUGIN_API release() override { return mOwner.release(); }

private:
    // A plain reference without a count of its own. The owner holds this object as a member, so
    // the two end together.
    FUnknown& mOwner;
};

// A host context with a name, optionally offering the NKS host interface.
class TestHost : public NamedHostApplication {
public:
    explicit TestHost(const char16_t* name = u"Orvex Start-up Host", bool offersNks = false)
        : NamedHostApplication(name), mNks(*this), mOffersNks(offersNks)
    {
    }
    FUnknown* Context() { return this; }

protected:
    // Offers INksHost only when the constructor was told to. Otherwise the query goes on to the
    // base class, which lets one host class play both kinds of host.
    tresult QueryMore(const TUID iid, void** obj) override
    {
        if (mOffersNks) {
            if (FUnknownPrivate::iidEqual(iid, INksHost::iid)) {
                // The pointer is handed out with a reference of its own, as queryInterface
                // requires. The holder gives it back through NksHostSide::release, which lowers
                // this same count.
                addRef();
                *obj = static_cast<INksHost*>(&mNks);
                return kResultOk;
            }
        }
        return NamedHostApplication::QueryMore(iid, obj);
    }

private:
    NksHostSide mNks;
    bool mOffersNks;
};

// An instance that reads the instrument's contents file (or a missing one).
class ControllerStartUp : public ::testing::Test {
protected:
    // The instance starts with one reference, held by mInstance. The description files have to be
    // named before initialize: without that call the instance looks for contents under the test
    // program's name, as the missing-file test uses on purpose.
    void SetUp() override
    {
        mInstance = BaseController::CreateInstance(nullptr);
        Controller()->LoadDescriptionFiles("Orvex V3.so");
    }
    // Runs before the members are destroyed, so the log recorder and the contents copy outlive the
    // instance. A test that releases the instance for good sets the pointer to null, or it would
    // be released twice here.
    void TearDown() override
    {
        if (mInstance != nullptr)
            mInstance->release();
    }
    // The cast goes by way of IEditController because the class inherits FUnknown through several
    // interfaces, and a direct cast down from FUnknown would be ambiguous. It is valid only while
    // CreateInstance hands out the FUnknown of its IEditController base.
    BaseController* Controller() const
    {
        return static_cast<BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }
    // A plain upcast like the one below it: no reference is added, so the result must not be
    // released and is good only as long as mInstance.
    Vst::IComponent* Component() const { return static_cast<Vst::IComponent*>(Controller()); }
    Vst::IUnitInfo* Units() const { return static_cast<Vst::IUnitInfo*>(Controller()); }
    // The expected parameter count comes from the descriptor table instead of a fixed number, so
    // the tests keep up with changes to the contents file.
    size_t HostDescriptorCount() const
    {
        return CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()->GetVstParamCount(
            BaseController::kOwnInstrumentId);
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    // Owns one reference; null means that the test has already released it.
    FUnknown* mInstance = nullptr;
};

// Walks one full life cycle and then starts again on the same instance, so that both what
// terminate clears and what the next initialize needs are covered.
TEST_F(ControllerStartUp, InitializeCreatesTheHostParametersInDescriptorOrder)
{
    TestHost host;
    // AFont is one object for the whole process. The later check that start-up created none says
    // something only if none exists at this point.
    CSingleton<Ondrel::JuceOndrelLib::AFont>::DestroyInstance(); // whatever an earlier test left
    // Set before initialize, so that debug lines of this category written during the start-up are
    // not filtered out.
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    EXPECT_TRUE(Controller()->IsInitialised());
    EXPECT_TRUE(mLog.Contains("VST3 32 bits"));
    EXPECT_TRUE(mLog.Contains("JUCE INITIALIZE GUI"));
    // JUCE keeps its default look and feel in its desktop, which connects to the X display:
    // the plug-in's own waits for the first editor.
    EXPECT_FALSE(Ondrel::JuceOndrelLib::ALookAndFeel::IsJuceDefault());
    EXPECT_TRUE(mLog.Contains("Read Parameter XML Orvex V3.xml : "));
    EXPECT_TRUE(mLog.Contains(" ms"));
    EXPECT_FALSE(Controller()->GetDescriptionVersion().empty());

    const int32 count = Controller()->getParameterCount();
    ASSERT_GT(count, 0);
    // Ties the host's view to the descriptor table: a descriptor skipped or registered twice would
    // make the two counts differ.
    EXPECT_EQ(static_cast<size_t>(count), HostDescriptorCount());
    const auto& descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                  ->At(BaseController::kOwnInstrumentId)
                                  .GetVstDescriptors();
    for (int32 i = 0; i < count; ++i) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(Controller()->getParameterInfo(i, info), kResultOk);
        // For the own instrument in part 0, a host parameter's id is its index in the table. Other
        // tests here rely on this when they pass an id where an index is asked for.
        ASSERT_EQ(info.id, static_cast<Vst::ParamID>(i));
        // A title is a String128, which has room for 127 characters and the terminating zero. A
        // display name of 200 characters is therefore compared by its first 127.
        ASSERT_EQ(Ascii(info.title), descriptors[static_cast<size_t>(i)].mDisplayName.substr(0, 127)) << i;
    }
    // The working folder is writable and holds the preference file's place.
    EXPECT_TRUE(Ondrel::WrapperLib::WorkingFolder::IsWritableFolder(Controller()->GetWorkingFolder()));

    // Fonts are the editor's: the start-up reads no font list.
    EXPECT_FALSE(CSingleton<Ondrel::JuceOndrelLib::AFont>::Exists());

    // From here on the instance still exists but is empty: the count queries must answer 0 instead
    // of failing or reporting the former contents.
    EXPECT_EQ(Controller()->terminate(), kResultOk);
    EXPECT_FALSE(Controller()->IsInitialised());
    EXPECT_EQ(Controller()->getParameterCount(), 0);
    EXPECT_EQ(Component()->getBusCount(Vst::kAudio, Vst::kOutput), 0);
    EXPECT_EQ(Component()->getBusCount(Vst::kEvent, Vst::kInput), 0);
    EXPECT_EQ(Units()->getUnitCount(), 0);
    EXPECT_EQ(LiveInstances::Count(), 0u);
    EXPECT_TRUE(mLog.Contains("JUCE SHUTDOWN GUI 0 instance"));
    EXPECT_EQ(host.mReferences, 1); // the context was released

    // After terminate a new start-up builds everything again.
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    // A count of twice the descriptors here would mean that the first run's parameters had
    // survived terminate.
    EXPECT_EQ(static_cast<size_t>(Controller()->getParameterCount()), HostDescriptorCount());
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

// Units and lists are numbered one apart. Unit 0 is the root, so MIDI channel 5 has unit 5,
// program list 4 and the parameter at first + 4.
TEST_F(ControllerStartUp, ProgramUnitsAndListsPerMidiChannel)
{
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    // The returned word carries a found flag beside the id. IsFound has to be asked before IdOf,
    // because 0 is itself a valid parameter id and cannot stand for "none".
    const uint64_t programChange = Controller()->GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(programChange));
    const int32_t first = OptionalParamId::IdOf(programChange);

    // A lower bound: the root and one unit for each of the 16 channels. Further units may follow
    // them.
    ASSERT_GE(Units()->getUnitCount(), 17);
    Vst::UnitInfo unit{};
    ASSERT_EQ(Units()->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    // The root has neither a parent nor a program list, and -1 says so in both fields.
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(Ascii(unit.name), "Root");
    EXPECT_EQ(unit.programListId, -1);
    ASSERT_EQ(Units()->getProgramListCount(), 16);
    for (int channel = 1; channel <= 16; ++channel) {
        const std::string number = std::to_string(channel);
        ASSERT_EQ(Units()->getUnitInfo(channel, unit), kResultOk);
        EXPECT_EQ(unit.id, channel);
        EXPECT_EQ(unit.parentUnitId, 0);
        EXPECT_EQ(Ascii(unit.name), "Program Ch" + number);
        EXPECT_EQ(unit.programListId, channel - 1);

        Vst::ProgramListInfo list{};
        ASSERT_EQ(Units()->getProgramListInfo(channel - 1, list), kResultOk);
        EXPECT_EQ(list.id, channel - 1);
        EXPECT_EQ(Ascii(list.name), "ProgramList Ch" + number);
        ASSERT_EQ(list.programCount, 128);
        Vst::String128 name{};
        // Program indexes count from 0 and their names from 1, so index 0 reads "ProgramChange 1"
        // and the last one, 127, reads "ProgramChange 128".
        ASSERT_EQ(Units()->getProgramName(list.id, 0, name), kResultOk);
        EXPECT_EQ(Ascii(name), "ProgramChange 1");
        ASSERT_EQ(Units()->getProgramName(list.id, 127, name), kResultOk);
        EXPECT_EQ(Ascii(name), "ProgramChange 128");

        Vst::ParameterInfo info{};
        // The sixteen program-change parameters lie side by side, channel 1 at first and channel
        // 16 at first + 15. The id serves as an index here because the two are equal in part 0.
        ASSERT_EQ(Controller()->getParameterInfo(first + channel - 1, info), kResultOk);
        EXPECT_EQ(info.unitId, channel);
    }

    struct BusCase {
        Vst::MediaType type;
        Vst::BusDirection direction;
        int32 bus;
        int32 channel;
        tresult result;
        Vst::UnitID unit;
    };
    // Channels count from 0 in this call, so channel 5 belongs to unit 6 and 15 to unit 16. The
    // other rows each leave the accepted range in one respect: channel 16 or -1, a second bus, the
    // output direction, or audio instead of events.
    for (const BusCase& row : {BusCase{Vst::kEvent, Vst::kInput, 0, 0, kResultOk, 1},
                               BusCase{Vst::kEvent, Vst::kInput, 0, 5, kResultOk, 6},
                               BusCase{Vst::kEvent, Vst::kInput, 0, 15, kResultOk, 16},
                               BusCase{Vst::kEvent, Vst::kInput, 0, 16, kResultFalse, -7},
                               BusCase{Vst::kEvent, Vst::kInput, 0, -1, kResultFalse, -7},
                               BusCase{Vst::kEvent, Vst::kInput, 1, 0, kResultFalse, -7},
                               BusCase{Vst::kEvent, Vst::kOutput, 0, 0, kResultFalse, -7},
                               BusCase{Vst::kAudio, Vst::kInput, 0, 0, kResultFalse, -7}}) {
        // Starts at a value that no unit has. A refused query must leave the caller's variable
        // alone, which shows as -7 still being there.
        Vst::UnitID answer = -7;
        EXPECT_EQ(Units()->getUnitByBus(row.type, row.direction, row.bus, row.channel, answer), row.result);
        EXPECT_EQ(answer, row.unit);
    }
    // The controller depends on each of its 16 lists; terminate must deregister it,
    // or the update handler keeps entries under the freed lists' addresses.
    const size_t dependenciesWhileRunning = Steinberg::UpdateHandler::instance()->countDependencies();
    // The update handler serves the whole process and may hold entries of other objects. That is
    // why this is a lower bound, while the check after terminate compares the difference.
    EXPECT_GE(dependenciesWhileRunning, 16u);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
    EXPECT_EQ(Steinberg::UpdateHandler::instance()->countDependencies(), dependenciesWhileRunning - 16);
}

TEST_F(ControllerStartUp, ReservedTablesAndLookups)
{
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    BaseController& controller = *Controller();
    const auto& table = *CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance();
    const auto& names = Ondrel::WrapperLib::ReservedParamIds::VstNames();
    // The position in the name list is the reserved index itself, so changing the order of the
    // names changes what each index means to the callers.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // The contents file need not declare every reserved name. A name without a descriptor must
        // give a word that is not found, so presence is compared first and the id only where there
        // is one.
        const auto expected = table.FindParamIdByName(BaseController::kOwnInstrumentId, names[static_cast<size_t>(i)]);
        const uint64_t word = controller.GetReservedVstParamId(i, 0);
        ASSERT_EQ(OptionalParamId::IsFound(word), expected.has_value()) << names[static_cast<size_t>(i)];
        if (expected) {
            EXPECT_EQ(static_cast<uint32_t>(OptionalParamId::IdOf(word)), *expected);
        }
        EXPECT_EQ(controller.HasReservedVstParam(i, 0), expected.has_value());
    }
    // Out of range index or part, and empty parts, give no id.
    EXPECT_EQ(controller.GetCommonParamId(69, 0), 0u);
    EXPECT_EQ(controller.GetReservedVstParamId(34, 0), 0u);
    EXPECT_EQ(controller.GetReservedInternalParamId(25, 0), 0u);
    // Part 3 holds no instrument and part -1 does not exist; both get the same answer as an index
    // past the end of the table.
    EXPECT_EQ(controller.GetReservedInternalParamId(0, 3), 0u);
    EXPECT_EQ(controller.GetReservedInternalParamId(0, -1), 0u);
    EXPECT_FALSE(controller.HasReservedVstParam(3, 1));
    // The look-ups fail in different ways: this one answers null, while the reserved-parameter
    // ones below throw std::out_of_range. A caller has to handle the kind it uses.
    EXPECT_EQ(controller.GetCommonParamInterface(0, 1), nullptr);
    EXPECT_THROW(controller.GetReservedVstParamInterface(3, 1), std::out_of_range);
    // Written out as try and catch because the message is compared too. ADD_FAILURE covers the
    // case that nothing was thrown, and an exception of another type escapes and fails the test.
    try {
        controller.GetReservedInternalParamInterface(7, 2);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ParamInterface for reserved internal MIDI Controller not found");
    }
    // The program-change parameter through its reserved index.
    const uint64_t programChange = controller.GetReservedVstParamId(3, 0);
    ASSERT_TRUE(OptionalParamId::IsFound(programChange));
    EXPECT_EQ(controller.GetReservedVstParamInterface(3, 0)->GetId(),
              static_cast<uint32_t>(OptionalParamId::IdOf(programChange)));

    // Lookups by id.
    EXPECT_EQ(controller.GetParamInterface(0)->GetId(), 0u);
    try {
        controller.GetParamInterface(999999);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ParamInterface 999999 not found");
    }
    // A failed look-up also leaves its trace in the log, with the id that was asked for.
    EXPECT_TRUE(mLog.Contains("paraminterface is null "));
    EXPECT_TRUE(mLog.Contains("[LOG] ## inParamId = 999999"));
    EXPECT_THROW(controller.GetParamInterface(0xFFFFFFFFu), std::out_of_range);
    // An id is the part number times 1000000 plus the index. So 1000000 is index 0 of part 1,
    // while 999999 above still belongs to part 0 and lies past its last parameter.
    EXPECT_THROW(controller.GetParamInterface(1000000u), std::out_of_range); // part 1 is empty
    // Reading a value reports an unknown id as -1, which lies outside the normalised range of 0 to
    // 1, where GetParamInterface throws for the same id.
    EXPECT_EQ(controller.GetParamNormalizedValue(0xFFFFFFFFu), -1.0f);
    EXPECT_EQ(controller.GetParamNormalizedValue(999999u), -1.0f);
    EXPECT_EQ(controller.GetParamNormalizedValue(0u), controller.GetParamInterface(0)->GetValue().GetFloat());

    // Internal parameters carry the internal bit and their descriptor's default.
    const auto& internal = table.At(BaseController::kOwnInstrumentId).GetInternalDescriptors();
    // Stops the test before internal[0] is read from an empty list.
    ASSERT_FALSE(internal.empty());
    // Host and internal parameters both count from index 0. The third argument sets the bit that
    // keeps internal index 0 apart from host parameter 0.
    const uint32_t internalId = Ondrel::WrapperLib::ParamIds::Make(0, 0, true);
    EXPECT_EQ(controller.GetParamInterface(internalId)->GetName(), internal[0].mName);
    // Looks for the first descriptor whose default is not a float and checks that one. With float
    // defaults throughout, the loop ends without a check.
    for (size_t i = 0; i < internal.size(); ++i)
        if (!internal[i].mDefaultValue.IsFloat()) {
            const uint32_t dataId = Ondrel::WrapperLib::ParamIds::Make(0, static_cast<uint32_t>(i), true);
            EXPECT_EQ(controller.GetParamNormalizedValue(dataId), -1.0f); // data answers -1
            break;
        }
    EXPECT_EQ(controller.terminate(), kResultOk);
    // The reserved tables are emptied by terminate, so an id kept in them cannot be used on
    // parameters that are gone.
    EXPECT_FALSE(OptionalParamId::IsFound(controller.GetReservedVstParamId(3, 0)));
}

TEST_F(ControllerStartUp, SecondInstanceSeesTheFirstRunning)
{
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    {
        // The second instance lives in a block of its own: it is terminated and released before
        // otherHost, whose context it used, goes out of scope.
        FUnknown* second = BaseController::CreateInstance(nullptr);
        auto* controller = static_cast<BaseController*>(static_cast<Vst::IEditController*>(second));
        controller->LoadDescriptionFiles("Orvex V3.so");
        TestHost otherHost;
        ASSERT_EQ(controller->initialize(otherHost.Context()), kResultOk);
        // The number in the message counts the instances that were there before this one, hence 1,
        // while LiveInstances already counts both.
        EXPECT_TRUE(mLog.Contains("JUCE already initialized, 1 running."));
        EXPECT_EQ(LiveInstances::Count(), 2u);
        EXPECT_EQ(controller->getParameterCount(), Controller()->getParameterCount());
        EXPECT_EQ(controller->terminate(), kResultOk);
        // The shutdown message counts what remains: the first instance is still running, so the
        // shared GUI part has to stay up for it.
        EXPECT_TRUE(mLog.Contains("JUCE shutdowned asked, still 1 running."));
        second->release();
    }
    EXPECT_EQ(LiveInstances::Count(), 1u);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

// An arena chunk that a start filled is copied into a huge page on the message thread once
// initialize has returned: it is a huge page before the host's first block can come.
TEST_F(ControllerStartUp, AnArenaChunkTheStartFilledBecomesHugeOnTheMessageThread)
{
    Ondrel::HugePageArena& arena = Ondrel::HugePageArena::Shared();
    // A chunk past its mark, as the blocks of an engine fill one.
    constexpr size_t kBytes = Ondrel::HugePageArena::kHugeFromBytes;
    // Taken from the process-wide arena, so it has to go back with the same size on each way out
    // of the test, the skipping one included.
    void* block = arena.Allocate(kBytes);
    const bool inChunk = arena.InChunk(block);
    // Without a chunk, or where the system refuses huge pages, there is nothing to collapse. The
    // block is freed first because GTEST_SKIP returns from the test at once.
    if (!inChunk || arena.GetCounts().hugePagesRefused) {
        arena.Free(block, kBytes);
        GTEST_SKIP() << "no huge pages on this system";
    }
    // A lower bound, since the arena is shared and chunks filled by others may be waiting too.
    EXPECT_GE(arena.GetCounts().collapseWaiting, 1u);
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    // The empty function serves as a barrier: it queues behind the work that initialize posted.
    // The next check relies on this call returning only after the function has run.
    OnMessageThread([] {}); // after what initialize left to the message thread
    EXPECT_EQ(arena.GetCounts().collapseWaiting, 0u);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
    arena.Free(block, kBytes);
}

// What a silent block reads of an instance shares the arena's huge pages with the controller: a
// block after the host's sleep pays a page walk for every ordinary page it touches.
TEST_F(ControllerStartUp, WhatABlockReadsLivesOnTheArena)
{
    Ondrel::HugePageArena& arena = Ondrel::HugePageArena::Shared();
    // The controller's own address is the probe: if it does not lie in a chunk, the objects below
    // cannot be expected to either.
    if (!arena.InChunk(Controller()) || arena.GetCounts().hugePagesRefused)
        GTEST_SKIP() << "no huge pages on this system";
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    auto* audio = Controller()->GetAudioPath();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->Manager(), nullptr);
    ASSERT_NE(audio->DataManager(), nullptr);
    ASSERT_NE(audio->Mixer(), nullptr);
    // The address of the first slot record is checked below, and an empty list would have no
    // record to point at.
    ASSERT_FALSE(audio->Manager()->GetActiveSlots().empty());
    // Addresses are kept as void pointers so that unrelated types fit into one table. InChunk
    // looks only at where an address lies.
    const struct {
        const char* name;
        const void* object;
    } objects[] = {
        {"audio path", audio},
        {"plug-ins manager", audio->Manager()},
        {"its slot records", audio->Manager()->GetActiveSlots().data()},
        {"data manager", audio->DataManager()},
        {"the engines' link to the controller", audio->DataManager()->GetController()},
        {"mixer", audio->Mixer()},
        {"performance recorder", Controller()->GetPerformanceManager()},
    };
    // An expectation instead of an assertion, so that one run names each object that lies outside
    // the arena.
    for (const auto& object : objects)
        EXPECT_TRUE(arena.InChunk(object.object)) << object.name;
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

TEST_F(ControllerStartUp, MissingContentsFileFailsAndLeavesNothingBehind)
{
    // A fresh instance looks for the contents file under this test program's name: there is none.
    mInstance->release();
    // Unlike in SetUp, LoadDescriptionFiles is not called on this instance, and that is what
    // leaves it without contents.
    mInstance = BaseController::CreateInstance(nullptr);
    // Confirms the starting point. If a contents file had been found, the failures expected below
    // would test nothing.
    ASSERT_TRUE(Controller()->GetParamXML().empty());
    TestHost host;
    // The checks after this go through what a start-up builds up (live entry, parameters, buses,
    // the reference on the host) and expect each to be undone, although terminate was not called.
    EXPECT_EQ(Controller()->initialize(host.Context()), kResultFalse);
    EXPECT_FALSE(Controller()->IsInitialised());
    EXPECT_EQ(LiveInstances::Count(), 0u);
    EXPECT_EQ(Controller()->getParameterCount(), 0);
    EXPECT_EQ(Component()->getBusCount(Vst::kAudio, Vst::kOutput), 0);
    EXPECT_EQ(host.mReferences, 1);
    // The host may try again; released without terminate afterwards.
    EXPECT_EQ(Controller()->initialize(host.Context()), kResultFalse);
    // The second failure must clean up like the first; an entry left by each attempt would show as
    // a count of 1 or 2.
    EXPECT_EQ(LiveInstances::Count(), 0u);
}

TEST_F(ControllerStartUp, RepeatedInitializeOfAWrapperIsRefusedBeforeAnyStep)
{
    // The host's name selects the behaviour under test: with this one a repeated initialize is
    // refused, with the default name it is accepted without effect.
    TestHost host(u"VST2 Wrapper");
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    ASSERT_EQ(Controller()->GetHostName(), "VST2 Wrapper");
    // The refusal has to come before any step is taken. The running instance keeps its parameters
    // and its single live entry, as the next lines check.
    EXPECT_EQ(Controller()->initialize(host.Context()), kResultFalse);
    EXPECT_EQ(LiveInstances::Count(), 1u); // no second entry
    EXPECT_TRUE(Controller()->IsInitialised());
    EXPECT_EQ(static_cast<size_t>(Controller()->getParameterCount()), HostDescriptorCount());

    // Any other host: a repeated call answers kResultOk and changes nothing.
    EXPECT_EQ(Controller()->terminate(), kResultOk);
    // The same instance is started under another host name after terminate, so the answer follows
    // the current host and not the earlier one.
    TestHost plain;
    ASSERT_EQ(Controller()->initialize(plain.Context()), kResultOk);
    EXPECT_EQ(Controller()->initialize(plain.Context()), kResultOk);
    EXPECT_EQ(LiveInstances::Count(), 1u);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

TEST_F(ControllerStartUp, NksHostInterfaceIsHeldUntilTerminate)
{
    TestHost host(u"NKS Host", true);
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    ASSERT_NE(Controller()->GetNksHost(), nullptr);
    // The answer 1 comes from NksHostSide, which shows that the stored pointer leads to the
    // interface the host offered.
    EXPECT_EQ(Controller()->GetNksHost()->VendorSpecific(0x4B490016, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
    EXPECT_EQ(Controller()->GetNksHost(), nullptr);
    // Back to the host's own reference: both the context and the separately queried NKS interface
    // count here, and terminate has to give back the two of them.
    EXPECT_EQ(host.mReferences, 1);

    // Started again with a host that lacks the interface, the same instance must hold null and not
    // a pointer left from the first host.
    TestHost without;
    ASSERT_EQ(Controller()->initialize(without.Context()), kResultOk);
    EXPECT_EQ(Controller()->GetNksHost(), nullptr);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

TEST_F(ControllerStartUp, ReleasedWithoutTerminateTakesEverythingDown)
{
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    mInstance->release();
    // The reference is used up; null keeps TearDown from releasing it again.
    mInstance = nullptr;
    EXPECT_EQ(LiveInstances::Count(), 0u);
    // The host is still alive on the stack, so its count can be read after the instance is gone. A
    // value above 1 would mean that the final release had kept the context.
    EXPECT_EQ(host.mReferences, 1);
}

// A listener that throws from its notification.
class ThrowingListener : public Ondrel::WrapperLib::IParamListener {
public:
    // Throws on every notification, standing for a listener that fails while a host's call is
    // under way.
    void ParamChangedNotification(uint32_t, const Ondrel::WrapperLib::ParamValue&, uint32_t) override
    {
        throw std::runtime_error("listener failure");
    }
};

TEST_F(ControllerStartUp, NoExceptionLeavesSetParamNormalized)
{
    TestHost host;
    ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk);
    ThrowingListener listener;
    // The registry is given the address of a local object. It must be removed again before this
    // function ends, and here that happens before terminate.
    Controller()->MakeSlotData(0, 0).listenerRegistry->AddListener(0, &listener);
    tresult result = kResultOk;
    // The host calls setParamNormalized across the plug-in interface, which has result codes and
    // no exceptions. Whatever a listener throws has to be stopped inside.
    EXPECT_NO_THROW(result = Controller()->setParamNormalized(0, 0.25));
    (void)result; // whether the value is taken depends on when the listener runs
    Controller()->MakeSlotData(0, 0).listenerRegistry->RemoveListener(0, &listener);
    EXPECT_EQ(Controller()->terminate(), kResultOk);
}

TEST_F(ControllerStartUp, TwentyStartUpAndShutDownCycles)
{
    // One instance goes through all the cycles, each with a new host, so state carried over would
    // show in the next round. Assertions end the test at the first bad cycle, because the later
    // ones would start from a spoilt state.
    for (int cycle = 0; cycle < 20; ++cycle) {
        TestHost host;
        ASSERT_EQ(Controller()->initialize(host.Context()), kResultOk) << cycle;
        ASSERT_EQ(static_cast<size_t>(Controller()->getParameterCount()), HostDescriptorCount());
        ASSERT_EQ(Controller()->terminate(), kResultOk) << cycle;
        ASSERT_EQ(Controller()->getParameterCount(), 0);
        ASSERT_EQ(LiveInstances::Count(), 0u);
    }
}

TEST(WorkingFolder, BesideTheResourcesOrPerUser)
{
    TemporaryFolder folder;
    // Installed: the resource folder's parent takes the working folder.
    const std::string installed = folder.Path() + "/bundle/Contents/Resources";
    std::filesystem::create_directories(installed);
    // The trailing slash must not count as a folder level: taking the text before the last slash
    // as the parent would give "Resources/tmp" instead of "Contents/tmp".
    EXPECT_EQ(Ondrel::WrapperLib::WorkingFolder::Prepare(installed + "/", "Orvex V3"),
              folder.Path() + "/bundle/Contents/tmp");

    // Nothing can be made beside it: the per-user folder of the XDG data home.
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. The pointer itself is later compared with null only.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
    const std::string perUser = Ondrel::WrapperLib::WorkingFolder::Prepare("/nonexistent/place/Resources", "Orvex V3");
    EXPECT_EQ(perUser, folder.Path() + "/data/Ondrel/Orvex V3/tmp");
    EXPECT_TRUE(Ondrel::WrapperLib::WorkingFolder::IsWritableFolder(perUser));
    // A variable that was not set is removed again instead of being set to an empty text, so that
    // later tests in this process find the environment as it was.
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// A home that cannot be written (restored read-only, a read-only mount): the private temporary
// folder stands in, and each start reads the per-user folder's files into it (a link excepted).
TEST(WorkingFolder, AReadOnlyPerUserFolderIsReadAfreshIntoThePrivateOne)
{
    TemporaryFolder folder;
    const char* previousData = std::getenv("XDG_DATA_HOME");
    const char* previousTemporary = std::getenv("TMPDIR");
    const std::string savedData = previousData != nullptr ? previousData : "";
    const std::string savedTemporary = previousTemporary != nullptr ? previousTemporary : "";
    setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
    setenv("TMPDIR", (folder.Path() + "/private").c_str(), 1);
    // The private folder is made inside TMPDIR, so TMPDIR itself has to exist before Prepare is
    // called.
    std::filesystem::create_directories(folder.Path() + "/private");
    const std::string perUser = folder.Path() + "/data/Ondrel/Orvex V3/tmp";
    const std::string preferences = folder.WriteFile("data/Ondrel/Orvex V3/tmp/plugin.pref.xml", "<prefs chosen=\"1\"/>");
    // The target lies outside the per-user folder and is reached only through the link, whose name
    // looks like one of the preference files.
    const std::string outside = folder.WriteFile("outside.xml", "not the user's");
    std::filesystem::create_symlink(outside, perUser + "/mapping.pref.xml");
    // Comes after the file and the link were made, since nothing can be added once the write bits
    // are gone. Reading stays possible, which the copying depends on.
    std::filesystem::permissions(perUser, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                              std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The first round finds no private folder, the second finds the one left by the first with a
    // changed preference file in it.
    for (const char* start : {"first", "second"}) {
        SCOPED_TRACE(start);
        const std::string working = Ondrel::WrapperLib::WorkingFolder::Prepare("/nonexistent/place/Resources", "Orvex V3");
        // The application name goes in with its space turned into a hyphen, followed by the
        // effective user id: for user 1000 the folder is "ondrel-Orvex-V3-1000". Two users who
        // share a TMPDIR thus get different folders.
        const std::string privateFolder = folder.Path() + "/private/ondrel-Orvex-V3-" + std::to_string(::geteuid());
        EXPECT_EQ(working, privateFolder + "/tmp");
        // The preferences, placed as the controller places them, stay inside the private folder.
        Ondrel::WrapperLib::Preferences placed;
        // Preferences takes a resources folder and puts its file into the "tmp" beside it. From
        // ".../tmp" the parent plus "/Resources" is passed, which leads back to
        // ".../tmp/plugin.pref.xml".
        placed.SetPreferencesFolder(PathUtils::GetParentFolder(working) + "/Resources");
        EXPECT_EQ(placed.GetFilePath(), working + "/plugin.pref.xml");
        // In the second round the file held chosen="2" from the round before. Reading 1 here shows
        // that Prepare replaced it with the per-user copy.
        EXPECT_EQ(TemporaryFolder::ReadFile(working + "/plugin.pref.xml"), "<prefs chosen=\"1\"/>");
        // symlink_status looks at the entry itself without following it, so a copied link would be
        // noticed even if its target were missing.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(working + "/mapping.pref.xml")));
        // What the session changes stays in the private folder until the next start.
        std::ofstream(working + "/plugin.pref.xml") << "<prefs chosen=\"2\"/>";
    }
    // The copying goes one way: the per-user file keeps its first contents although the private
    // copy was changed twice.
    EXPECT_EQ(TemporaryFolder::ReadFile(preferences), "<prefs chosen=\"1\"/>");
    // Gives the write permission back so that the temporary folder can remove its contents when it
    // goes out of scope.
    std::filesystem::permissions(perUser, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // Tells an unset variable from an empty one by the pointer, as the saved text is empty in both
    // cases.
    const auto restore = [](const char* name, const char* previous, const std::string& saved) {
        if (previous != nullptr)
            setenv(name, saved.c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", previousData, savedData);
    restore("TMPDIR", previousTemporary, savedTemporary);
}

} // namespace
