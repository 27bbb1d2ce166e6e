ardour {
	["type"]    = "dsp",
	name        = "Orvex Held Note",
	category    = "Utility",
	license     = "MIT",
	description = [[Holds middle C from the first cycle on (again after an all-notes-off), for the project's Ardour test.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

held = false

function dsp_run (_, _, n_samples)
	local n = 1
	for _, event in pairs (midiin) do
		midiout[n] = event
		n = n + 1
		local data = event["data"]
		-- Ardour silences MIDI tracks on transport changes: the note starts again.
		if #data == 3 and (data[1] & 0xf0) == 0xb0 and (data[2] == 120 or data[2] == 123) then
			held = false
		end
	end
	if not held then
		midiout[n] = { time = 1, data = { 0x90, 60, 100 } }
		held = true
	end
end
