// Loads the built module as a host does (dlopen, ModuleEntry, GetPluginFactory)
// and checks what it announces.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "ParameterTableRows.h"
#include "VST3/SdkAdditions/IPluginCompatibility.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"
#include "ShellWord.h"

using namespace Steinberg;

namespace {

class LoadedModule : public ::testing::Test {
protected:
    using EntryFunction = bool (*)(void*);
    using ExitFunction = bool (*)();

    void SetUp() override
    {
        mHandle = dlopen(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(mHandle, nullptr) << dlerror();
        auto entry = reinterpret_cast<EntryFunction>(dlsym(mHandle, "ModuleEntry"));
        mExit = reinterpret_cast<ExitFunction>(dlsym(mHandle, "ModuleExit"));
        mGetFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(mExit, nullptr);
        ASSERT_NE(mGetFactory, nullptr);
        ASSERT_TRUE(entry(mHandle));
    }
    void TearDown() override
    {
        if (mExit != nullptr) {
            EXPECT_TRUE(mExit());
        }
        if (mHandle != nullptr)
            dlclose(mHandle);
    }

    void* mHandle = nullptr;
    ExitFunction mExit = nullptr;
    GetFactoryProc mGetFactory = nullptr;
};

std::string Utf16ToAscii(const char16* text)
{
    std::string ascii;
    for (; *text != 0; ++text)
        ascii += static_cast<char>(*text);
    return ascii;
}

TEST(ModuleExports, OnlyTheThreeEntryPoints)
{
    const std::string command =
        "nm -D --defined-only " + OrvexTest::ShellWord(OrvexTest::BuildTreePath(ORVEX_MODULE_PATH));
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        char address[64], type[8], name[900];
        if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3)
            names.insert(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

TEST_F(LoadedModule, FactoryAnnouncesTheInstrumentAndTheCompatibilityClass)
{
    IPluginFactory* factory = mGetFactory();
    IPluginFactory* again = mGetFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, again);
    again->release();

    PFactoryInfo factoryInfo;
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Ondrel");
    ASSERT_EQ(factory->countClasses(), 2);

    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.cid), 16), "QvrlAVISORV3Proc");
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Orvex V3");
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    ASSERT_EQ(factory->getClassInfo(1, &info), kResultOk);
    EXPECT_STREQ(info.category, "Plugin Compatibility Class");
    EXPECT_EQ(std::memcmp(info.cid, IPluginCompatibility_iid, 16), 0);

    {
    FUnknownPtr<IPluginFactory3> three(factory);
    ASSERT_TRUE(three);
    PClassInfo2 info2;
    ASSERT_EQ(three->getClassInfo2(0, &info2), kResultOk);
    EXPECT_STREQ(info2.subCategories, "Instrument|Synth");
    EXPECT_EQ(info2.classFlags, 0u);
    EXPECT_STREQ(info2.sdkVersion, "VST 3.7.5");
    PClassInfoW infoW;
    ASSERT_EQ(three->getClassInfoUnicode(0, &infoW), kResultOk);
    EXPECT_STREQ(infoW.subCategories, "Instrument|Synth");
    EXPECT_EQ(infoW.classFlags, 0u);
    EXPECT_EQ(Utf16ToAscii(infoW.sdkVersion), "VST 3.7.5");
    EXPECT_EQ(Utf16ToAscii(infoW.name), "Orvex V3");
    }
    EXPECT_EQ(factory->release(), 0u);
}

TEST_F(LoadedModule, CompatibilityRecordIsTheFixedText)
{
    IPluginFactory* factory = mGetFactory();
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(reinterpret_cast<FIDString>(IPluginCompatibility_iid),
                                      reinterpret_cast<FIDString>(IPluginCompatibility_iid), &object),
              kResultOk);
    auto* compatibility = static_cast<IPluginCompatibility*>(object);
    auto* stream = new MemoryStream();
    ASSERT_EQ(compatibility->getCompatibilityJSON(stream), kResultOk);
    EXPECT_EQ(std::string(stream->getData(), static_cast<size_t>(stream->getSize())),
              "[{\"New\": \"5176726C415649534F52563350726F63\",\"Old\": [\"5653544F5256336F7276657820763300\"],},]");
    EXPECT_EQ(stream->getSize(), 91);
    stream->release();
    EXPECT_EQ(compatibility->release(), 0u);
    factory->release();
}

