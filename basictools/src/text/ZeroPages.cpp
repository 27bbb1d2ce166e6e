/*
 * Holds one private anonymous mapping from constructor to destructor.
 */
#include "text/ZeroPages.h"

#include <sys/mman.h>

#include <new>

namespace Ondrel {

// mmap rejects a length of zero, so 0 becomes 1.
ZeroPages::ZeroPages(std::size_t bytes) : mSize(bytes == 0 ? 1 : bytes)
{
    void* pages = mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    mData = pages;
}

ZeroPages::~ZeroPages()
{
    munmap(mData, mSize);
}

} // namespace Ondrel
