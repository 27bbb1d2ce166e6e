// The engine library as the plug-in sees it: loaded with dlopen, reached
// only through the exported entries and the processor interface.
#include "IProcessorFactory.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"
#include "ShellWord.h"

using namespace Ondrel::Processor;

namespace {

// Collects the command's standard output up to its end. A failed popen gives an empty string, and
// the exit status is dropped, so a caller can judge only by the text it gets back.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // fgets returns at most 511 characters at a time, so a longer line comes in pieces;
        // appending them in order restores it unchanged.
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// The bytes are copied rather than read through a cast pointer, so the offset need not suit T's
// alignment. The caller has to keep offset + sizeof(T) within the record, as nothing here knows
// its size.
template <typename T>
T ReadAt(const void* record, size_t offset)
{
    T value{};
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

// The virtual-table slot of a member function (Itanium C++ ABI: a pointer
// to a virtual member holds 1 + the slot's byte offset).
template <typename Member>
std::ptrdiff_t SlotOf(Member member)
{
    // A member pointer is read as exactly two words, so one of any other size has to stop the
    // build instead of giving a wrong slot.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    // With 8-byte pointers, a function in slot 2 lies at byte 16 of the table and is held as 17:
    // (17 - 1) / 8 = 2.
    return (raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

struct ProcessorDeleter {
    void operator()(IProcessor* processor) const { delete processor; }
};
using ProcessorPtr = std::unique_ptr<IProcessor_V9, ProcessorDeleter>;

// Loads the library anew for each test and resolves its entries. Processors are locals of the test
// bodies, so they are gone before TearDown closes the library; one that outlived it would have its
// code unmapped under it.
class EngineLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL
        // keeps the library's symbols out of the global scope, so they are reached through this
        // handle.
        mHandle = dlopen(OrvexTest::BuildTreePath(ORVEX_PROCESSOR_LIBRARY), RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp skips the test body but still runs TearDown, which is why
        // TearDown has to cope with a null handle.
        ASSERT_NE(mHandle, nullptr) << dlerror();
        auto entry = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(mHandle, kProcessorFactorySymbol));
        ASSERT_NE(entry, nullptr);
        mFactory.reset(entry());
        ASSERT_NE(mFactory, nullptr);
        auto runEntry = reinterpret_cast<GetFixedBlockRunFunction>(dlsym(mHandle, kFixedBlockRunSymbol));
        ASSERT_NE(runEntry, nullptr);
        // The exported symbol is only a getter: calling it yields the function that renders. Both
        // pointers are checked, since either step can come back null.
        mRunFixedBlocks = runEntry();
        ASSERT_NE(mRunFixedBlocks, nullptr);
        auto zeroAwareEntry = reinterpret_cast<GetZeroAwareRunFunction>(dlsym(mHandle, kZeroAwareRunSymbol));
        ASSERT_NE(zeroAwareEntry, nullptr);
        mZeroAwareRun = zeroAwareEntry();
        ASSERT_NE(mZeroAwareRun, nullptr);
    }
    void TearDown() override
    {
        // The factory's virtual table is in the library's memory, so the factory has to be
        // destroyed before dlclose.
        mFactory.reset();
        if (mHandle != nullptr)
            dlclose(mHandle);
    }

    ProcessorPtr Create()
    {
        // A host picks the interface by the version the processor reports.
        IProcessor* processor = mFactory->CreateProcessor();
        // ASSERT macros return without a value and so can't be used in a function that returns
        // one; the failure is recorded here and the null case handled by hand.
        EXPECT_NE(processor, nullptr);
        if (processor == nullptr)
            return nullptr;
        EXPECT_EQ(processor->GetInterfaceVersion(), kProcessorInterfaceVersion);
        // static_cast tests nothing at run time. What warrants this downcast is the version the
        // processor has just reported.
        auto* latest = static_cast<IProcessor_V9*>(processor);
        // Initialize runs before the processor is handed over, so a test that uses Create() can
        // set parameters and render at once.
        EXPECT_TRUE(latest->Initialize(nullptr));
        return ProcessorPtr(latest);
    }

    void* mHandle = nullptr;
    std::unique_ptr<IProcessorFactory> mFactory;
    FixedBlockRunFunction mRunFixedBlocks = nullptr;
    ZeroAwareRunFunction mZeroAwareRun = nullptr;
};

// One host buffer of `frames` samples per channel, with guards after it.
struct HostBuffers {
    // mOutputs points at this object's own pointer array, and that array at the vectors' storage.
    // An instance therefore has to stay where it was built, and the vectors must not be resized.
    explicit HostBuffers(int32_t frames)
        : left(frames + kGuard, kCanary), right(frames + kGuard, kCanary)
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        data.mOutputs = pointers;
        data.mFrameCount = frames;
        data.mTransport.mTempo = 120.0f;
    }
    // The frame count is worked back from the vector size: for 44 frames each vector holds 76
    // samples, and 44 to 75 are compared. Exact comparison is right here, as an untouched guard
    // still has the very bits it was filled with.
    bool GuardsIntact() const
    {
        const size_t frames = left.size() - kGuard;
        for (size_t i = frames; i < left.size(); ++i)
            if (left[i] != kCanary || right[i] != kCanary)
                return false;
        return true;
    }
    static constexpr size_t kGuard = 32;
    static constexpr float kCanary = -777.0f;
    std::vector<float> left, right;
    float* pointers[2];
    OndrelProcessData data;
};

} // namespace

