#pragma once

class CheckOptions;

// A host that shows a knob's value texts, plain values and information on its own thread (a generic
// editor, an automation lane's labels) while the user flips the switch that gives that knob its curve,
// range or units: the host's thread sets the switch between its reads (--from=host), or a second host
// thread sets it meanwhile (--from=other). Nothing may crash, and the knob's texts must change with
// the switch.
int RunValueTextCheck(const CheckOptions& options);