TEST_F(LoadedModule, InstanceIsASingleComponentEffectWithoutConnectionPoint)
{
    IPluginFactory* factory = mGetFactory();
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*>(object);
    for (const FUID* iid : {&Vst::IAudioProcessor::iid, &Vst::IEditController::iid, &Vst::IEditController2::iid,
                            &Vst::IUnitInfo::iid, &Vst::IMidiMapping::iid, &Vst::IProcessContextRequirements::iid}) {
        void* answer = nullptr;
        EXPECT_EQ(component->queryInterface(*iid, &answer), kResultOk);
        if (answer != nullptr)
            static_cast<FUnknown*>(answer)->release();
    }
    void* connection = nullptr;
    EXPECT_EQ(component->queryInterface(Vst::IConnectionPoint::iid, &connection), kNoInterface);
    EXPECT_EQ(component->release(), 0u);
    factory->release();
}

size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// The thread count once it has settled on the expected one (bounded): a joined
// thread can stay listed by the kernel for a moment after join returns, and a
// loaded machine stretches that moment.
size_t ThreadCountOnceAt(size_t expected)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    size_t count = ThreadCount();
    while (count != expected && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        count = ThreadCount();
    }
    return count;
}

// The message thread and the performance recorders' thread.
TEST_F(LoadedModule, MessageThreadLivesFromTheFirstInstanceToTheLastOrToModuleExit)
{
    constexpr size_t kPluginThreads = 2;
    const size_t before = ThreadCount();
    IPluginFactory* factory = mGetFactory();
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &first), kResultOk);
    EXPECT_EQ(ThreadCountOnceAt(before + kPluginThreads), before + kPluginThreads);
    ASSERT_EQ(factory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &second), kResultOk);
    EXPECT_EQ(ThreadCountOnceAt(before + kPluginThreads), before + kPluginThreads);
    static_cast<FUnknown*>(first)->release();
    EXPECT_EQ(ThreadCountOnceAt(before + kPluginThreads), before + kPluginThreads);
    static_cast<FUnknown*>(second)->release();
    EXPECT_EQ(ThreadCountOnceAt(before), before);

    // A host that unloads the module with an instance still alive: the thread
    // is joined before ModuleExit returns.
    ASSERT_EQ(factory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &first), kResultOk);
    EXPECT_EQ(ThreadCountOnceAt(before + kPluginThreads), before + kPluginThreads);
    EXPECT_TRUE(mExit());
    mExit = nullptr;
    EXPECT_EQ(ThreadCountOnceAt(before), before);
    static_cast<FUnknown*>(first)->release();
    factory->release();
}

} // namespace

// An initialised instance of the instrument class, terminated and released at the end.
struct StartedInstance {
    StartedInstance(IPluginFactory* factory, FUnknown* context)
    {
        void* object = nullptr;
        if (factory->createInstance("QvrlAVISORV3Proc", Vst::IComponent::iid, &object) != kResultOk)
            return;
        component = static_cast<Vst::IComponent*>(object);
        result = component->initialize(context);
        component->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller));
        component->queryInterface(Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units));
    }
    ~StartedInstance()
    {
        if (units != nullptr)
            units->release();
        if (controller != nullptr)
            controller->release();
        if (component != nullptr)
            component->release();
    }
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IUnitInfo* units = nullptr;
    tresult result = kResultFalse;
};

