/*
 * Holds one descriptor set per instrument id and answers counts, names and MIDI controller ids
 * from it. AddInstrument has to run first for an id. After that there are two ways in: At throws
 * for an unknown instrument, while Find gives null, which the queries built on it turn into 0,
 * nullopt or kUnset. Names may carry a part prefix, which only GetParamIdFromName takes apart.
 */
#include "Params/InstrumentParamDescArray.h"

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Params/ParamIds.h"
#include "Params/ParamNamesFileWriter.h"

#include <charconv>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {

constexpr std::string_view kSlotPrefix = "_Slot";

struct SlotName {
    uint32_t slot = 0;
    // A view into the name that was split, so it must not outlive that text.
    std::string_view base;
};

// "_Slot<n>_<base>" gives (n, base); anything else is the base name of part 0.
SlotName SplitSlotName(std::string_view name)
{
    if (name.substr(0, kSlotPrefix.size()) != kSlotPrefix)
        return {0, name};
    const char* first = name.data() + kSlotPrefix.size();
    const char* last = name.data() + name.size();
    uint32_t slot = 0;
    const auto [end, error] = std::from_chars(first, last, slot);
    // "_Slot2_Cutoff" gives (2, "Cutoff"). A missing or too large number, a name that ends after
    // the digits such as "_Slot2", or another character after them such as "_Slot2x_Gain" leaves
    // the whole name to part 0.
    if (error != std::errc() || end == last || *end != '_')
        return {0, name};
    return {slot, std::string_view(end + 1, static_cast<size_t>(last - end - 1))};
}

} // namespace

InstrumentParamDescArray::InstrumentParamDescArray()
{
    mTable.max_load_factor(1.0f);
}

InstrumentParamDescArray::~InstrumentParamDescArray() = default;

void InstrumentParamDescArray::AddInstrument(uint32_t instrumentId)
{
    // A repeated call keeps the existing set, so descriptors already loaded and references from At
    // survive.
    if (mTable.find(instrumentId) == mTable.end())
        mTable.emplace(instrumentId, std::make_unique<ParameterDescriptors>());
}

ParameterDescriptors& InstrumentParamDescArray::At(uint32_t instrumentId)
{
    // The const overload does the look-up; the cast only takes off the const added here, as this
    // object is not const.
    return const_cast<ParameterDescriptors&>(std::as_const(*this).At(instrumentId));
}

const ParameterDescriptors& InstrumentParamDescArray::At(uint32_t instrumentId) const
{
    const auto found = mTable.find(instrumentId);
    if (found == mTable.end())
        throw std::out_of_range("unordered_map::at: key not found");
    return *found->second;
}

ParameterDescriptors* InstrumentParamDescArray::Find(uint32_t instrumentId)
{
    return const_cast<ParameterDescriptors*>(std::as_const(*this).Find(instrumentId));
}

const ParameterDescriptors* InstrumentParamDescArray::Find(uint32_t instrumentId) const
{
    // Id 0 stands for no instrument and is refused even if the table had an entry for it; At makes
    // no such exception.
    if (instrumentId == 0)
        return nullptr;
    const auto found = mTable.find(instrumentId);
    return found != mTable.end() ? found->second.get() : nullptr;
}

size_t InstrumentParamDescArray::GetVstParamCount(uint32_t instrumentId) const
{
    const ParameterDescriptors* descriptors = Find(instrumentId);
    return descriptors != nullptr ? descriptors->GetVstDescriptors().size() : 0;
}

size_t InstrumentParamDescArray::GetInternalParamCount(uint32_t instrumentId) const
{
    const ParameterDescriptors* descriptors = Find(instrumentId);
    return descriptors != nullptr ? descriptors->GetInternalDescriptors().size() : 0;
}

std::optional<uint32_t> InstrumentParamDescArray::FindParamIdByName(uint32_t instrumentId,
                                                                    std::string_view name) const
{
    const ParameterDescriptors* descriptors = Find(instrumentId);
    if (descriptors == nullptr)
        return std::nullopt;
    // The name is looked up as given, so a prefixed one is not split here.
    return descriptors->FindParamId(name);
}

std::optional<uint32_t> InstrumentParamDescArray::GetParamIdFromName(uint32_t instrumentId,
                                                                     std::string_view name) const
{
    const SlotName split = SplitSlotName(name);
    // The parts share one descriptor set: the base name finds the id, and the part number is
    // worked into it afterwards. "_Slot2_Cutoff" looks up "Cutoff" and then adds part 2.
    const std::optional<uint32_t> id = FindParamIdByName(instrumentId, split.base);
    if (!id)
        return std::nullopt;
    return ParamIds::AddPart(*id, split.slot);
}

std::string InstrumentParamDescArray::MakeSlotParamKey(uint32_t part, const std::string& name)
{
    // Only the prefix, the first half of the pair, depends on the part; the name is appended
    // unchanged.
    return InstrumentCatalogue::GetPartPrefixAndName(part, InstrumentCatalogue::kPolyvaneId).first + name;
}

bool InstrumentParamDescArray::WriteParamNamesFile(const std::string& path, uint32_t instrumentId) const
{
    // Through At, so an unknown instrument throws std::out_of_range before the writer is called,
    // unlike the queries that go through Find.
    return ParamNamesFileWriter::Write(path, At(instrumentId));
}

uint32_t InstrumentParamDescArray::GetFirstMIDICCHelperVstIndex(uint32_t instrumentId) const
{
    const ParameterDescriptors* descriptors = Find(instrumentId);
    if (descriptors == nullptr)
        return ParameterDescriptors::kUnset;
    const uint32_t mFirstMIDIHelper = descriptors->GetFirstMIDIHelper();
    // An unset index is logged but still returned, so a caller has to test for kUnset in this case
    // as well as for an unknown instrument, which is not logged.
    if (mFirstMIDIHelper == ParameterDescriptors::kUnset) {
        const char* file = LogDetail::BaseName(__FILE__);
        const int line = __LINE__;
        CSingleton<CLog>::GetInstance()->LogArgs(
            "internal", CLog::kError, "Condition failed  => ", "mFirstMIDIHelper != static_cast<uint32_t>(~0)", "\n",
            "in file : ", file, ":", line, "\n", "First midi helper index is not initialized ", file, ":", line, " [",
            __func__, "] ");
    }
    return mFirstMIDIHelper;
}

std::optional<uint32_t> InstrumentParamDescArray::GetMidiControllerParamId(uint32_t instrumentId, int controller,
                                                                           uint16_t channel) const
{
    const ParameterDescriptors* descriptors = Find(instrumentId);
    if (descriptors == nullptr)
        return std::nullopt;
    return descriptors->GetMidiControllerParamId(controller, channel);
}

} // namespace Ondrel::WrapperLib
