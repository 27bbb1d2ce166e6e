#pragma once

class CheckOptions;

// A host that fills its copy of every parameter from the advertised defaults when it inserts the
// plug-in (after initialize, before its handler; --from-values: from getParamNormalized instead) and
// changes it only on edits and values-changed restarts. Serving its run loop for a second, the copy
// must then equal what the plug-in answers.
int RunFreshCopyCheck(const CheckOptions& options);
