/*
 * Checks how an engine library is loaded, how the handler built on its factory starts, reads
 * parameters and ends, and how data dumps are written. Most tests set up a stub engine through a
 * shared control record, run the handler, then compare its state, the calls the stub noted and the
 * log lines. Settings go into the record before the step that reads them, be it Load, Init or a
 * poll. One test uses the real engine and is skipped when that library is not there.
 */
#include "StubEngineFixture.h"

#include "log/CException.h"
#include "Performance/PerformanceManagerImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "BuildTreePath.h"

using namespace Ondrel::WrapperLib;

namespace {

class PlugInHandlerLoading : public StubEngineFixture {};

TEST_F(PlugInHandlerLoading, LoadsTheLibraryAndLogsEachStep)
{
    const std::string path = StubEnginePath("OrvexStubEngine");
    const ProcessorFactoryPair pair = Load();
    ASSERT_NE(pair.processorFactory, nullptr);
    EXPECT_EQ(pair.preProcessorFactory, nullptr);
    EXPECT_STREQ(pair.processorFactory->ProductName(), "Stub Engine");
    EXPECT_EQ(pair.fixedBlockRun, nullptr); // no run entry exported: fixed blocks one at a time
    // A count of exactly one also catches a step that is logged twice.
    for (const std::string& text : {"Loading PlugIn " + path + "...", std::string("Loaded."),
                                    std::string("Factory Create Ptr found."), std::string("Factory loaded"),
                                    std::string(" -- Version : 1.2.3"), std::string(" -- Vendor  : Stub Vendor"),
                                    std::string(" -- Name    : Stub Engine")})
        EXPECT_EQ(mLog.CountContaining(text), 1u) << text;
}

TEST_F(PlugInHandlerLoading, MakesThePreProcessorFactoryFirstWhenExported)
{
    const ProcessorFactoryPair pair = Load("OrvexStubEngineWithPre");
    ASSERT_NE(pair.preProcessorFactory, nullptr);
    ASSERT_NE(pair.processorFactory, nullptr);
    EXPECT_STREQ(pair.preProcessorFactory->ProductName(), "Stub Pre Engine");
    // The recorded order matters here: the pre-processor entry is called before the processor
    // entry.
    EXPECT_EQ(mControl->calls, (std::vector<std::string>{"GetPreProcessorFactory", "GetProcessorFactory"}));
}

TEST_F(PlugInHandlerLoading, MissingFileIsReportedWithoutTryingToLoad)
{
    const ProcessorFactoryPair pair = PlugInHandler::LoadProcessorLibrary(mLibrary, "/nonexistent/libNothing.so");
    EXPECT_EQ(pair.processorFactory, nullptr);
    EXPECT_EQ(pair.preProcessorFactory, nullptr);
    EXPECT_EQ(mLog.CountContaining("Library not found - Path = /nonexistent/libNothing.so"), 1u);
    // The loader's own message must be absent: a missing path is told apart from a file that
    // exists but cannot be loaded.
    EXPECT_EQ(mLog.CountContaining("Library not loaded"), 0u);
    EXPECT_FALSE(mLibrary.IsLoaded());
}

TEST_F(PlugInHandlerLoading, FileThatIsNoLibraryIsReportedWithTheLoaderText)
{
    const std::string path = testing::TempDir() + "host1_not_a_library.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(path) << "not a library";
    const ProcessorFactoryPair pair = PlugInHandler::LoadProcessorLibrary(mLibrary, path);
    EXPECT_EQ(pair.processorFactory, nullptr);
    // The log must carry the same text that the library object still holds after the failure.
    EXPECT_EQ(mLog.CountContaining("Library not loaded - Path = " + path + " Error : " + mLibrary.GetLastError()), 1u);
    EXPECT_FALSE(mLibrary.GetLastError().empty());
    std::filesystem::remove(path);
}

TEST_F(PlugInHandlerLoading, LibraryWithoutFactoryExportYieldsNothing)
{
    const ProcessorFactoryPair pair = Load("OrvexStubEngineNoFactory");
    EXPECT_EQ(pair.processorFactory, nullptr);
    EXPECT_EQ(pair.preProcessorFactory, nullptr);
    EXPECT_EQ(mLog.CountContaining("Factory Create Error : "), 1u);
    EXPECT_TRUE(mControl->calls.empty()); // the pre-processor entry is not called either
    EXPECT_TRUE(mLibrary.IsLoaded());     // the library stays open in the caller's object
}

TEST_F(PlugInHandlerLoading, NullFactoryIsReported)
{
    // Set before Load, because the factories are asked for while the library is being loaded.
    Control("OrvexStubEngineWithPre").nullFactory = true;
    const ProcessorFactoryPair pair = Load("OrvexStubEngineWithPre");
    EXPECT_EQ(pair.processorFactory, nullptr);
    // Both halves of the pair are null, although this library exports a pre-processor entry as
    // well.
    EXPECT_EQ(pair.preProcessorFactory, nullptr);
    EXPECT_EQ(mLog.CountContaining("ERROR : Factory could not be created"), 1u);
}

TEST_F(PlugInHandlerLoading, RealEngineHas298ParametersVersion9AndBlocksOf44)
{
    const std::string path = OrvexTest::BuildTreePath(ORVEX_ENGINE_LIBRARY);
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "engine library not built: " << path;
    const ProcessorFactoryPair pair = PlugInHandler::LoadProcessorLibrary(mLibrary, path);
    ASSERT_NE(pair.processorFactory, nullptr);
    Keep(pair.processorFactory);
    {
        // Asks a separate processor for parameter 0 first. A refusal would make Init fail, so it
        // becomes a skip here; the probe is deleted at the end of this scope, before the handler
        // exists.
        std::unique_ptr<Ondrel::Processor::IProcessor> probe(pair.processorFactory->CreateProcessor());
        ParameterInfo first;
        int32_t id = -1;
        if (!probe->GetParameterInfo(0, &id, first.mName))
            GTEST_SKIP() << "the engine library does not describe its parameters yet";
    }
    {
        PlugInHandler handler(pair.processorFactory->ProductName(), 5, pair.processorFactory, nullptr);
        ASSERT_TRUE(handler.Init(false));
        EXPECT_EQ(handler.GetParameterIds().size(), 298u);
        EXPECT_EQ(handler.GetProcessorInfo().mParameterNumber, 298);
        EXPECT_EQ(handler.GetProcessorInfo().mInterfaceVersion, 9);
        float rate = 48000.0f;
        EXPECT_TRUE(handler.SetUpProcessing(&rate));
        EXPECT_EQ(handler.GetRebufferizer().GetBlockSize(), 44u);
        EXPECT_EQ(mLog.CountContaining("Changed rebufferized buffer size to 44 samples"), 1u);
        EXPECT_EQ(mLog.CountContaining("SetUpProcessing to audio engine, samplerate=48000"), 1u);
        StubHostBlock host(512);
        EXPECT_TRUE(handler.Process(host.data));
        // 512 frames hold 11 whole blocks of 44, which is 484 frames; the remaining 28 do not fill
        // a twelfth.
        EXPECT_EQ(handler.GetRebufferizer().GetBlocksProcessedInLastCall(), 11u);
    }
}

// The Info copy by interface version: which fields a version carries.
struct InfoCase {
    // The version the stub claims to have.
    int32_t reported;
    // Passed on to MakeHandler; with it even version 9 ends up with the bare set of fields.
    bool plainInfoOnly;
    // The version the handler keeps: 0 where it does not take the reported one, as for 1, 10 and
    // 12.
    int32_t storedVersion;
    // Compared with mLatency in the handler's copy.
    int32_t blockSize;
    // Compared with mHostOption.
    int32_t auxInputs;
    // Compared with mHostFlag.
    uint8_t sendsMidi;
    int32_t midiSlots;
    float maxSampleRate;
};

class PlugInHandlerInfoCopy : public StubEngineFixture, public testing::WithParamInterface<InfoCase> {};

TEST_P(PlugInHandlerInfoCopy, CopiesThePartTheVersionCarries)
{
    const InfoCase& expected = GetParam();
    // The stub offers the same MIDI settings in all cases, so a zero in the copy comes from the
    // version and not from the engine's data.
    StubProcessorSettings& settings = Control().processor;
    settings.interfaceVersion = expected.reported;
    settings.sendsMidiOutput = 1;
    settings.midiOutputSlots = 3;
    PlugInHandler& handler = MakeHandler(true, expected.plainInfoOnly);
    const auto& info = handler.GetProcessorInfo();
    EXPECT_EQ(info.mParameterNumber, 4);
    EXPECT_EQ(info.mOutputCount, 2);
    EXPECT_EQ(info.mInterfaceVersion, expected.storedVersion);
    EXPECT_EQ(info.mLatency, expected.blockSize);
    EXPECT_EQ(info.mHostOption, expected.auxInputs);
    EXPECT_EQ(info.mHostFlag, expected.sendsMidi);
    EXPECT_EQ(info.mMidiOutputSlots, expected.midiSlots);
    EXPECT_EQ(info.mMinSampleRate, 44100.0f);
    EXPECT_EQ(info.mMaxSampleRate, expected.maxSampleRate);
}

// The copy grows with the version: block size from 2, auxiliary inputs from 4, the MIDI flag from
// 5, its slots from 6 and the engine's own maximum sample rate at 9. Before that the maximum stays
// at 384000. Versions 0, 1, 10 and 12 get none of these fields.
INSTANTIATE_TEST_SUITE_P(
    Versions, PlugInHandlerInfoCopy,
    testing::Values(InfoCase{0, false, 0, 0, 0, 0, 0, 384000.0f}, InfoCase{1, false, 0, 0, 0, 0, 0, 384000.0f},
                    InfoCase{2, false, 2, 44, 0, 0, 0, 384000.0f}, InfoCase{3, false, 3, 44, 0, 0, 0, 384000.0f},
                    InfoCase{4, false, 4, 44, 2, 0, 0, 384000.0f}, InfoCase{5, false, 5, 44, 2, 1, 0, 384000.0f},
                    InfoCase{6, false, 6, 44, 2, 1, 3, 384000.0f}, InfoCase{8, false, 8, 44, 2, 1, 3, 384000.0f},
                    InfoCase{9, false, 9, 44, 2, 1, 3, 96000.0f}, InfoCase{10, false, 0, 0, 0, 0, 0, 384000.0f},
                    InfoCase{12, false, 0, 0, 0, 0, 0, 384000.0f}, InfoCase{9, true, 0, 0, 0, 0, 0, 384000.0f}));

class PlugInHandlerLifecycle : public StubEngineFixture {};

TEST_F(PlugInHandlerLifecycle, InitReadsTheParameterTable)
{
    // The fourth parameter has index 3 but id 7, which shows that both tables work with ids: one
    // maps the name to 7, the other is keyed by 7.
    Control().processor.parameterIds = {0, 1, 2, 7};
    PlugInHandler& handler = MakeHandler();
    EXPECT_TRUE(handler.IsInitialised());
    EXPECT_EQ(handler.GetParameterIds().at("Volume"), 7u);
    EXPECT_EQ(handler.GetParameterInfoMap(0).size(), 4u);
    EXPECT_STREQ(handler.GetParameterInfoMap(0).at(7).mName, "Volume");
    EXPECT_EQ(handler.GetParameterInfoMap(0).at(7).mMax, 1.0f);
    EXPECT_TRUE(HasCall("Initialize"));
}

TEST_F(PlugInHandlerLifecycle, InitFailures)
{
    {
        // Without a factory there is no processor, and Init has to report that instead of using
        // one.
        PlugInHandler noProcessor("none", 5, nullptr, nullptr);
        EXPECT_FALSE(noProcessor.Init(false));
        EXPECT_EQ(mLog.CountContaining("Processor has not been initialized"), 1u);
    }
    Control().processor.initializeResult = false;
    // The false argument leaves Init to the test, so its result can be checked.
    EXPECT_FALSE(MakeHandler(false).Init(false));
    EXPECT_EQ(mLog.CountContaining("Processor init failed"), 1u);

    // Put back to true so that the next failure can come only from the parameter table.
    Control().processor.initializeResult = true;
    Control().processor.refuseParameterInfoAt = 2;
    PlugInHandler& refused = MakeHandler(false);
    EXPECT_FALSE(refused.Init(false));
    EXPECT_FALSE(refused.IsInitialised());
    EXPECT_EQ(mLog.CountContaining("ERROR : Processor Parameters info can not be accessed for idx 2"), 1u);
    // Indices 0 and 1 were read before index 2 was refused; they stay in the table although Init
    // failed.
    EXPECT_EQ(refused.GetParameterIds().size(), 2u); // the entries read so far
}

TEST_F(PlugInHandlerLifecycle, DuplicateNamesAreAllLoggedThenThrown)
{
    // Two names collide, at indices 2 and 3. Both must be in the log, so the exception may come
    // only after the whole table has been read.
    Control().processor.parameterNames = {"A", "B", "A", "B"};
    PlugInHandler& handler = MakeHandler(false);
    try {
        handler.Init(false);
        FAIL() << "no exception";
    } catch (const Ondrel::CException& error) {
        // Only the start of the message is compared: rfind with position 0 gives 0 when the text
        // begins with the prefix.
        EXPECT_EQ(std::string(error.what()).rfind(
                      "[PluginHandler] Duplicate param name found in processor during initialisation(Init:", 0),
                  0u)
            << error.what();
    }
    EXPECT_FALSE(handler.IsInitialised());
    EXPECT_EQ(mLog.CountContaining("Duplicate param name: A, idx: 2, paramId:2"), 1u);
    EXPECT_EQ(mLog.CountContaining("Duplicate param name: B, idx: 3, paramId:3"), 1u);
    // The later entry has replaced the earlier one: A first stood for id 0.
    EXPECT_EQ(handler.GetParameterIds().at("A"), 2u);
}

TEST_F(PlugInHandlerLifecycle, DuplicateIdKeepsTheLaterRecord)
{
    // Indices 1 and 2 share id 1. Unlike a repeated name this does not stop Init: the record of
    // index 2 replaces the earlier one and a log line tells of it.
    Control().processor.parameterIds = {0, 1, 1, 3};
    PlugInHandler& handler = MakeHandler();
    EXPECT_TRUE(handler.IsInitialised());
    EXPECT_STREQ(handler.GetParameterInfoMap(0).at(1).mName, "Mode");
    EXPECT_EQ(mLog.CountContaining("Duplicate param id: 1 for param: Mode, idx: 2"), 1u);
}

TEST_F(PlugInHandlerLifecycle, ZeroParametersIsLoggedButAccepted)
{
    // The stub takes its parameter count from the names, so an empty list means zero parameters.
    Control().processor.parameterNames.clear();
    PlugInHandler& handler = MakeHandler();
    EXPECT_TRUE(handler.IsInitialised());
    EXPECT_EQ(mLog.CountContaining("Condition failed  => inProcessor.GetInfo().mParameterNumber != 0\nin file : "
                                   "PlugInHandler:"),
              1u);
    EXPECT_EQ(mLog.CountContaining("ERROR : inProcessor.GetInfo().mParameterNumber empty !"), 1u);
}

TEST_F(PlugInHandlerLifecycle, TerminateNeedsInitAndKeepsStateWhenRefused)
{
    PlugInHandler& handler = MakeHandler(false);
    // Before Init the call is turned down by the handler itself and does not reach the processor.
    EXPECT_FALSE(handler.Terminate());
    EXPECT_EQ(mLog.CountContaining("ERROR : Handler is not initialized, always call initialize first"), 1u);

    ASSERT_TRUE(handler.Init(false));
    mControl->processor.terminateResult = false;
    EXPECT_FALSE(handler.Terminate());
    // A refusal by the processor leaves the handler initialised with its parameter table, so
    // Terminate can be tried again.
    EXPECT_TRUE(handler.IsInitialised());
    EXPECT_EQ(handler.GetParameterIds().size(), 4u);
    mControl->processor.terminateResult = true;
    EXPECT_TRUE(handler.Terminate());
    // The refused call and the accepted one; the attempt before Init is not among them.
    EXPECT_EQ(CountCallsStartingWith("Terminate"), 2u);
    EXPECT_FALSE(handler.IsInitialised());
    EXPECT_TRUE(handler.GetParameterIds().empty());
    EXPECT_TRUE(handler.Init(false)); // may start over
}

TEST_F(PlugInHandlerLifecycle, DestructionTerminatesThenDeletesTheProcessor)
{
    MakeHandler();
    // Destroys the handler while the control record lives on, so the calls made on the way out can
    // be read.
    mHandlers.clear();
    const auto& calls = mControl->calls;
    // Guards the index arithmetic below, which would wrap round with fewer than two calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "Terminate");
    EXPECT_EQ(calls.back(), "Destroy");
    EXPECT_EQ(mLog.CountContaining("Dtor (call terminate) for plugins Stub Engine..."), 1u);
}

TEST_F(PlugInHandlerLifecycle, ProcessorLogsGoToExternalByType)
{
    PlugInHandler& handler = MakeHandler();
    // The second argument is the message type: 1 is logged as a warning, 2 as an error and 0 as a
    // notice.
    handler.Log("careful", 1);
    handler.Log("broken", 2);
    handler.Log("hello", 0);
    const auto lineWith = [&](const std::string& text) {
        for (const std::string& line : mLog.Lines())
            if (line.find(text) != std::string::npos)
                return line;
        // A text that was never logged gives an empty line, which then fails the check for the
        // channel name.
        return std::string();
    };
    for (const auto& [text, level] : {std::pair{"careful", CLog::kWarning}, std::pair{"broken", CLog::kError},
                                      std::pair{"hello", CLog::kNotice}}) {
        const std::string line = lineWith(text);
        EXPECT_NE(line.find("external"), std::string::npos) << line;
        EXPECT_NE(line.find(CLog::LevelName(level)), std::string::npos) << line;
    }
}

TEST_F(PlugInHandlerLifecycle, AsyncLoadIsPolledFromVersion7On)
{
    Control().processor.interfaceVersion = 6;
    PlugInHandler& version6 = MakeHandler();
    EXPECT_FALSE(version6.UpdateAsyncLoadState());
    // The false result alone could also come from an engine that is not loading; the missing call
    // shows that version 6 is not asked.
    EXPECT_FALSE(HasCall("IsLoading"));

    // Declared before the handler that holds its address, so it is destroyed after it.
    Ondrel::JuceOndrelLib::Performance::PerformanceManagerImpl recorder;
    mControl->processor.interfaceVersion = 7;
    // A second handler on the same factory, this time with a recorder for its measurements.
    PlugInHandler version7("Stub Engine", 5, mFactories.back().get(), &recorder);
    ASSERT_TRUE(version7.Init(false));
    mControl->processor.loading = true;
    EXPECT_TRUE(version7.UpdateAsyncLoadState());
    // The change from loading to loaded ends the measurement; it yields one log line and one
    // recorded value.
    mControl->processor.loading = false;
    EXPECT_FALSE(version7.UpdateAsyncLoadState());
    EXPECT_EQ(mLog.CountContaining("Stub Engine: async load duration: 0 ms."), 1u);
    const auto measurements = recorder.Measurements();
    ASSERT_EQ(measurements.size(), 1u);
    EXPECT_EQ(measurements[0].name, "Stub Engine: async load duration");
    EXPECT_EQ(measurements[0].unit, "ms");
    EXPECT_EQ(measurements[0].value, 0.0f);
}

// Works without the stub engine. The folder name carries the process id, so test processes running
// side by side do not see each other's dumps.
class DataDumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::path(testing::TempDir()) / ("host1_dumps_" + std::to_string(::getpid()));
        // An earlier process with the same id may have left files, which Contents would count.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::vector<std::string> Contents() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder)) {
            std::ifstream file(entry.path());
            texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // Directory iteration has no fixed order, so the texts are sorted before they are
        // compared.
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    std::filesystem::path mFolder;
};

