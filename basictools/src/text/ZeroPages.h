#pragma once

#include <cstddef>

namespace Ondrel {

// Zero-filled memory straight from the system, in whole pages: nothing is written when it is made,
// so pages nobody writes stay untouched and cost the process no memory. (calloc writes the zeros of
// a block it carves from memory the allocator already holds, which is where blocks below its
// mapping threshold come from.) For large tables of which an instance uses a small part.
class ZeroPages {
public:
    // Throws std::bad_alloc when the system gives no memory.
    explicit ZeroPages(std::size_t bytes);
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    void* Data() const { return mData; }
    std::size_t Size() const { return mSize; }

private:
    void* mData = nullptr;
    std::size_t mSize = 0;
};

} // namespace Ondrel
