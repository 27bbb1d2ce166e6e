ardour {
	["type"]    = "dsp",
	name        = "Orvex Controller Moves",
	category    = "Utility",
	license     = "MIT",
	description = [[Plays what a MIDI region holds for the project's Ardour test: middle C from the transport's start, controller 74 moving from 127 down to 0 between 0.5 s and 1.5 s of the timeline (a value every 10 ms), then resting; or (Steps) stepping 127, 0, 127, 40 at 0.5, 0.7, 0.9 and 1.1 s (one move of a hand, its steps closer than its rest), then resting.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_params ()
	return { { ["type"] = "input", name = "Steps", min = 0, max = 1, default = 0, toggled = true } }
end

local rate = 48000
local last = -1
local held = false
local steps = { { 1.1, 40 }, { 0.9, 127 }, { 0.7, 0 }, { 0.5, 127 } }

function dsp_init (sample_rate)
	rate = sample_rate
end

-- The controller's value at that second of the timeline, nil before it moves.
function value_at (at)
	if CtrlPorts:array ()[1] > 0 then
		for _, step in ipairs (steps) do
			if at >= step[1] then
				return step[2]
			end
		end
		return nil
	end
	if at >= 1.5 then
		return 0
	elseif at >= 0.5 then
		return 127 - math.floor (127 * (at - 0.5) + 0.5)
	end
	return nil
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
	local value = value_at (Session:transport_sample () / rate)
	if value and value ~= last then
		midiout[n] = { time = 1, data = { 0xb0, 74, value } }
		last = value
	end
end
