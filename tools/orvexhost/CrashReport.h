#pragma once

// A host that dies of a signal (a fault in the plug-in's close path, say) says so in its log: the
// signal and the frames of the stack, module and offset each, to be read with addr2line. Printed on
// stderr; the signal then ends the process as it would have (a core where the system keeps one).
namespace CrashReport {

void Install();

} // namespace CrashReport
