#pragma once

class CheckOptions;

// A host whose copy of every parameter is re-read in full on each values-changed restart (as
// JUCE-based hosts do) and changed by nothing else. A flood sets the chosen parameters to random values
// (--flood=all|automatable|hidden|program, --steps=N rounds 10 ms apart, --from=worker|host thread);
// then the host's thread sets every automatable parameter to one value; a second later the copy must
// equal what the plug-in answers; no handler call may have come off the host's thread, nor from inside a
// call of the host's other than a set on that thread (which the plug-in may answer as it ends).
int RunRaceCheck(const CheckOptions& options);
