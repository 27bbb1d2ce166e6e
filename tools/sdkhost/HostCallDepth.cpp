/*
 * Gives each thread its own count and flag, both starting clear.
 */
#include "HostCallDepth.h"

thread_local int HostCallDepth::sDepth = 0;
thread_local bool HostCallDepth::sInnermostSet = false;