// Reads the dynamic symbol table with nm and never loads the library. Comparing whole sets makes a
// surplus name fail as well as a missing one, and if nm gives no output the empty set fails too.
TEST(EngineLibraryExports, OnlyTheFactoryTheRunEntriesAndTheArenaEntryAreExported)
{
    // -D lists the dynamic symbols and --defined-only leaves out those the library merely imports.
    const std::string listing = RunCommand(OrvexTest::ShellWord(ORVEX_NM_PROGRAM) + " -D --defined-only " +
                                           OrvexTest::ShellWord(OrvexTest::BuildTreePath(ORVEX_PROCESSOR_LIBRARY)));
    std::set<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        // A defined symbol is printed as address, kind and name; a line with fewer than three
        // fields is passed over.
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{kProcessorFactorySymbol, kFixedBlockRunSymbol, kZeroAwareRunSymbol,
                                          kShareHugePageArenaSymbol}))
        << listing;
}

TEST_F(EngineLibrary, FactoryTextsAndVersion)
{
    EXPECT_EQ(mFactory->GetInterfaceVersion(), 9);
    EXPECT_STREQ(mFactory->VersionText(), "?.?.?");
    EXPECT_STREQ(mFactory->VendorName(), "Ondrel");
    EXPECT_STREQ(mFactory->ProductName(), "Orvex");
    // The texts lie behind the virtual-table pointer, 256 bytes each.
    const auto* bytes = reinterpret_cast<const char*>(mFactory.get());
    // The first text follows the 8-byte table pointer; 8 + 256 = 264 and 264 + 256 = 520 start the
    // next two. The last ends at 776, the factory size that LayoutAcrossTheBoundary expects.
    EXPECT_STREQ(bytes + 8, "?.?.?");
    EXPECT_STREQ(bytes + 264, "Ondrel");
    EXPECT_STREQ(bytes + 520, "Orvex");
    // Null is the wanted result: this library must not offer the pre-processor's entry.
    EXPECT_EQ(dlsym(mHandle, kPreProcessorFactorySymbol), nullptr);
}