TEST_F(LoadedModule, InitializeAndTerminateThroughTheModule)
{
    IPluginFactory* factory = mGetFactory();
    NamedHostApplication host(u"Module Probe");
    int32 parameterCount = 0;
    for (int cycle = 0; cycle < 20; ++cycle) {
        StartedInstance instance(factory, &host);
        ASSERT_NE(instance.controller, nullptr);
        ASSERT_EQ(instance.result, kResultOk) << cycle;
        if (cycle == 0)
            parameterCount = instance.controller->getParameterCount();
        ASSERT_GT(parameterCount, 0);
        ASSERT_EQ(instance.controller->getParameterCount(), parameterCount);
        Vst::ParameterInfo info{};
        ASSERT_EQ(instance.controller->getParameterInfo(parameterCount - 1, info), kResultOk);
        EXPECT_EQ(info.id, static_cast<Vst::ParamID>(parameterCount - 1));
        ASSERT_NE(instance.units, nullptr);
        EXPECT_GE(instance.units->getUnitCount(), 17);
        EXPECT_EQ(instance.units->getProgramListCount(), 16);
        ASSERT_EQ(instance.component->terminate(), kResultOk);
        EXPECT_EQ(instance.controller->getParameterCount(), 0);
        EXPECT_EQ(instance.component->getBusCount(Vst::kAudio, Vst::kOutput), 0);
        EXPECT_EQ(instance.component->getBusCount(Vst::kEvent, Vst::kInput), 0);
    }

    // Two instances alive at once, terminated in their order of creation.
    StartedInstance first(factory, &host);
    StartedInstance second(factory, &host);
    ASSERT_EQ(first.result, kResultOk);
    ASSERT_EQ(second.result, kResultOk);
    EXPECT_EQ(second.controller->getParameterCount(), parameterCount);
    EXPECT_EQ(first.component->terminate(), kResultOk);
    EXPECT_EQ(second.controller->getParameterCount(), parameterCount);
    EXPECT_EQ(second.component->terminate(), kResultOk);
    factory->release();
}

// A host lists the parameters by the names the panel shows, never by their keys; every parameter's
// host id is its place in the list: the table's vst rows first, the plug-in's reserved parameters and
// helpers, then the table's vst-added rows.
TEST_F(LoadedModule, HostParametersAreTitledWithTheirDisplayNames)
{
    std::vector<std::string> names;
    std::vector<std::string> added;
    for (const ParameterTableRow& row : HostVisibleTableRows())
        (row.added ? added : names).push_back(row.displayName);
    ASSERT_GT(names.size(), 100u);
    IPluginFactory* factory = mGetFactory();
    NamedHostApplication host(u"Module Probe");
    {
        StartedInstance instance(factory, &host);
        ASSERT_EQ(instance.result, kResultOk);
        const int32 count = instance.controller->getParameterCount();
        ASSERT_GE(count, static_cast<int32>(names.size() + added.size()));
        const auto firstAdded = static_cast<size_t>(count) - added.size();
        for (int32 index = 0; index < count; ++index) {
            Vst::ParameterInfo info{};
            ASSERT_EQ(instance.controller->getParameterInfo(index, info), kResultOk);
            EXPECT_EQ(info.id, static_cast<Vst::ParamID>(index));
            const std::string title = Utf16ToAscii(info.title);
            const auto place = static_cast<size_t>(index);
            const std::string* name = place < names.size() ? &names[place]
                                      : place >= firstAdded ? &added[place - firstAdded]
                                                            : nullptr;
            if (name != nullptr) {
                EXPECT_EQ(title, *name) << "id " << info.id;
                EXPECT_EQ(Utf16ToAscii(info.shortTitle), *name) << "id " << info.id;
            } else {
                EXPECT_FALSE(title.empty()) << "id " << info.id; // the plug-in's reserved parameters
            }
        }
        EXPECT_EQ(instance.component->terminate(), kResultOk);
    }
    factory->release();
}

// Everything a host reads of one parameter, as one line: its info, its texts and plain values at
// the ends, the middle and the default, the value read back from the middle's text, its current value.
// A fresh instance's default is its current value.
// The advertised default is left out: a fresh instance advertises what it plays (the start-up preset).
std::string DescribeInfo(const Vst::ParameterInfo& info)
{
    return std::to_string(info.id) + "|" + Utf16ToAscii(info.title) + "|" + Utf16ToAscii(info.shortTitle) + "|" +
           Utf16ToAscii(info.units) + "|" + std::to_string(info.stepCount) + "|" + std::to_string(info.unitId) + "|" +
           std::to_string(info.flags);
}

