#pragma once

class CheckOptions;

// A host that asks for the MIDI controller assignments on its processing thread as it readies each
// block and whose restart handling waits for the block in progress (Ardour's does), the blocks played on
// an audio thread or (--process-on=host) bounced offline on the host's own thread (Ardour's bounce of a
// track), while another of its threads sets the plug-in's hidden, helper and program-change parameters. No
// handler call may come from inside one of the host's calls or on the processing thread: there it
// would wait for itself.
int RunMappingCheck(const CheckOptions& options);