TEST_F(EngineLibrary, NewProcessorReportsItsFigures)
{
    ProcessorPtr processor = Create();
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->GetBlockSize(), 44);
    EXPECT_EQ(processor->GetLatency(), 44);
    EXPECT_EQ(processor->GetParameterNumber(), 298);
    EXPECT_EQ(processor->GetInterfaceVersion(), 9);
    EXPECT_FALSE(processor->IsLoading());
    HostBuffers buffers(44);
    // A call through a pointer to a virtual member still goes through the object's table, so the
    // engine's own versions of these five entries are reached. Each has to refuse the data by
    // returning false.
    for (bool (IProcessor_V9::*process)(void*) : {&IProcessor_V9::Process, &IProcessor_V9::Process_V2,
                                                  &IProcessor_V9::Process_V3, &IProcessor_V9::Process_V4,
                                                  &IProcessor_V9::Process_V6})
        EXPECT_FALSE((processor.get()->*process)(&buffers.data));
    for (int call = 0; call < 3; ++call) {
        // The odd pointer and the 77 are markers: when GetOutputMidi returns false, it must have
        // written neither argument. The pointer is compared and never followed. Three rounds show
        // that a repeated call answers alike.
        ProcessorMidiEvent* events = reinterpret_cast<ProcessorMidiEvent*>(0x1);
        uint32_t count = 77;
        EXPECT_FALSE(processor->GetOutputMidi(&events, &count));
        EXPECT_EQ(events, reinterpret_cast<ProcessorMidiEvent*>(0x1));
        EXPECT_EQ(count, 77u);
    }
    EXPECT_TRUE(processor->Terminate());
}

TEST_F(EngineLibrary, InfoRecordsHaveTheirByteLayout)
{
    ProcessorPtr processor = Create();
    const Info_V6* info = processor->GetInfo_V6();
    ASSERT_NE(info, nullptr);
    // Both getters hand out the same object: the record of GetInfo lies 8 bytes into that of
    // GetInfo_V6, so an older and a newer reader see the same figures.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&processor->GetInfo()), reinterpret_cast<const uint8_t*>(info) + 8);
    // Offsets count from the start of Info_V6, so 8 is the first field of the record that GetInfo
    // returns.
    EXPECT_EQ(ReadAt<int32_t>(info, 8), 298);
    EXPECT_EQ(ReadAt<int32_t>(info, 12), 2);  // outputs
    EXPECT_EQ(ReadAt<int32_t>(info, 16), 0);  // inputs
    EXPECT_EQ(ReadAt<int32_t>(info, 20), 0);  // feedback streams
    EXPECT_EQ(ReadAt<int32_t>(info, 24), 44); // latency
    EXPECT_EQ(ReadAt<int32_t>(info, 28), 9);  // interface version
    EXPECT_EQ(ReadAt<int32_t>(info, 32), 2);
    // Read as a single byte; the three bytes up to the next checked field at 40 are left
    // unexamined.
    EXPECT_EQ(ReadAt<uint8_t>(info, 36), 0);
    EXPECT_EQ(ReadAt<int32_t>(info, 40), 0); // MIDI output slots
    EXPECT_EQ(ReadAt<float>(info, 44), 44100.0f);
    EXPECT_EQ(ReadAt<float>(info, 48), 96000.0f);
    const IProcessor_V6* legacy = processor.get();
    // Each older record has to state its own interface version and not the current 9, while the
    // parameter number stays the same.
    EXPECT_EQ(legacy->InfoForVersion3().mInterfaceVersion, 3);
    EXPECT_EQ(legacy->InfoForVersion4().mInterfaceVersion, 4);
    EXPECT_EQ(legacy->InfoForVersion5().mInterfaceVersion, 5);
    EXPECT_EQ(legacy->InfoForVersion5().mParameterNumber, 298);
}

