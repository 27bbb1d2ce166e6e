#pragma once

#include "threads/CSingleton.h"
#include "Params/HashMap.h"
#include "Params/ParameterDescriptors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::WrapperLib {

// The process-wide table of parameter descriptors, one ParameterDescriptors
// per instrument id, shared by every plug-in instance. Entries are added once
// and never removed; each is filled once by the contents loader and read-only
// afterwards. Instrument id 0 stands for no instrument.
class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray> {
public:
    InstrumentParamDescArray();
    ~InstrumentParamDescArray() override;

    // Creates an empty entry unless the id already has one.
    void AddInstrument(uint32_t instrumentId);

    // Throws std::out_of_range when the id has no entry.
    ParameterDescriptors& At(uint32_t instrumentId);
    const ParameterDescriptors& At(uint32_t instrumentId) const;
    // Null for id 0 and for an unregistered id.
    ParameterDescriptors* Find(uint32_t instrumentId);
    const ParameterDescriptors* Find(uint32_t instrumentId) const;

    size_t GetVstParamCount(uint32_t instrumentId) const;
    size_t GetInternalParamCount(uint32_t instrumentId) const;

    // The id of exactly that name in part 0.
    std::optional<uint32_t> FindParamIdByName(uint32_t instrumentId, std::string_view name) const;
    // Also resolves "_Slot<n>_<name>" to the id of name in part n.
    std::optional<uint32_t> GetParamIdFromName(uint32_t instrumentId, std::string_view name) const;
    // The key of name in part n; the inverse of the form GetParamIdFromName accepts.
    static std::string MakeSlotParamKey(uint32_t part, const std::string& name);

    // Writes the list of parameter names; false when the file cannot be written.
    bool WriteParamNamesFile(const std::string& path, uint32_t instrumentId) const;

    // 0xFFFFFFFF for an unregistered instrument; an unset value is logged.
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t instrumentId) const;
    std::optional<uint32_t> GetMidiControllerParamId(uint32_t instrumentId, int controller, uint16_t channel) const;

private:
    HashMap<uint32_t, std::unique_ptr<ParameterDescriptors>> mTable;
};

} // namespace Ondrel::WrapperLib
