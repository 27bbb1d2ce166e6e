/*
 * Builds minimal parameter records and appends them to a descriptor table, public or internal, so
 * that tests can refer to them by id. An id is the record's position in its list, plus a flag bit
 * for internal ones.
 */
#pragma once

#include "Params/ParamIds.h"
#include "Params/ParameterDescriptors.h"

#include <string>
#include <utility>

namespace ParamsTestRecords {

using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParameterDescriptors;

inline ParameterDescriptor Named(const std::string& name, uint64_t flags = Ondrel::WrapperLib::ParamFlags::kDefault)
{
    ParameterDescriptor record;
    record.mName = name;
    record.mDisplayName = name;
    record.mFlags = flags;
    return record;
}

// Appends record at the end of its list and returns its id.
inline uint32_t Append(ParameterDescriptors& table, ParameterDescriptor record, bool internal)
{
    const auto& list = internal ? table.GetInternalDescriptors() : table.GetVstDescriptors();
    // Read before the append, the size is the new record's index: with three records listed, the
    // next gets 3.
    const auto index = static_cast<uint32_t>(list.size());
    const uint32_t id = internal ? (index | Ondrel::WrapperLib::ParamIds::kInternalFlag) : index;
    table.AddParameter(std::move(record), id);
    return id;
}

// Appends count records named prefix0, prefix1...
inline void AppendNumbered(ParameterDescriptors& table, const std::string& prefix, size_t count, bool internal)
{
    // Numbering restarts at 0 on each call, so repeating a prefix repeats names.
    for (size_t i = 0; i < count; ++i)
        Append(table, Named(prefix + std::to_string(i)), internal);
}

} // namespace ParamsTestRecords