// Needs no loaded library: it checks how the shared headers are laid out by the compiler that
// builds this test. A changed size or offset would make the two sides of the boundary read
// different bytes.
TEST(ProcessorRecords, LayoutAcrossTheBoundary)
{
    EXPECT_EQ(sizeof(Info_V6), 56u);
    EXPECT_EQ(sizeof(IProcessorFactory), 776u);
    EXPECT_EQ(sizeof(ProcessorMidiEvent), 16u);
    EXPECT_EQ(offsetof(ProcessorMidiEvent, mMessage), 0u);
    EXPECT_EQ(sizeof(OutputParameterChange), 12u);
    EXPECT_EQ(offsetof(OutputParameterChange, mValue), 8u);
    EXPECT_EQ(sizeof(OutputDataParameter), 24u);
    EXPECT_EQ(offsetof(OutputDataParameter, mSize), 8u);
    EXPECT_EQ(offsetof(OutputDataParameter, mData), 16u);
    EXPECT_EQ(offsetof(OndrelProcessData, mOutputs), 16u);
    EXPECT_EQ(offsetof(OndrelProcessData, mFrameCount), 40u);
    EXPECT_EQ(offsetof(OndrelProcessData, mTransport), 156u);
    // The tempo lies 8 bytes into the transport, which itself starts at 156: 156 + 8 = 164.
    EXPECT_EQ(offsetof(OndrelProcessData, mTransport) + offsetof(ProcessTransport, mTempo), 164u);
    EXPECT_EQ(offsetof(OndrelProcessData, mInputs), 176u);
    // The status goes into the lowest byte and the two data bytes above it: 0x90, 0x3C << 8 and
    // 0x7F << 16 combine to 0x007F3C90.
    EXPECT_EQ(ProcessorMidiEvent::Pack(0x90, 0x3C, 0x7F), 0x007F3C90u);
}

// Calls across the boundary go by slot number, so a virtual function added, removed or moved in an
// older interface would shift all those behind it. New ones have to be appended: V2 starts at 17,
// right after GetParameterNumber at 16, and V3 at 28, after GetBlockSize at 27.
TEST(ProcessorRecords, VirtualSlotsKeepTheirOrder)
{
    EXPECT_EQ(SlotOf(&IProcessor::GetInfo), 0);
    EXPECT_EQ(SlotOf(&IProcessor::SetSampleRate), 2);
    EXPECT_EQ(SlotOf(&IProcessor::SetParameterValue), 8);
    EXPECT_EQ(SlotOf(&IProcessor::GetParameterInfo), 12);
    EXPECT_EQ(SlotOf(&IProcessor::GetInterfaceVersion), 15);
    EXPECT_EQ(SlotOf(&IProcessor::GetParameterNumber), 16);
    EXPECT_EQ(SlotOf(&IProcessor_V2::Process_V2), 17);
    EXPECT_EQ(SlotOf(&IProcessor_V2::ReservedSlot21), 21);
    EXPECT_EQ(SlotOf(&IProcessor_V2::GetOutputMidi), 26);
    EXPECT_EQ(SlotOf(&IProcessor_V2::GetBlockSize), 27);
    EXPECT_EQ(SlotOf(&IProcessor_V3::Process_V3), 28);
    EXPECT_EQ(SlotOf(&IProcessor_V4::GetExtraLatency), 31);
    EXPECT_EQ(SlotOf(&IProcessor_V6::Process_V6), 32);
    EXPECT_EQ(SlotOf(&IProcessor_V6::GetInfo_V6), 35);
    EXPECT_EQ(SlotOf(&IProcessor_V7::IsLoading), 36);
    EXPECT_EQ(SlotOf(&IProcessor_V8::Process_V8), 38);
    // The factory has a table of its own, so its slots count from 0 again.
    EXPECT_EQ(SlotOf(&IProcessorFactory::GetInterfaceVersion), 0);
    EXPECT_EQ(SlotOf(&IProcessorFactory::CreateProcessor), 1);
}

TEST_F(EngineLibrary, ReferenceToneThroughProcessV8)
{
    ProcessorPtr processor = Create();
    float rate = 44100.0f;
    ASSERT_TRUE(processor->SetSampleRate(&rate));
    ASSERT_TRUE(processor->SetParameterValue(176, 1.0f));
    HostBuffers buffers(44);
    float peak = 0.0f;
    for (int block = 0; block < 400; ++block) {
        ASSERT_TRUE(processor->Process_V8(&buffers.data));
        // Blocks 0 to 100 are rendered but not measured, which keeps the onset out of the peak.
        // The other 299 blocks give 13156 samples, about 0.3 seconds at 44100 Hz.
        if (block > 100)
            for (int i = 0; i < 44; ++i)
                peak = std::max(peak, std::fabs(buffers.left[i]));
    }
    // A sampled wave need not have a sample right on its crest, so peaks from 0.123 to 0.127 pass.
    EXPECT_NEAR(peak, 0.125f, 0.002f);
    EXPECT_TRUE(buffers.GuardsIntact());
}

