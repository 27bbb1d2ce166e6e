ardour {
	["type"]    = "dsp",
	name        = "Orvex Controller Sweep",
	category    = "Utility",
	license     = "MIT",
	description = [[Holds middle C and moves controller 74 from 127 down to 0 from 0.2 s on, for the project's Ardour test: one value a cycle over a second, or (Jump) in two values, 127 then 0 in the next cycle.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_params ()
	return { { ["type"] = "input", name = "Jump", min = 0, max = 1, default = 0, toggled = true } }
end

local rate = 48000
local played = 0
local last = -1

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
	local at = played / rate
	if at >= 0.2 and last ~= 0 then
		local value = 0
		if CtrlPorts:array ()[1] > 0 then
			value = last < 0 and 127 or 0
		else
			value = math.max (0, 127 - math.floor (127 * (at - 0.2) + 0.5))
		end
		if value ~= last then
			midiout[n] = { time = 1, data = { 0xb0, 74, value } }
			last = value
		end
	end
	played = played + n_samples
end
