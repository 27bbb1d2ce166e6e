/*
 * Declares a chain of abstract classes in which a newer processor still answers through the slots
 * an older host knows. The classes up to IProcessor_V5 only name operations; IProcessor_V6 adds
 * shared records and defaults, so a concrete processor overrides just what it supports. Setup runs
 * from Initialize through the parameter count to Reset, and Terminate leads to Uninitialize. The
 * concrete processor has to point mInfoV6 at its record before any of this, because the defaults
 * read and write through it unchecked.
 */
#pragma once

#include "IProcessorHandler.h"
#include "OndrelProcessData.h"
#include "OutputDataParameter.h"
#include "OutputParameterChange.h"
#include "ProcessorInfo.h"
#include "ProcessorMidiEvent.h"

#include <cstdint>

// The versioned processor interface between the plug-in and the engine
// library. Each version appends its virtual slots behind the previous
// version's; the order of declarations below is the virtual-table layout and
// must never change. Nothing throws across this interface: every operation
// answers through its result.
namespace Ondrel::Processor {

// Equals the number of the last class in the chain, IProcessor_V9.
inline constexpr int32_t kProcessorInterfaceVersion = 9;

class IProcessor {
public:
    virtual const Info& GetInfo() = 0;                                              // 0
    virtual bool Process(void* processData) = 0;                                    // 1
    virtual bool SetSampleRate(float* rate) = 0;                                    // 2
    virtual bool Initialize(IProcessorHandler* handler) = 0;                        // 3
    virtual bool Terminate() = 0;                                                   // 4
    virtual bool SetState(const void* blob, uint64_t size) = 0;                     // 5
    virtual bool GetState(void* buffer, uint64_t* size) = 0;                        // 6
    virtual bool GetParameterValue(uint32_t index, float* value) = 0;               // 7
    virtual bool SetParameterValue(uint32_t index, float value) = 0;                // 8
    virtual bool GetParameterData(uint32_t index, void* buffer, int32_t* size) = 0; // 9
    virtual bool SetParameterData(uint32_t index, const void* data, int32_t* size) = 0; // 10
    virtual bool GetParameterName(uint32_t index, char* name) = 0;                  // 11
    virtual bool GetParameterInfo(uint32_t index, int32_t* id, char* name) = 0;     // 12
    // Takes two table entries, which is why the next slot is 15. It has to be virtual because the
    // factory hands out an IProcessor pointer that the caller owns and deletes.
    virtual ~IProcessor() = default;                                                // 13, 14
    virtual int32_t GetInterfaceVersion() = 0;                                      // 15
    virtual int32_t GetParameterNumber() = 0;                                       // 16
};

class IProcessor_V2 : public IProcessor {
public:
    virtual bool Process_V2(void* processData) = 0;                                 // 17
    virtual bool ProcessMidiEvent(const ProcessorMidiEvent* event) = 0;             // 18
    virtual bool Reset() = 0;                                                       // 19
    virtual bool Uninitialize() = 0;                                                // 20
    // Holds its place in the table: without it BeginBlock would move from 22 to 21, and every
    // later slot with it.
    virtual int32_t ReservedSlot21() = 0;                                           // 21
    virtual bool BeginBlock() = 0;                                                  // 22
    virtual bool EndParameterChanges() = 0;                                         // 23
    virtual bool GetOutputParameterChanges(OutputParameterChange** records, int32_t* count) = 0; // 24
    virtual bool GetOutputDataParameters(OutputDataParameter** records, int32_t* count) = 0;     // 25
    virtual bool GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count) = 0;   // 26
    virtual int32_t GetBlockSize() = 0;                                             // 27
};

class IProcessor_V3 : public IProcessor_V2 {
public:
    virtual bool Process_V3(void* processData) = 0;                                 // 28
};

class IProcessor_V4 : public IProcessor_V3 {
public:
    virtual bool Process_V4(void* processData) = 0;                                 // 29
    virtual int32_t GetLatency() = 0;                                               // 30
    virtual int32_t GetExtraLatency() = 0;                                          // 31
};

// Adds no slots, so version 6 continues at 32 directly after GetExtraLatency.
class IProcessor_V5 : public IProcessor_V4 {};

// Version 6 adds four slots and carries the data every processor shares:
// the host handler, the processor's Info_V6 and the information records
// handed to hosts of interface versions 3, 4 and 5. It also gives the
// defaults of every earlier slot that a processor need not implement.
class IProcessor_V6 : public IProcessor_V5 {
public:
    // Stays pure here, unlike the older process calls, so a concrete processor must define it even
    // if it renders through a later one.
    virtual bool Process_V6(void* processData) = 0;                                 // 32
    virtual void OnEnterCache() {}                                                  // 33
    virtual void OnEnterSlot() {}                                                   // 34
    virtual Info_V6* GetInfo_V6() { return mInfoV6; }                               // 35

