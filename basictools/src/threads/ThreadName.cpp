/*
 * Cuts the name to the kernel's limit on a character boundary and gives it to the calling thread;
 * a null name changes nothing.
 */
#include "ThreadName.h"

#include <pthread.h>

#include <cstring>

namespace {
constexpr std::size_t kMaxNameBytes = 15; // the kernel's limit, without the terminating NUL

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}
} // namespace

void SetCurrentThreadName(const char* name, std::size_t length)
{
    if (name == nullptr)
        return;
    length = ::strnlen(name, length);
    if (length > kMaxNameBytes) {
        length = kMaxNameBytes;
        // name[length] is the first byte dropped; while it continues a character, the cut moves
        // back to that character's start.
        while (length > 0 && IsContinuationByte(name[length]))
            --length;
    }
    char buffer[kMaxNameBytes + 1] = {};
    std::memcpy(buffer, name, length);
    ::pthread_setname_np(::pthread_self(), buffer);
}
