ardour {
	["type"]    = "dsp",
	name        = "Orvex Controller Jump",
	category    = "Utility",
	license     = "MIT",
	description = [[Holds middle C and moves controller 74 in two values, 127 then 0 in the next cycle, at 0.2 s, for the project's Ardour test.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

local rate = 48000
local played = 0
local sent = 0

function dsp_init (sample_rate)
	rate = sample_rate
end

function dsp_run (_, _, n_samples)
	local n = 1
	for _, event in pairs (midiin) do
		midiout[n] = event
		n = n + 1
	end
	if played == 0 then
		midiout[n] = { time = 1, data = { 0x90, 60, 100 } }
		n = n + 1
	end
	if played / rate >= 0.2 and sent < 2 then
		midiout[n] = { time = 1, data = { 0xb0, 74, sent == 0 and 127 or 0 } }
		sent = sent + 1
	end
	played = played + n_samples
end
