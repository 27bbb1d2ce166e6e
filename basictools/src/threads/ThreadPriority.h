#pragma once

// Background work (reading and preparing a preset while the host plays)
// yields the processor to the threads that must keep time. Linux keeps a
// nice value per thread: the calling thread's goes up by `steps` (at most to
// 19, the lowest priority). A raise is always allowed; false when the system
// refused all the same.
bool LowerCurrentThreadPriority(int steps);
