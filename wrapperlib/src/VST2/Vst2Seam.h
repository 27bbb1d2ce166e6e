#pragma once

#include "VST3/host/NksInterfaces.h"

#include <cstdint>

// The narrow VST2 seam of this platform. Debian's VST 3 SDK has no VST2
// wrapper and no VST2 headers, and the module exports only the VST 3 entry
// points: what the plug-in's VST2 hooks need of a VST2 host is declared here,
// in the plug-in's own terms, so that the hooks can be built and tested with
// a fake host. Opcode and flag numbers are those of the VST2 protocol.
namespace Ondrel::WrapperLib::Vst2 {

// The host callback: (effect, opcode, index, value, pointer, option) -> answer.
using HostCallback = Vst2NksLink::HostCallback;

// Host opcodes the hooks use.
enum HostOpcode : int32_t {
    kHostVersion = 1,           // audioMasterVersion: 0 means no VST2 host
    kHostVendorSpecific = 35,   // NKS messages (the NKS notifier sends them)
    kHostGetProductString = 33, // the host's product name into a 64-byte buffer
    kHostCanDo = 37,            // capability text -> positive when supported
};

// The effect record fields the hooks set (the record a VST2 host holds).
struct EffectRecord {
    static constexpr int32_t kFlagHasEditor = 1 << 0;
    static constexpr int32_t kFlagIsSynth = 1 << 8;

    int32_t numPrograms = 0;
    int32_t numParams = 0;
    int32_t flags = 0;
    int32_t uniqueId = 0;
    // The wrapper that owns the record.
    void* object = nullptr;
};

// The host capability of NKS hosts, and the plug-in's answer to hosts asking for it.
inline constexpr const char* kNksHostCapability = "NIMKPIVendorSpecificCallbacks";
inline constexpr const char* kNksPluginCapability = "NKSCallbacks";
// "ORV3" as a big-endian number.
inline constexpr int32_t kUniqueId = ('O' << 24) | ('R' << 16) | ('V' << 8) | '3';

} // namespace Ondrel::WrapperLib::Vst2
