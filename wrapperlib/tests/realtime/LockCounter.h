#pragma once

#include <functional>

// Test support for the real-time checks: an executable that links
// LockCounter.cpp counts the mutex locks the calling thread takes while an
// action runs (its pthread_mutex_lock and trylock stand in for the C library's).
long CountThreadLocksDuring(const std::function<void()>& action);
