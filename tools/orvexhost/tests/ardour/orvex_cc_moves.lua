ardour {
	["type"]    = "dsp",
	name        = "Orvex Controller Moves",
	category    = "Utility",
	license     = "MIT",
	description = [[Plays what a MIDI region holds for the project's Ardour test: middle C from the transport's start, controller 74 moving from 127 down to 0 between 0.5 s and 1.5 s of the timeline (a value every 10 ms), then resting.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

local rate = 48000
local last = -1
local held = false

function dsp_init (sample_rate)
	rate = sample_rate
end

function dsp_run (_, _, n_samples)
	local n = 1
	for _, event in pairs (midiin) do
		midiout[n] = event
		n = n + 1
	end
	if not Session:transport_rolling () then
		return
	end
	if not held then
		midiout[n] = { time = 1, data = { 0x90, 60, 100 } }
		n = n + 1
		held = true
	end
	local at = Session:transport_sample () / rate
	local value = 127
	if at >= 1.5 then
		value = 0
	elseif at >= 0.5 then
		value = 127 - math.floor (127 * (at - 0.5) + 0.5)
	end
	if at >= 0.5 and value ~= last then
		midiout[n] = { time = 1, data = { 0xb0, 74, value } }
		last = value
	end
end
