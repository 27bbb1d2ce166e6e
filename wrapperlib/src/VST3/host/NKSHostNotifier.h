#pragma once

#include "NksInterfaces.h"

#include <atomic>
#include <cstdint>

namespace Ondrel::WrapperLib {

// The channel to an NKS host: key states and light-guide colours out, the
// host's vendor queries in. The host objects are not owned. Message thread.
class NKSHostNotifier {
public:
    static constexpr uint32_t kPluginToHost = 0x4B490000u; // 'K','I'
    static constexpr uint32_t kHostAsks = 0x4E490000u;     // 'N','I'
    static constexpr uint32_t kHostTells = 0x6E690000u;    // 'n','i'
    static constexpr uint32_t kHostDescribes = 0x4E690000u; // 'N','i'
    static constexpr int32_t kKeyStateOpcode = 19;
    static constexpr int32_t kKeyColourOpcode = 20;
    static constexpr int32_t kByteOpcode = 22;

    virtual ~NKSHostNotifier() = default;

    virtual void SendKeyColour(uint8_t note, uint8_t colour);
    virtual void SendKeyState(uint8_t note, uint8_t state);
    virtual void SendByte(uint8_t value);
    // True when a host took the message.
    virtual bool Send(int32_t opcode, const void* data, int64_t size);

    // Answers a host's vendor query: 1 when handled, 0 otherwise.
    int32_t HandleVendorQuery(int32_t code, int64_t value, void* pointer);

    void SetVst3Host(INksHost* host) { mVst3Host = host; }
    INksHost* GetVst3Host() const { return mVst3Host; }
    void SetVst2Link(const Vst2NksLink& link) { mVst2 = link; }
    const Vst2NksLink& GetVst2Link() const { return mVst2; }
    bool HasHost() const { return mVst3Host != nullptr || mVst2.hostCallback != nullptr; }

    void SetViewSizeChanged() { mViewSizeChanged.store(true); }
    // Read and cleared by the GUI host component's size update.
    bool TakeViewSizeChanged() { return mViewSizeChanged.exchange(false); }
    bool IsViewSizeChanged() const { return mViewSizeChanged.load(); }

private:
    bool SendThroughVst2(uint32_t code, const void* data, int64_t size);

    INksHost* mVst3Host = nullptr;
    Vst2NksLink mVst2;
    std::atomic<bool> mViewSizeChanged{false};
};

} // namespace Ondrel::WrapperLib