std::string DescribeParameter(Vst::IEditController& controller, int32 index)
{
    Vst::ParameterInfo info{};
    if (controller.getParameterInfo(index, info) != kResultOk)
        return "no info at " + std::to_string(index);
    std::string line = DescribeInfo(info);
    for (const double value : {0.0, 0.5, 1.0, info.defaultNormalizedValue}) {
        Vst::String128 text{};
        const tresult told = controller.getParamStringByValue(info.id, value, text);
        line += "|" + std::to_string(told) + ":" + Utf16ToAscii(text) + ":" +
                std::to_string(controller.normalizedParamToPlain(info.id, value));
        if (value == 0.5 && told == kResultOk) {
            Vst::ParamValue read = -1.0;
            line += ":" + std::to_string(controller.getParamValueByString(info.id, text, read)) + ":" +
                    std::to_string(read);
        }
    }
    return line + "|" + std::to_string(controller.getParamNormalized(info.id)) + "|" +
           std::to_string(controller.plainParamToNormalized(info.id, 0.25));
}

// The unit tree and the program lists with every program's name.
std::vector<std::string> DescribeUnits(Vst::IUnitInfo& units)
{
    std::vector<std::string> lines;
    for (int32 index = 0; index < units.getUnitCount(); ++index) {
        Vst::UnitInfo info{};
        units.getUnitInfo(index, info);
        lines.push_back("unit " + std::to_string(info.id) + "|" + std::to_string(info.parentUnitId) + "|" +
                        Utf16ToAscii(info.name) + "|" + std::to_string(info.programListId));
    }
    for (int32 index = 0; index < units.getProgramListCount(); ++index) {
        Vst::ProgramListInfo info{};
        units.getProgramListInfo(index, info);
        std::string line = "list " + std::to_string(info.id) + "|" + Utf16ToAscii(info.name) + "|" +
                           std::to_string(info.programCount);
        for (int32 program = 0; program <= info.programCount; ++program) {
            Vst::String128 name{};
            line += "|" + std::to_string(units.getProgramName(info.id, program, name)) + ":" + Utf16ToAscii(name);
        }
        lines.push_back(line);
    }
    return lines;
}

