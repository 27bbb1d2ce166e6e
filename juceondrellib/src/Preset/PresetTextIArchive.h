#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Preset/PresetArchiveClass.h"

namespace Ondrel {

// Reads the text archive form written by PresetTextOArchive (archive library
// versions 1 to 10). Every object takes its layout from the class version
// stored at the first occurrence of its class. The input comes from outside
// (host state, preset files): every count and text length is checked against
// the bytes left before anything is allocated, and any fault throws
// PresetArchiveError, so callers read into a fresh record and keep it only on
// success. Bytes after the object are left unread.
class PresetTextIArchive {
public:
    static constexpr bool kLoading = true;
    static constexpr unsigned kLibraryVersion = 10;

    // Reads and checks the header.
    explicit PresetTextIArchive(std::string_view input);

    unsigned LibraryVersion() const { return mLibraryVersion; }
    // Bytes read so far, from the start of the input.
    size_t Consumed() const { return mPosition; }

    void Int(int32_t& value);
    void U8(uint8_t& value);
    void Bool(bool& value);
    void U64(uint64_t& value);
    void Float(float& value);
    void Text(std::string& value);

    template <typename Body>
    void Object(PresetArchiveClass cls, unsigned /*writtenVersion*/, Body&& body)
    {
        body(ReadClassInfo(cls));
    }

    template <typename T, typename Item>
    void List(PresetArchiveClass cls, std::vector<T>& items, unsigned /*itemVersion*/, Item&& item)
    {
        Object(cls, 0, [&](unsigned) {
            const size_t count = ReadCount();
            items.clear();
            for (size_t i = 0; i < count; ++i) {
                T each{};
                item(each);
                items.push_back(std::move(each));
            }
        });
    }

    void BareList(std::vector<int32_t>& items);

    // Of two entries with the same key the first one is kept.
    template <typename V, typename Value>
    void Map(PresetArchiveClass cls, PresetArchiveClass entryCls, std::map<std::string, V>& entries, Value&& value)
    {
        Object(cls, 0, [&](unsigned) {
            const size_t count = ReadCount();
            entries.clear();
            for (size_t i = 0; i < count; ++i)
                Object(entryCls, 0, [&](unsigned) {
                    std::string key;
                    Text(key);
                    V mapped{};
                    value(mapped);
                    entries.emplace(std::move(key), std::move(mapped));
                });
        });
    }

private:
    unsigned ReadClassInfo(PresetArchiveClass cls);
    // Element count (bounded by the bytes left) and, from library version 4,
    // the item version, which the layout does not need.
    size_t ReadCount();
    std::string_view NextToken();
    template <typename T>
    T Number();

    std::string_view mInput;
    size_t mPosition = 0;
    unsigned mLibraryVersion = 0;
    std::array<bool, static_cast<size_t>(PresetArchiveClass::Count)> mClassRead{};
    std::array<unsigned, static_cast<size_t>(PresetArchiveClass::Count)> mClassVersion{};
};

} // namespace Ondrel