// Several blocks in one call of the library's run entry come out as the same
// blocks one by one through Process_V8: a played note, a tempo change and parameter
// changes between calls, runs of 1 to 11 blocks.
TEST_F(EngineLibrary, SeveralBlocksInOneCallMatchBlockByBlock)
{
    constexpr uint32_t kKeyboardTrigger = 126;
    ProcessorPtr single = Create();
    ProcessorPtr several = Create();
    ProcessorMidiEvent note;
    note.mMessage = ProcessorMidiEvent::Pack(0x90, 60, 100);
    // Both processors get the same state, parameter and note in the same order, so a later
    // difference can come only from how the blocks are grouped.
    for (IProcessor_V9* processor : {single.get(), several.get()}) {
        ASSERT_TRUE(processor->SetState(nullptr, 0));
        processor->SetParameterValue(kKeyboardTrigger, 1.0f);
        processor->ProcessMidiEvent(&note);
    }
    constexpr int32_t kMost = 11;
    HostBuffers one(44);
    // Room for the longest run, 11 * 44 = 484 frames per channel; the single processor reuses one
    // 44-frame buffer for each block.
    HostBuffers run(kMost * 44);
    bool heard = false;
    int32_t call = 0;
    for (const int32_t count : {1, 3, 2, 7, 11, 5, 1, 11, 4}) {
        // Only the fifth call, a run of 11 blocks, plays at 97; the next goes back to 120, so the
        // tempo changes in both directions.
        const float tempo = call++ == 4 ? 97.0f : 120.0f;
        one.data.mTransport.mTempo = tempo;
        run.data.mTransport.mTempo = tempo;
        // 7 occurs once in the list, so parameter 176 is switched on once, between the third and
        // fourth runs.
        if (count == 7)
            for (IProcessor_V9* processor : {single.get(), several.get()})
                processor->SetParameterValue(176, 1.0f);
        // Asked for its lines first (as the plug-in does at the start of a host block): nothing changes.
        ASSERT_TRUE(mRunFixedBlocks(several.get(), nullptr, 0));
        ASSERT_TRUE(mRunFixedBlocks(several.get(), &run.data, count));
        for (int32_t block = 0; block < count; ++block) {
            ASSERT_TRUE(single->Process_V8(&one.data));
            for (int32_t i = 0; i < 44; ++i) {
                // Sample i of a block lies at block * 44 + i in the long buffer, so sample 5 of
                // block 2 is at 93. Equality is exact: grouping must not change even the last bit
                // of a value.
                ASSERT_EQ(one.left[i], run.left[block * 44 + i]) << count << " " << block << " " << i;
                ASSERT_EQ(one.right[i], run.right[block * 44 + i]) << count << " " << block << " " << i;
                // Two silent outputs would match as well, so the test also demands at least one
                // nonzero sample.
                heard = heard || one.left[i] != 0.0f;
            }
        }
    }
    EXPECT_TRUE(heard);
    EXPECT_TRUE(run.GuardsIntact());
    // Counts the buffers cannot hold render nothing.
    std::fill(run.left.begin(), run.left.begin() + kMost * 44, 5.0f);
    // The last count, 12 blocks, would need 528 frames where mFrameCount says 484.
    for (const int32_t count : {0, -1, kMost + 1})
        EXPECT_FALSE(mRunFixedBlocks(several.get(), &run.data, count)) << count;
    // Null data is accepted with a count of 0, as in the loop above, but refused as soon as a
    // block is asked for.
    EXPECT_FALSE(mRunFixedBlocks(several.get(), nullptr, 1));
    EXPECT_FALSE(mRunFixedBlocks(nullptr, &run.data, 1));
    EXPECT_EQ(run.left[0], 5.0f);
    EXPECT_TRUE(run.GuardsIntact());
}