uint64_t Fingerprint(const std::vector<std::string>& lines)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (const std::string& line : lines)
        for (const char c : line + "\n")
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// A host sees the same parameters, units and program lists in every instance of a process, and the
// same as this build's first release of them: however the instances share their tables, nothing a
// host reads of a parameter changes. A deliberate change of the parameters updates the two figures.
// Hosts name parameters by id in their saved automation and sessions: the first release's parameters
// keep their ids and what a host learns of each (its info), whatever was added after them.
TEST_F(LoadedModule, EveryInstanceShowsTheHostTheSameParametersUnitsAndPrograms)
{
    constexpr int32 kHostParameters = 2364;
    constexpr uint64_t kParametersFingerprint = 11036017881602370964ull;
    constexpr uint64_t kUnitsFingerprint = 4169176965221755156ull;
    constexpr int32 kFirstReleaseParameters = 2360;
    constexpr uint64_t kFirstReleaseInfoFingerprint = 9275803388069793164ull;
    IPluginFactory* factory = mGetFactory();
    NamedHostApplication host(u"Module Probe");
    StartedInstance first(factory, &host);
    StartedInstance second(factory, &host);
    ASSERT_EQ(first.result, kResultOk);
    ASSERT_EQ(second.result, kResultOk);
    ASSERT_NE(first.units, nullptr);
    ASSERT_NE(second.units, nullptr);
    ASSERT_EQ(first.controller->getParameterCount(), kHostParameters);
    ASSERT_EQ(second.controller->getParameterCount(), kHostParameters);
    std::vector<std::string> parameters;
    for (int32 index = 0; index < kHostParameters; ++index) {
        parameters.push_back(DescribeParameter(*first.controller, index));
        ASSERT_EQ(DescribeParameter(*second.controller, index), parameters.back()) << "index " << index;
    }
    const std::vector<std::string> units = DescribeUnits(*first.units);
    EXPECT_EQ(DescribeUnits(*second.units), units);
    EXPECT_EQ(Fingerprint(parameters), kParametersFingerprint);
    EXPECT_EQ(Fingerprint(units), kUnitsFingerprint);
    std::vector<std::string> firstRelease;
    for (int32 index = 0; index < kFirstReleaseParameters; ++index) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(first.controller->getParameterInfo(index, info), kResultOk);
        firstRelease.push_back(DescribeInfo(info));
    }
    EXPECT_EQ(Fingerprint(firstRelease), kFirstReleaseInfoFingerprint);
    // A host that fills its copy from the advertised defaults holds what a fresh instance plays.
    for (int32 index = 0; index < kHostParameters; ++index) {
        Vst::ParameterInfo advertised{};
        ASSERT_EQ(first.controller->getParameterInfo(index, advertised), kResultOk);
        EXPECT_EQ(advertised.defaultNormalizedValue, first.controller->getParamNormalized(advertised.id))
            << Utf16ToAscii(advertised.title);
    }
    // A value is each instance's own: the last MIDI CC helper moved in one instance only.
    Vst::ParameterInfo info{};
    ASSERT_EQ(first.controller->getParameterInfo(kFirstReleaseParameters - 1, info), kResultOk);
    EXPECT_EQ(first.controller->setParamNormalized(info.id, 0.5), kResultOk);
    EXPECT_EQ(first.controller->getParamNormalized(info.id), 0.5);
    EXPECT_EQ(second.controller->getParamNormalized(info.id), 0.0);
    EXPECT_EQ(first.controller->getParameterInfo(kHostParameters, info), kResultFalse);
    EXPECT_EQ(first.controller->getParameterInfo(-1, info), kResultFalse);
    EXPECT_EQ(first.component->terminate(), kResultOk);
    EXPECT_EQ(second.component->terminate(), kResultOk);
    factory->release();
}

// Hosts take a parameter's plain values at 0 and 1 as its lower and upper bound (Ardour refuses any
// value outside): every automatable parameter runs upwards, and a continuous one's plain value comes
// back as the normalised value it came from. The pulse widths, whose shown values fall, keep their
// texts, the values read from them and their defaults.
TEST_F(LoadedModule, EveryAutomatableParameterRunsUpwardsForHosts)
{
    IPluginFactory* factory = mGetFactory();
    NamedHostApplication host(u"Module Probe");
    StartedInstance instance(factory, &host);
    ASSERT_EQ(instance.result, kResultOk);
    Vst::IEditController& controller = *instance.controller;
    const auto text = [&controller](Vst::ParamID id, double value) {
        Vst::String128 shown{};
        controller.getParamStringByValue(id, value, shown);
        return Utf16ToAscii(shown);
    };
    int automatable = 0;
    std::map<std::string, Vst::ParameterInfo> byTitle;
    for (int32 index = 0; index < controller.getParameterCount(); ++index) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), kResultOk);
        byTitle[Utf16ToAscii(info.title)] = info;
        if ((info.flags & Vst::ParameterInfo::kCanAutomate) == 0)
            continue;
        ++automatable;
        const std::string title = Utf16ToAscii(info.title);
        EXPECT_LT(controller.normalizedParamToPlain(info.id, 0.0), controller.normalizedParamToPlain(info.id, 1.0))
            << title;
        if (info.stepCount != 0)
            continue;
        for (const double value : {0.0, 0.2, 0.5, 0.8, 1.0})
            EXPECT_NEAR(controller.plainParamToNormalized(info.id, controller.normalizedParamToPlain(info.id, value)),
                        value, 1e-4)
                << title << " at " << value;
    }
    EXPECT_GT(automatable, 100);
    // Title, then the texts at 0, 0.5 and 1 (the curve falls from 0.95 to 0.02).
    for (const char* title : {"Osc 1 Pulse Width", "Osc 2 Pulse Width", "Osc 3 Pulse Width"}) {
        SCOPED_TRACE(title);
        ASSERT_EQ(byTitle.count(title), 1u);
        const Vst::ParameterInfo& info = byTitle[title];
        EXPECT_EQ(text(info.id, 0.0), "0.950");
        EXPECT_EQ(text(info.id, 0.5), "0.500");
        EXPECT_EQ(text(info.id, 1.0), "0.020");
        EXPECT_EQ(info.defaultNormalizedValue, 0.5);
        Vst::String128 typed{};
        for (size_t i = 0; i < 5; ++i)
            typed[i] = static_cast<Vst::TChar>("0.300"[i]);
        Vst::ParamValue read = -1.0;
        ASSERT_EQ(controller.getParamValueByString(info.id, typed, read), kResultOk);
        EXPECT_EQ(text(info.id, read), "0.300");
        EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(info.id, read), read);
    }
    EXPECT_EQ(instance.component->terminate(), kResultOk);
    factory->release();
}

