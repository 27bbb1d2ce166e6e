#pragma once

class CheckOptions;

// How a host process ends. A child host loads the bundle, makes an instance (or is refused), plays
// half a second and returns from main: "keep" with everything still alive (a scanner giving up, a quick
// quit), "release" after stopping, terminating and releasing it all and calling ModuleExit. The child
// must end normally with status 0 either way.
int RunExitCheck(const CheckOptions& options);
