/*
 * Extends the version 9 interface with further virtual functions for a concrete processor to
 * implement, and carries its channel counts and block size as compile-time constants. Each set of
 * template arguments makes a distinct class, so code holding a pointer to it must name the same
 * three values.
 */
#pragma once

#include "IProcessor.h"
#include "OndrelProcessData.h"

#include <cstdint>

namespace Ondrel::Processor {

// The engine-side slots behind interface version 9 (39 to 49), which hosts
// never call; the template arguments are the processor's audio input and
// output counts and its block size.
template <int32_t InputCount, int32_t OutputCount, int32_t BlockSize>
class ILegacyProcessor : public IProcessor_V9 {
public:
    static constexpr int32_t kInputCount = InputCount;
    static constexpr int32_t kOutputCount = OutputCount;
    static constexpr int32_t kBlockSize = BlockSize;

    // Declaration order fixes the order of the virtual slots, so inserting, removing or reordering
    // a function here shifts those after it away from their numbers.
    virtual void UpdateDisplayText(int32_t index) = 0;                                              // 39
    virtual void ProcessBlock(float** inputs, float** outputs, int32_t frames,
                              const ProcessTransport* transport) = 0;                               // 40
    virtual void QueueAllNotesOff() = 0;                                                            // 41
    virtual void ResetEngine() = 0;                                                                 // 42
    virtual void GetStateBuffer(void** data, uint64_t* size) = 0;                                   // 43
    virtual void ReapplyParameters() = 0;                                                           // 44
    virtual void NoteOnOff(int32_t note, int32_t velocity) = 0;                                     // 45
    virtual void PolyPressure(int32_t note, int32_t value) = 0;                                     // 46
    // The two reserved functions hold their places so that the last one stays at 49; their empty
    // bodies mean a derived class need not override them, unlike the pure ones.
    virtual void ReservedSlot47() {}                                                                // 47
    virtual void ReservedSlot48() {}                                                                // 48
    virtual void GetParameterDisplayText(int32_t index) = 0;                                        // 49
};

} // namespace Ondrel::Processor
