#pragma once

class CheckOptions;

// What a fresh instance holds: one line per parameter, "VALUE <id>\t<title>\t<normalised>\t<plain>",
// read right after the host set it up. For comparing another host's copy of a fresh instance.
int RunValuesReport(const CheckOptions& options);
