#include "HostCallDepth.h"

thread_local int HostCallDepth::sDepth = 0;