TEST_F(DataDumpTest, WritesTheTextBeforeTheFirstZeroByte)
{
    // Dumping needs neither a factory nor Init.
    PlugInHandler handler("dump", 5, nullptr, nullptr);
    handler.SetDumpFolder(mFolder.string());
    // Seven bytes are passed, but only the three before the zero reach the file.
    const char withZero[] = {'a', 'b', 'c', '\0', 'x', 'y', 'z'};
    handler.DumpData(withZero, sizeof(withZero));
    EXPECT_EQ(Contents(), (std::vector<std::string>{"abc"}));
}

TEST_F(DataDumpTest, DumpsInTheSameSecondNeverOverwriteEachOther)
{
    const DataDumpWriter writer(mFolder.string());
    const auto first = writer.Write("first", 5);
    const auto second = writer.Write("second dump", 11);
    // Write may return nothing, so both results are checked before they are dereferenced.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(std::filesystem::path(*first).parent_path(), mFolder);
    EXPECT_EQ(std::filesystem::path(*first).extension(), ".dumplog");
    EXPECT_EQ(Contents(), (std::vector<std::string>{"first", "second dump"}));
}

TEST_F(DataDumpTest, UnwritableFolderIsLogged)
{
    ParamsLogRecorder log({"external"});
    // SetUp makes only the parent folder; this one does not exist, so the file cannot be opened.
    // Write answers with an empty result and a log line, not an exception.
    const DataDumpWriter writer((mFolder / "missing").string());
    EXPECT_FALSE(writer.Write("x", 1));
    EXPECT_EQ(log.CountContaining("File failed to open"), 1u);
}

} // namespace