// The zero-aware entry against the plain one: the same sound whether the host
// hands it buffers holding +0 (not cleared again) or leftovers (cleared), and
// "output +0" only where every frame of the call holds +0.
TEST_F(EngineLibrary, ZeroAwareRunsSoundAsPlainRunsAndReportOnlyTrueSilence)
{
    constexpr uint32_t kKeyboardTrigger = 126;
    ProcessorPtr plain = Create();
    ProcessorPtr aware = Create();
    for (IProcessor_V9* processor : {plain.get(), aware.get()}) {
        ASSERT_TRUE(processor->SetState(nullptr, 0));
        processor->SetParameterValue(kKeyboardTrigger, 1.0f);
    }
    constexpr int32_t kMost = 11;
    HostBuffers expected(kMost * 44);
    HostBuffers run(kMost * 44);
    // -0.0f compares equal to 0.0f, so the sign bit is tested as well; only +0 passes.
    const auto allZeroBits = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i)
            if (std::signbit(run.left[i]) || run.left[i] != 0.0f || std::signbit(run.right[i]) || run.right[i] != 0.0f)
                return false;
        return true;
    };
    const int32_t counts[] = {1, 3, 11, 2, 7, 1, 11, 5};
    uint32_t last = 0;
    int32_t silentAfterSound = 0, soundCalls = 0;
    // Ends after four silent calls that follow sound. The limit of 6000 calls, 30750 blocks in
    // all, keeps a tail that never rests from looping forever.
    for (int32_t call = 0; call < 6000 && silentAfterSound < 4; ++call) {
        if (call == 3 || call == 40) {
            ProcessorMidiEvent note;
            // Key 60 goes down before call 3 and up before call 40, so the calls cover the silence
            // before the note, the held note and its release.
            note.mMessage = ProcessorMidiEvent::Pack(call == 3 ? 0x90 : 0x80, 60, 100);
            for (IProcessor_V9* processor : {plain.get(), aware.get()})
                processor->ProcessMidiEvent(&note);
        }
        const int32_t count = counts[call % 8];
        uint32_t flags = 0;
        // Unless the last call reported silence, both channels are refilled: even calls get 3.0
        // and no flag, odd calls get +0 and the flag that says so.
        if ((last & kRunOutputZero) == 0) {
            // Leftovers the engine must clear, or +0 the host wrote itself.
            const float fill = call % 2 == 0 ? 3.0f : 0.0f;
            std::fill(run.left.begin(), run.left.begin() + kMost * 44, fill);
            std::fill(run.right.begin(), run.right.begin() + kMost * 44, fill);
            flags = fill == 0.0f ? kRunOutputsHoldZeros : 0;
        } else {
            flags = kRunOutputsHoldZeros; // as the last call left them
        }
        ASSERT_TRUE(mRunFixedBlocks(plain.get(), &expected.data, count));
        last = mZeroAwareRun(aware.get(), &run.data, count, flags);
        ASSERT_NE(last & kRunRendered, 0u) << call;
        for (int32_t i = 0; i < count * 44; ++i) {
            // Comparing bytes tells +0 from -0, which == would not.
            ASSERT_EQ(std::memcmp(&expected.left[i], &run.left[i], sizeof(float)), 0) << call << " " << i;
            ASSERT_EQ(std::memcmp(&expected.right[i], &run.right[i], sizeof(float)), 0) << call << " " << i;
        }
        // The check runs one way: a reported silence has to be real, but zeros without a report
        // are no failure and count neither as silence nor as sound.
        if ((last & kRunOutputZero) != 0) {
            ASSERT_TRUE(allZeroBits(count * 44)) << call;
            // Silence before the first audible call is not counted, or the loop would end before
            // the note was played.
            silentAfterSound += soundCalls > 0 ? 1 : 0;
        } else if (!allZeroBits(count * 44)) {
            ++soundCalls;
        }
    }
    EXPECT_GT(soundCalls, 0);
    EXPECT_GE(silentAfterSound, 4) << "the released note's tail never came to rest";
    EXPECT_TRUE(run.GuardsIntact());
    // A refused call returns 0, so even kRunRendered is missing from the result.
    EXPECT_EQ(mZeroAwareRun(aware.get(), &run.data, 0, 0), 0u);
    EXPECT_EQ(mZeroAwareRun(aware.get(), &run.data, kMost + 1, 0), 0u);
    EXPECT_EQ(mZeroAwareRun(nullptr, &run.data, 1, 0), 0u);
    EXPECT_EQ(mZeroAwareRun(aware.get(), nullptr, 1, 0), 0u);
}

