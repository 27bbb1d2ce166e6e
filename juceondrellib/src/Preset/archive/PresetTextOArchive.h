#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PresetArchiveClass.h"

namespace Ondrel {

// Writes the text archive form of archive library version 10: the header
// "22 serialization::archive 10", single blanks between tokens, class
// information (tracking 0 and class version) at the first occurrence of each
// class, floats with 8 significant digits in the shortest general notation,
// and a closing newline. Shares the record layout code with
// PresetTextIArchive through the same member names.
class PresetTextOArchive {
public:
    static constexpr bool kLoading = false;
    static constexpr unsigned kLibraryVersion = 10;

    explicit PresetTextOArchive(std::string& out);

    // The closing newline; the archive is complete after it.
    void Finish();

    void Int(const int32_t& value);
    void U8(const uint8_t& value);
    void Bool(const bool& value);
    void U64(const uint64_t& value);
    void Float(const float& value);
    void Text(const std::string& value);

    template <typename Body>
    void Object(PresetArchiveClass cls, unsigned version, Body&& body)
    {
        WriteClassInfo(cls, version);
        body(version);
    }

    template <typename T, typename Item>
    void List(PresetArchiveClass cls, std::vector<T>& items, unsigned itemVersion, Item&& item)
    {
        Object(cls, 0, [&](unsigned) {
            WriteCount(items.size(), itemVersion);
            for (T& each : items)
                item(each);
        });
    }

    // A list stored without class information (list of int).
    void BareList(std::vector<int32_t>& items);

    template <typename V, typename Value>
    void Map(PresetArchiveClass cls, PresetArchiveClass entryCls, std::map<std::string, V>& entries, Value&& value)
    {
        Object(cls, 0, [&](unsigned) {
            WriteCount(entries.size(), 0);
            // Not a structured binding: clang 14 cannot capture one in a lambda.
            for (auto& entry : entries)
                Object(entryCls, 0, [&](unsigned) {
                    Text(entry.first);
                    value(entry.second);
                });
        });
    }

    // The text form of a stored float: "%.8g", locale-independent.
    static std::string FormatFloat(float value);

private:
    void WriteClassInfo(PresetArchiveClass cls, unsigned version);
    void WriteCount(size_t count, unsigned itemVersion);
    void Token(std::string_view token);

    std::string& mOut;
    std::array<bool, static_cast<size_t>(PresetArchiveClass::Count)> mClassWritten{};
};

} // namespace Ondrel
