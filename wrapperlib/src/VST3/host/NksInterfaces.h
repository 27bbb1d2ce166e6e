#pragma once

// The NKS conventions the plug-in follows, declared here once: there is no NKS
// SDK on this platform. The interface ids are the project's own; only the
// calls and the message codes matter to a host that speaks them.
#include "pluginterfaces/base/funknown.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

// The vendor-specific channel an NKS host offers through its host context.
class INksHost : public Steinberg::FUnknown {
public:
    // One message to the host: code ('K','I' << 16 | opcode), the size of data, the data.
    virtual Steinberg::int32 PLUGIN_API VendorSpecific(Steinberg::int32 code, Steinberg::int64 size, void* data,
                                                       float option) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INksHost, 0x66CE0222, 0xEF124867, 0xA29B88E1, 0xF6565E61)

// The VST2 side of the same channel, used when the plug-in runs inside a VST2
// wrapper (which this platform does not build): the host callback with the
// effect it belongs to, and whether the effect has an editor.
struct Vst2NksLink {
    using HostCallback = intptr_t (*)(void* effect, int32_t opcode, int32_t index, intptr_t value, void* pointer,
                                      float option);
    static constexpr int32_t kCanDoOpcode = 37;
    static constexpr int32_t kVendorSpecificOpcode = 35;

    void* effect = nullptr;
    HostCallback hostCallback = nullptr;
    bool (*hasEditor)(void* effect) = nullptr;
};

} // namespace Ondrel::WrapperLib

namespace nks {

// What an NKS host asks of the plug-in: its vendor-specific queries.
class INKS1Plugin : public Steinberg::FUnknown {
public:
    virtual Steinberg::int32 PLUGIN_API vendorSpecific(Steinberg::int32 code, Steinberg::int64 value, void* pointer,
                                                       float option) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(INKS1Plugin, 0x3B9D1F40, 0x6A4E4C21, 0x9C0E51F7, 0x2D84A913)

} // namespace nks
