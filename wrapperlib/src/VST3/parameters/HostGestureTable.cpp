/*
 * Pairs nested begin and end edits per id: Open and Close move a count in one small vector, and
 * their results mark the outermost pair. The vector's order matters too, since MostRecent and
 * TakeAll read it.
 */
#include "HostGestureTable.h"

#include <algorithm>

namespace Ondrel::WrapperLib {
namespace {

template <typename Entries>
auto FindEntry(Entries& entries, uint32_t id)
{
    return std::find_if(entries.begin(), entries.end(), [id](const auto& entry) { return entry.first == id; });
}

} // namespace

bool HostGestureTable::Open(uint32_t id)
{
    const auto found = FindEntry(mOpen, id);
    const bool first = found == mOpen.end();
    // The count is read before the erase below, which invalidates found. Opening id 7 twice gives
    // (7, 1), then (7, 2), and only the first call answers true.
    const int count = first ? 1 : found->second + 1;
    if (!first)
        mOpen.erase(found);
    // Kept last: the most recently opened id is the one an error names.
    mOpen.emplace_back(id, count);
    return first;
}

bool HostGestureTable::Close(uint32_t id)
{
    const auto found = FindEntry(mOpen, id);
    if (found == mOpen.end())
        return false;
    // From a count of 2, the first Close leaves 1 and the entry keeps its place in the order.
    if (--found->second > 0)
        return false;
    mOpen.erase(found);
    return true;
}

bool HostGestureTable::IsOpen(uint32_t id) const
{
    return FindEntry(mOpen, id) != mOpen.end();
}

uint32_t HostGestureTable::MostRecent() const
{
    return mOpen.empty() ? kNone : mOpen.back().first;
}

std::vector<uint32_t> HostGestureTable::TakeAll()
{
    std::vector<uint32_t> ids;
    ids.reserve(mOpen.size());
    for (const auto& entry : mOpen)
        ids.push_back(entry.first);
    mOpen.clear();
    return ids;
}

} // namespace Ondrel::WrapperLib
