#pragma once

// A factory preset as the bank ships it: the parameter values of the built preset file (the plug-in's
// preset archive), set through the processor's parameters by their engine names, as the plug-in sends
// them when it loads the preset. So the benchmarks and tests that use it follow the bank as it is built.
#include "OrvexProcessor.h"
#include "ParameterTable.h"
#include "files/BoundedFile.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrel::Processor::Patches {

// Engine parameter index and value, in the file's order.
using PresetValues = std::vector<std::pair<uint32_t, float>>;

// The values the archive at `path` stores for the engine's parameters; empty when the file cannot be
// read. The archive stores each value after its name, the name after its length: "17 AMOUNT_FM1_FILTER
// 0.41111112". Names the engine does not have are left out, each parameter's first value taken.
inline PresetValues ReadPresetValues(const std::string& path)
{
    constexpr std::uintmax_t kMostBytes = 1 << 20; // a preset without samples is a few kilobytes
    std::string text;
    if (BoundedFile::Read(path, kMostBytes, text) != BoundedFile::Status::kRead)
        return {};
    std::vector<std::string_view> words;
    for (size_t at = 0; at < text.size();) {
        const size_t begin = text.find_first_not_of(" \n\r\t", at);
        if (begin == std::string::npos)
            break;
        const size_t end = std::min(text.find_first_of(" \n\r\t", begin), text.size());
        words.push_back(std::string_view(text).substr(begin, end - begin));
        at = end;
    }
    PresetValues values;
    std::vector<bool> taken(ParameterTable::kCount, false);
    for (size_t i = 0; i + 2 < words.size(); ++i) {
        size_t length = 0;
        const std::string_view count = words[i];
        if (std::from_chars(count.data(), count.data() + count.size(), length).ptr != count.data() + count.size() ||
            length != words[i + 1].size())
            continue;
        for (uint32_t index = 0; index < ParameterTable::kCount; ++index) {
            const char* name = ParameterTable::Name(index);
            if (taken[index] || name == nullptr || words[i + 1] != name)
                continue;
            const std::string number(words[i + 2]);
            char* end = nullptr;
            const float value = std::strtof(number.c_str(), &end);
            if (end == number.c_str() + number.size()) {
                values.emplace_back(index, value);
                taken[index] = true;
            }
            break;
        }
    }
    return values;
}

// Sets the values on the processor; false when there were none.
inline bool ApplyPresetValues(OrvexProcessor& processor, const PresetValues& values)
{
    for (const auto& [index, value] : values)
        processor.SetParameterValue(index, value);
    return !values.empty();
}

} // namespace Ondrel::Processor::Patches
