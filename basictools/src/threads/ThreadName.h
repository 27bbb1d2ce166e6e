#pragma once

#include <cstddef>

// Names the calling thread (debuggers, top, /proc). The name is the given
// bytes read as UTF-8; the system keeps at most 15 bytes, so a longer name is
// cut there, never inside a character. Bytes after a NUL are ignored.
void SetCurrentThreadName(const char* name, std::size_t length);
