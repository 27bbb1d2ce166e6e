#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PresetArchiveClass.h"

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

    // Limits far above any real record (a state is a few tens of kilobytes,
    // a multi has at most 12 slots, an instrument a few hundred parameters);
    // past them the input is damaged or hostile and is refused before its
    // claimed size is allocated.
    static constexpr size_t kMaxInputBytes = size_t{8} << 20;
    static constexpr size_t kMaxTextBytes = size_t{1} << 20;
    static constexpr size_t kMaxSlots = 256;          // identities in all slot lists together
    static constexpr size_t kMaxParameters = 65536;   // entries of the float map
    static constexpr size_t kMaxOtherItems = 4096;    // tags, store ids, text entries
    // What reading one record may cost in memory, counted at each element's
    // in-memory size: a small input cannot make a huge record.
    static constexpr size_t kMaxMemoryBytes = size_t{64} << 20;

    // What one reading may take. A record leading a longer input (a preset
    // archive's entry, its carried files after it) lifts the input bound; a
    // list of carried files lifts the text bound to a file's.
    struct Limits {
        size_t inputBytes;
        size_t textBytes;
        size_t memoryBytes;
    };
    static constexpr Limits kRecordLimits{kMaxInputBytes, kMaxTextBytes, kMaxMemoryBytes};

    // Reads and checks the header.
    explicit PresetTextIArchive(std::string_view input, const Limits& limits = kRecordLimits);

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
            const size_t count = ReadCount(cls, sizeof(T));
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
            const size_t count = ReadCount(cls, sizeof(std::pair<const std::string, V>) + kNodeOverhead);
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
    // Bookkeeping of a map node beside its value.
    static constexpr size_t kNodeOverhead = 48;

    unsigned ReadClassInfo(PresetArchiveClass cls);
    // Element count and, from library version 4, the item version, which the
    // layout does not need. The count is bounded by the bytes left (every
    // element takes at least two), by the limit of its kind and by the memory
    // left at `itemCost` bytes an element.
    size_t ReadCount(PresetArchiveClass cls, size_t itemCost);
    // Counts `bytes` against the memory limit; throws past it.
    void Charge(size_t bytes);
    std::string_view NextToken();
    template <typename T>
    T Number();

    std::string_view mInput;
    Limits mLimits;
    size_t mPosition = 0;
    size_t mMemoryLeft;
    size_t mSlotsLeft = kMaxSlots;
    unsigned mLibraryVersion = 0;
    std::array<bool, static_cast<size_t>(PresetArchiveClass::Count)> mClassRead{};
    std::array<unsigned, static_cast<size_t>(PresetArchiveClass::Count)> mClassVersion{};
};

} // namespace Ondrel
