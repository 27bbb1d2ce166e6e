ardour {
	["type"]    = "dsp",
	name        = "Orvex Played Keys",
	category    = "Utility",
	license     = "MIT",
	description = [[Plays middle C with the pitch wheel, the mod wheel and the sustain pedal (again after an all-notes-off), for the project's Ardour test.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

local rate = 48000
local played = 0
-- Seconds and the MIDI message, in order: the key, the wheel to its top and back, the mod wheel to
-- its top and back, the pedal down, the key let go under it, the pedal up.
local moves = {
	{ 0.05, { 0x90, 60, 100 } },
	{ 0.60, { 0xe0, 0x7f, 0x7f } },
	{ 1.05, { 0xe0, 0x00, 0x40 } },
	{ 1.20, { 0xb0, 1, 127 } },
	{ 1.80, { 0xb0, 1, 0 } },
	{ 1.90, { 0xb0, 64, 127 } },
	{ 2.00, { 0x80, 60, 0 } },
	{ 2.60, { 0xb0, 64, 0 } },
}
local next_move = 1

function dsp_init (sample_rate)
	rate = sample_rate
end

function dsp_run (_, _, n_samples)
	local n = 1
	for _, event in pairs (midiin) do
		midiout[n] = event
		n = n + 1
		local data = event["data"]
		-- Ardour silences MIDI tracks on transport changes (the bounce's start among them): the
		-- moves start again from there.
		if #data == 3 and (data[1] & 0xf0) == 0xb0 and (data[2] == 120 or data[2] == 123) then
			played = 0
			next_move = 1
		end
	end
	while next_move <= #moves do
		local at = math.floor (moves[next_move][1] * rate + 0.5)
		if at >= played + n_samples then
			break
		end
		midiout[n] = { time = math.max (1, at - played + 1), data = moves[next_move][2] }
		n = n + 1
		next_move = next_move + 1
	end
	played = played + n_samples
end