// The host offers fewer frames than the engine's block of 44. With 1 frame the guards begin at
// index 1, so writing a whole block would overwrite them.
TEST_F(EngineLibrary, ShortHostBlocksAreNotOverrun)
{
    ProcessorPtr processor = Create();
    processor->SetParameterValue(176, 1.0f);
    for (int32_t frames : {1, 16, 43}) {
        HostBuffers buffers(frames);
        std::vector<float> input(frames, 0.25f);
        float* inputs[2] = {input.data(), input.data()};
        // Inputs are attached although the info record states 0 of them; the call has to succeed
        // all the same.
        buffers.data.mInputs = inputs;
        for (int block = 0; block < 20; ++block)
            ASSERT_TRUE(processor->Process_V8(&buffers.data));
        EXPECT_TRUE(buffers.GuardsIntact()) << frames;
    }
    EXPECT_FALSE(processor->Process_V8(nullptr));
}

TEST_F(EngineLibrary, NotesAndPressureThroughMidi)
{
    ProcessorPtr processor = Create();
    HostBuffers buffers(44);
    // Besides plain notes and key pressure there is a note-on for the tenth channel (0x99), a
    // note-on with velocity 0, which MIDI treats as note-off, a controller change, and the timing
    // clock 0xF8, which has no channel or data. Each has to be accepted.
    const uint32_t messages[] = {ProcessorMidiEvent::Pack(0x90, 60, 100), ProcessorMidiEvent::Pack(0xA0, 60, 90),
                                 ProcessorMidiEvent::Pack(0x99, 64, 100), ProcessorMidiEvent::Pack(0x90, 60, 0),
                                 ProcessorMidiEvent::Pack(0xB0, 1, 64), ProcessorMidiEvent::Pack(0xF8, 0, 0)};
    for (uint32_t message : messages) {
        ProcessorMidiEvent event;
        event.mMessage = message;
        EXPECT_TRUE(processor->ProcessMidiEvent(&event));
        EXPECT_TRUE(processor->Process_V8(&buffers.data));
    }
}

// Destroying one processor must leave the library's logger to the others.
TEST_F(EngineLibrary, ProcessorsShareTheLoggerSafely)
{
    ProcessorPtr first = Create();
    ProcessorPtr second = Create();
    first.reset();
    float rate = 0.0f;
    // A rate of 0 still has to return true, here with another processor already destroyed.
    EXPECT_TRUE(second->SetSampleRate(&rate));
    HostBuffers buffers(44);
    EXPECT_TRUE(second->Process_V8(&buffers.data));
    second.reset();
    // No processor is left at this point, so this one shows that the library can start again after
    // its last one is gone.
    ProcessorPtr third = Create();
    EXPECT_TRUE(third->SetSampleRate(&rate));
}

// Processors created, used and destroyed on several threads at once share
// one logger; none may find it destroyed under it.
TEST_F(EngineLibrary, ProcessorsComeAndGoOnSeveralThreads)
{
    // Lives through the whole test, so the count of processors never falls to zero while the
    // threads create and destroy theirs.
    ProcessorPtr keeper = Create();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int round = 0; round < 20; ++round) {
                // Taken straight from the factory, which all four threads share, without the
                // version check and Initialize of Create(). In all, 4 * 20 = 80 processors come
                // and go.
                ProcessorPtr processor(static_cast<IProcessor_V9*>(mFactory->CreateProcessor()));
                float rate = 0.0f;
                processor->SetSampleRate(&rate);
                HostBuffers buffers(44);
                processor->Process_V8(&buffers.data);
            }
        });
    }
    // A std::thread destroyed while still joinable ends the program, and the threads use the
    // fixture through this, so all are joined before the test goes on.
    for (std::thread& thread : threads)
        thread.join();
    float rate = std::nanf("");
    EXPECT_TRUE(keeper->SetSampleRate(&rate));
}
