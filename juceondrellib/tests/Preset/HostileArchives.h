#pragma once

// Generated hostile preset archives, shared by the reader's and the
// controller's tests.
#include <string>

#include "Preset/archive/PresetArchive.h"

namespace Ondrel {

// A record whose slot list holds `count` default identities, written by
// repeating one slot's text: no record of that size is ever built.
inline std::string SlotListArchive(size_t count)
{
    PresetData one;
    one.slots.resize(1);
    PresetData two;
    two.slots.resize(2);
    const std::string a = PresetArchive::Write(one);
    const std::string b = PresetArchive::Write(two);
    size_t at = 0;
    while (a[at] == b[at])
        ++at; // the slot count: "1" against "2"
    const size_t bodySize = b.size() - a.size();
    const std::string afterCount = " 7 ";
    const std::string body = a.substr(at + 1 + afterCount.size(), bodySize);
    std::string text = a.substr(0, at) + std::to_string(count) + afterCount;
    text.reserve(text.size() + count * body.size() + 64);
    for (size_t i = 0; i < count; ++i)
        text += body;
    return text + a.substr(at + 1 + afterCount.size() + bodySize);
}

// Bytes one more slot adds to SlotListArchive's text.
inline size_t SlotListArchiveSlotBytes()
{
    return SlotListArchive(2).size() - SlotListArchive(1).size();
}

} // namespace Ondrel