    const Info& GetInfo() override { return *mInfoV6; }
    // The older process calls answer false and leave the record untouched, so a caller can tell
    // that nothing was rendered.
    bool Process(void*) override { return false; }
    bool Initialize(IProcessorHandler* handler) override
    {
        // The count is stored before Reset runs, so an override of Reset finds both it and the
        // handler in place. GetParameterNumber must therefore be able to answer before the first
        // Reset.
        SetParameterCount(GetParameterNumber());
        mHandler = handler;
        // A failing Reset makes Initialize fail, but the handler and the counts stay set.
        return Reset();
    }
    bool Terminate() override { return Uninitialize(); }
    bool SetState(const void*, uint64_t) override { return true; }
    bool GetState(void*, uint64_t*) override { return true; }
    // Data parameters are refused by default, with buffer and size left as they were.
    bool GetParameterData(uint32_t, void*, int32_t*) override { return false; }
    bool SetParameterData(uint32_t, const void*, int32_t*) override { return false; }
    bool GetParameterInfo(uint32_t index, int32_t* id, char* name) override
    {
        // The name decides whether the index exists: when it is refused, id is not written.
        // Otherwise the id is the index itself, so index 17 gives id 17; id may be null.
        if (!GetParameterName(index, name))
            return false;
        if (id != nullptr)
            *id = static_cast<int32_t>(index);
        return true;
    }
    // Comes from the info record, not from kProcessorInterfaceVersion, so the record must be
    // filled in before a host asks.
    int32_t GetInterfaceVersion() override { return mInfoV6->mInterfaceVersion; }

    bool Process_V2(void*) override { return false; }
    bool ProcessMidiEvent(const ProcessorMidiEvent*) override { return true; }
    bool Reset() override { return true; }
    bool Uninitialize() override { return true; }
    int32_t ReservedSlot21() override { return 0; }
    bool BeginBlock() override { return true; }
    bool EndParameterChanges() override { return true; }
    bool GetOutputParameterChanges(OutputParameterChange** records, int32_t* count) override
    {
        return NoOutput(records, count);
    }
    bool GetOutputDataParameters(OutputDataParameter** records, int32_t* count) override
    {
        return NoOutput(records, count);
    }
    bool GetOutputMidi(ProcessorMidiEvent** events, uint32_t* count) override { return NoOutput(events, count); }
    int32_t GetBlockSize() override { return mBlockSize; }
    bool Process_V3(void*) override { return false; }
    bool Process_V4(void*) override { return false; }
    // The sum goes through the virtual GetExtraLatency, so a processor with a varying part
    // overrides only that: a record latency of 64 and an extra of 32 report 96.
    int32_t GetLatency() override { return mInfoV6->mLatency + GetExtraLatency(); }
    int32_t GetExtraLatency() override { return 0; }

    // The record type is numbered one below the interface version it serves. These accessors are
    // not virtual and take no slot; the references last as long as the processor.
    const Info_V2& InfoForVersion3() const { return mInfoForVersion3; }
    const Info_V3& InfoForVersion4() const { return mInfoForVersion4; }
    const Info_V4& InfoForVersion5() const { return mInfoForVersion5; }

protected:
    void SetParameterCount(int32_t count)
    {
        // All four records change together, so hosts of different versions see the same number.
        // Only the count is kept in step here; other fields are left alone.
        mInfoV6->mParameterNumber = count;
        mInfoForVersion3.mParameterNumber = count;
        mInfoForVersion4.mParameterNumber = count;
        mInfoForVersion5.mParameterNumber = count;
    }

    // A template because the MIDI count is unsigned while the other two are signed. Having nothing
    // to report is a success with a null list and a count of 0; either pointer may be null.
    template <typename Record, typename Count>
    static bool NoOutput(Record** records, Count* count)
    {
        if (records != nullptr)
            *records = nullptr;
        if (count != nullptr)
            *count = 0;
        return true;
    }

    // Null until Initialize, and still null afterwards when the caller passes none, as the
    // benchmarks do; check it before use. It is not deleted here.
    IProcessorHandler* mHandler = nullptr;
    Info_V6* mInfoV6 = nullptr; // owned by the concrete processor
    Info_V2 mInfoForVersion3;   // reports interface version 3
    Info_V3 mInfoForVersion4;   // reports interface version 4
    Info_V4 mInfoForVersion5;   // reports interface version 5
    // GetBlockSize reports 0 until the concrete processor sets this.
    int32_t mBlockSize = 0;
};

class IProcessor_V7 : public IProcessor_V6 {
public:
    // Both loading calls are pure, so a processor that loads nothing must still define them.
    virtual bool IsLoading() = 0;                                                   // 36
    virtual void LoadingTick() = 0;                                                 // 37
};

class IProcessor_V8 : public IProcessor_V7 {
public:
    // Takes the typed record where the earlier process calls take an untyped pointer.
    virtual bool Process_V8(OndrelProcessData* data) = 0;                           // 38
};

// Adds no slots: the table ends at 38.
class IProcessor_V9 : public IProcessor_V8 {};

} // namespace Ondrel::Processor
