#pragma once

#include "IProcessor.h"

#include <cstdint>
#include <cstring>

namespace Ondrel {
struct HugePageArenaLink;
}

namespace Ondrel::Processor {

// Made by the library's exported entry; creates processors. The three texts
// lie behind the virtual-table pointer as NUL-terminated 256-byte arrays.
class IProcessorFactory {
public:
    static constexpr size_t kTextSize = 256;

    virtual int32_t GetInterfaceVersion() = 0; // 0
    virtual IProcessor* CreateProcessor() = 0; // 1 (the caller owns the processor)
    virtual ~IProcessorFactory() = default;    // 2, 3

    const char* VersionText() const { return mVersion; }
    const char* VendorName() const { return mVendor; }
    const char* ProductName() const { return mProductName; }

protected:
    void SetTexts(const char* version, const char* vendor, const char* product)
    {
        CopyText(mVersion, version);
        CopyText(mVendor, vendor);
        CopyText(mProductName, product);
    }

    char mVersion[kTextSize] = {};
    char mVendor[kTextSize] = {};
    char mProductName[kTextSize] = {};

private:
    static void CopyText(char (&target)[kTextSize], const char* text)
    {
        std::memset(target, 0, kTextSize);
        std::strncpy(target, text, kTextSize - 1);
    }
};

static_assert(sizeof(IProcessorFactory) == 8 + 3 * IProcessorFactory::kTextSize);

// The library's exports (C linkage) and the names a host resolves.
using GetProcessorFactoryFunction = IProcessorFactory* (*)();
inline constexpr const char* kProcessorFactorySymbol = "GetProcessorFactory";
inline constexpr const char* kPreProcessorFactorySymbol = "GetPreProcessorFactory";

// Optional: renders blockCount fixed blocks in one call. Block i reads and
// writes frames [i x block size, (i + 1) x block size) of the record's
// buffers and comes out exactly as Process_V8 on that stretch would, with the
// host calling nothing between the blocks; the host uses it only for runs
// whose blocks 2.. carry no parameter change and no MIDI event, and asks for
// output parameters once after the last block. False (nothing rendered) for
// a null processor or record, a count below 1 or buffers shorter than the
// blocks. A null record with a count of 0 renders nothing and changes
// nothing: it only asks the cache for the lines the processor's next run
// reads (true), so that a host calling it early in its block has those
// misses overlap its own work. The processor MUST have been made by the factory of the same
// library (the entry reaches into the library's own processor class). A
// library without the export is driven block by block.
using FixedBlockRunFunction = bool (*)(IProcessor* processor, OndrelProcessData* data, int32_t blockCount);
using GetFixedBlockRunFunction = FixedBlockRunFunction (*)();
inline constexpr const char* kFixedBlockRunSymbol = "GetFixedBlockRun";

// Optional: the run entry for a host that keeps the engine's output buffers
// between calls. Renders as the run entry above; with kRunOutputsHoldZeros in
// `flags` the host promises that every output frame of the blocks holds +0
// already, and the engine does not clear them again. The result is 0 where
// the run entry answers false (nothing rendered), else kRunRendered, with
// kRunOutputZero when every output frame of the blocks holds +0 afterwards.
//
// With kRunStillOnly the host asks for the blocks only where each is a still
// block of the engine's (no sound, and no value, text or MIDI to collect):
// otherwise nothing is rendered (0) and the host renders the blocks as usual.
// Still blocks in which only the engine's resting parts move may be put off,
// their work done before anything else reaches the engine (any other call)
// exactly as if done at once; the answer holds kRunStill then. An engine
// that does not know the flag renders as without it (no kRunStill).
// kRunInputUnheard comes with kRunStill where the engine reads none of the
// record's audio inputs: the still blocks after it, up to the next call
// that brings the engine anything, come out the same whatever those inputs
// hold (a host need not look at them to know such a block is still).
inline constexpr uint32_t kRunOutputsHoldZeros = 1;
inline constexpr uint32_t kRunStillOnly = 2;
inline constexpr uint32_t kRunRendered = 1;
inline constexpr uint32_t kRunOutputZero = 2;
inline constexpr uint32_t kRunStill = 4;
inline constexpr uint32_t kRunInputUnheard = 8;
using ZeroAwareRunFunction = uint32_t (*)(IProcessor* processor, OndrelProcessData* data, int32_t blockCount,
                                          uint32_t flags);
using GetZeroAwareRunFunction = ZeroAwareRunFunction (*)();
inline constexpr const char* kZeroAwareRunSymbol = "GetZeroAwareRun";

// Optional: hands the library the host's huge-page arena, so that the
// library's long-lived blocks share chunks with the host's own instead of
// filling chunks of their own. Called before the library makes its first
// processor; true when the library took the arena (same arena layout, nothing
// carved from its own yet), false leaves it on its own arena. The host's
// arena must stay valid while the library lives. A library without the export
// keeps its own.
using ShareHugePageArenaFunction = bool (*)(const HugePageArenaLink* link);
inline constexpr const char* kShareHugePageArenaSymbol = "ShareHugePageArena";

} // namespace Ondrel::Processor

extern "C" Ondrel::Processor::IProcessorFactory* GetProcessorFactory();
extern "C" Ondrel::Processor::FixedBlockRunFunction GetFixedBlockRun();
extern "C" Ondrel::Processor::ZeroAwareRunFunction GetZeroAwareRun();
extern "C" bool ShareHugePageArena(const Ondrel::HugePageArenaLink* link);