// A host's component handler that counts the latency-changed restarts, and the calls that came on a
// thread other than the one that made it (the host's: the plug-in calls its host there only).
class LatencyRestarts : public Vst::IComponentHandler {
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        if (std::this_thread::get_id() != hostThread)
            ++offHostThread;
        if ((flags & Vst::kLatencyChanged) != 0)
            ++count;
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IComponentHandler)
        QUERY_INTERFACE(iid, obj, Vst::IComponentHandler::iid, Vst::IComponentHandler)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::atomic<int> count{0};
    std::atomic<int> offHostThread{0};
    const std::thread::id hostThread = std::this_thread::get_id();
};

// The latency is known from initialize on, the same at every rate and block size, active or not: a
// host that read it is told nothing it knows, through all of that. A rate the engine does not run at
// is announced (its restart comes on the host's thread as a set of the host's ends), and it is the
// only announcement.
TEST_F(LoadedModule, TheLatencyIsKnownFromInitializeAndTheSameAtEveryRateAndBlock)
{
    IPluginFactory* factory = mGetFactory();
    NamedHostApplication host(u"Module Probe");
    {
        StartedInstance instance(factory, &host);
        ASSERT_EQ(instance.result, kResultOk);
        FUnknownPtr<Vst::IAudioProcessor> processor(instance.component);
        ASSERT_TRUE(processor);
        const uint32 latency = processor->getLatencySamples();
        EXPECT_GT(latency, 0u);
        LatencyRestarts handler;
        ASSERT_EQ(instance.controller->setComponentHandler(&handler), kResultOk);
        for (const double rate : {44100.0, 48000.0, 96000.0})
            for (const int32 block : {32, 512, 4096}) {
                SCOPED_TRACE(std::to_string(rate) + " Hz, block " + std::to_string(block));
                Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, block, rate};
                ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
                EXPECT_EQ(processor->getLatencySamples(), latency);
                ASSERT_EQ(instance.component->setActive(true), kResultOk);
                EXPECT_EQ(processor->getLatencySamples(), latency);
                ASSERT_EQ(instance.component->setActive(false), kResultOk);
            }
        Vst::ProcessSetup unsupported{Vst::kRealtime, Vst::kSample32, 512, 22050.0};
        ASSERT_EQ(processor->setupProcessing(unsupported), kResultOk);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (handler.count.load() == 0 && std::chrono::steady_clock::now() < end) {
            instance.controller->setParamNormalized(0, instance.controller->getParamNormalized(0));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(handler.count.load(), 1) << "the unsupported rate's announcement did not come alone within 30 s";
        EXPECT_EQ(handler.offHostThread.load(), 0) << "a restart came on a thread not the host's";
        instance.controller->setComponentHandler(nullptr);
        EXPECT_EQ(instance.component->terminate(), kResultOk);
    }
    factory->release();
}
