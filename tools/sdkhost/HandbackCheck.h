#pragma once

class CheckOptions;

// A host whose handler, called from a thread other than its own, waits for its own thread (as hosts
// that hand such calls over do): the host's thread holds that lock while it brings notices (sets of a
// parameter that loads a preset, --set=ID, 202 by default; --from=audio: an audio thread's blocks move
// the parameter the plug-in maps to CC 74 on channel 1) and then takes the handler back
// (--call=handler: setComponentHandler(nullptr); --call=terminate: terminate with the handler still
// set). The call must return, and no handler call may come off the host's thread.
int RunHandbackCheck(const CheckOptions& options);
