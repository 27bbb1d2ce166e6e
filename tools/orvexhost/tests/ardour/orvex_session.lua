-- Drives Ardour headless for the project's test (ardour7-lua). Settings come
-- from the environment:
--   ORVEX_ARDOUR_DIR   a fresh folder for the session and the exported file
--   ORVEX_ARDOUR_MODE  "record-write", "record-touch", "record-latch": controller 74 swept during
--                      playback while the cutoff's lane records in that mode;
--                      "preset": a preset saved with Ardour's own save, loaded back from its list;
--                      "played": middle C bounced while the pitch wheel, the mod wheel and the
--                      sustain pedal move (the Default preset a new instance starts with).
--                      "sweep": controller 74 swept to 0 in a bounce, the cutoff's
--                      lowest value and Ardour's copy of it read afterwards.
--                      "jump": the same for a move of two values, 127 then 0.
--                      "render": a MIDI track with the instrument holds C4 for
--                      two seconds; the track is bounced and the master bus
--                      exported to WAV at 48 kHz.
--                      "state": six parameters are set by identifier, the session
--                      is saved, closed, opened again and the values are read.
--                      "session": the session with the instrument's track is
--                      saved for a desktop Ardour to open.
--                      "fresh": right after insertion the session is saved and Ardour's
--                      copy of every parameter it lists is printed (title, value).
--                      "record": the session saved in that folder is opened again, the filter cutoff's
--                      lane set to ORVEX_ARDOUR_AUTOMATION (Write, Touch, Latch), and the transport
--                      rolls over controller 74's moves; the lane's points are printed and the
--                      session saved.
--                      "steps-session": the instrument's track plays controller 74's steps (the "Orvex
--                      Controller Moves" script's Steps) over a held note, the cutoff's lane set to
--                      ORVEX_ARDOUR_AUTOMATION; saved for Ardour's window to record in.
--                      "steps-roll": that session opened again, its lane set to ORVEX_ARDOUR_AUTOMATION (with
--                      ORVEX_ARDOUR_STEPS=off the moves script is switched off, so only the lane moves the
--                      cutoff), rolled in real time over the steps and saved.
--                      "preset-list": the preset ORVEX_ARDOUR_PRESET is loaded from Ardour's preset list
--                      (saved first by Ardour with ORVEX_ARDOUR_KNOB moved to the fraction
--                      ORVEX_ARDOUR_KNOB_AT of its range, then set back; or an entry Ardour makes of
--                      the program list, "ProgramChange N"); the session is saved.
--                      "mixing": Ardour's own routine that mixes one buffer into another, at every
--                      alignment of its two buffers; prints the cases that write past the destination.
--   ORVEX_ARDOUR_TITLES "IDENTIFIER=Title" lines: the host-visible parameters' titles
-- Every result is one line starting with "orvex-", the last one "orvex-done".

local dir = os.getenv ("ORVEX_ARDOUR_DIR")
local mode = os.getenv ("ORVEX_ARDOUR_MODE")
assert (dir and mode, "ORVEX_ARDOUR_DIR and ORVEX_ARDOUR_MODE must be set")
local rate = 48000
local name = "orvex"

-- The instrument's insert on the track named "Orvex".
function instrument_of (track)
	local i = 0
	while true do
		local proc = track:nth_plugin (i)
		assert (not proc:isnil (), "the track holds no Orvex V3")
		if proc:display_name () == "Orvex V3" then
			return proc:to_insert ()
		end
		i = i + 1
	end
end

-- The titles the host shows, by parameter identifier ("IDENTIFIER=Title" lines).
local titles = {}
for identifier, title in (os.getenv ("ORVEX_ARDOUR_TITLES") or ""):gmatch ("([^=\n]+)=([^\n]*)") do
	titles[identifier] = title
end

-- The control port index of the parameter of that identifier.
function control_of (insert, identifier)
	local title = titles[identifier]
	assert (title, "no title known for the parameter " .. identifier)
	local plugin = insert:plugin (0)
	for j = 0, plugin:parameter_count () - 1 do
		local ok = false
		local control = plugin:nth_parameter (j, ok)
		if plugin:parameter_is_input (control) and plugin:parameter_label (control) == title then
			return j
		end
	end
	error ("no parameter titled " .. title .. " (" .. identifier .. ")")
end

-- The value at that fraction of the parameter's range, in the units Ardour uses.
function value_at (insert, label, fraction)
	local plugin = insert:plugin (0)
	local ok = false
	local control = plugin:nth_parameter (control_of (insert, label), ok)
	local _, results = plugin:get_parameter_descriptor (control, ARDOUR.ParameterDescriptor ())
	local range = results[2]
	return range.lower + fraction * (range.upper - range.lower)
end

function set_param (insert, label, value)
	assert (ARDOUR.LuaAPI.set_plugin_insert_param (insert, control_of (insert, label), value), "cannot set " .. label)
end

function get_param (insert, label)
	local ok = false
	return ARDOUR.LuaAPI.get_plugin_insert_param (insert, control_of (insert, label), ok)
end

local routes = nil
local track = nil
if mode == "record" or mode == "steps-roll" then
	-- The session saved earlier (its plug-in state as the test left it) is opened again.
	load_session (dir .. "/session", name)
	assert (Session, "the saved session did not open")
	track = Session:route_by_name ("Orvex"):to_track ()
else
	create_session (dir .. "/session", name, rate)
	assert (Session, "no session")
	print ("orvex-rate: " .. Session:nominal_sample_rate ())
	local info = ARDOUR.LuaAPI.new_plugin_info ("Orvex V3", ARDOUR.PluginType.VST3)
	assert (not info:isnil (), "Ardour does not know the VST3 plug-in Orvex V3")
	routes = Session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, "Orvex", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	track = routes:front ():to_track ()
end
local insert = instrument_of (track)

-- Transport requests are taken by Ardour's process thread: each is waited for, bounded.
function until_true (done)
	local waited = 0
	while not done () and waited < 30 do
		sleep (0.02)
		waited = waited + 0.02
	end
end

-- The transport rolls from the start in real time until the timeline reaches that second (bounded: a
-- transport that does not get there ends the run all the same), calling each every 20 ms if given; then
-- it stops.
function roll_to (seconds, each)
	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
	until_true (function () return Session:transport_sample () == 0 and not Session:transport_rolling () end)
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	local waited = 0
	while Session:transport_sample () < seconds * rate and waited < 30 do
		if each then each () end
		sleep (0.02)
		waited = waited + 0.02
	end
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	until_true (function () return Session:transport_stopped () end)
	print (string.format ("orvex-rolled: %d", Session:transport_sample ()))
end

-- The filter cutoff's automation control, its lane set to ORVEX_ARDOUR_AUTOMATION.
function cutoff_lane (insert)
	local control = insert:to_automatable ():automation_control (
		Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, control_of (insert, "COARSE_TUNE_FILTER")), false)
	assert (not control:isnil (), "the cutoff has no automation lane")
	local automation = os.getenv ("ORVEX_ARDOUR_AUTOMATION")
	assert (ARDOUR.AutoState[automation], "no automation mode " .. tostring (automation))
	control:set_automation_state (ARDOUR.AutoState[automation])
	return control
end

if mode == "render" then
	-- A steady pitch: the default patch's delayed vibrato off.
	set_param (insert, "DEPTH_VIBRATO", 0)
	-- The default patch lets notes go at an all-notes-off, which Ardour sends
	-- between the bounce and the export past the held-note script: hold keeps it.
	set_param (insert, "KEYBOARD_HOLD", value_at (insert, "KEYBOARD_HOLD", 0))
	local note = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Held Note")
	assert (not note:isnil (), "the held-note script is not installed")
	assert (track:add_processor_by_index (note, 0, nil, true) == 0, "cannot add the held-note script")
	sleep (0.5)
	-- Offline bounces hand the plug-in long blocks.
	local region = track:bounce_range (0, 2 * rate, ARDOUR.InterThreadInfo (), track:main_outs (), false, "orvex-bounce")
	assert (not region:isnil (), "the bounce gave no region")
	print ("orvex-bounce: " .. region:source (0):to_filesource ():path ())
	local export = Session:simple_export ()
	assert (export:set_preset ("75969a1c-3133-4694-864b-a1fa50e43348"), "no WAV export preset")
	export:set_folder (dir)
	export:set_name ("orvex-master")
	export:set_range (0, 2 * rate)
	assert (export:check_outputs (), "the master bus has no outputs")
	assert (export:run_export (), "the export failed")
	print ("orvex-export: " .. dir .. "/orvex-master.wav")
elseif mode == "state" then
	local values = {}
	-- The pulse widths' shown values fall: Ardour's range is their host range, which rises.
	local fractions = { VOLUME_GENERAL = 0.25, TUNE_GENERAL = 0.625, DEPTH_VIBRATO = 0.125,
		WIDTH_OSC1 = 0.3, WIDTH_OSC2 = 0.75, WIDTH_OSC3 = 1 }
	for label, fraction in pairs (fractions) do
		values[label] = value_at (insert, label, fraction)
		set_param (insert, label, values[label])
	end
	sleep (0.5)
	Session:save_state ("", false, false, false, false, false)
	routes = nil
	track = nil
	insert = nil
	close_session ()
	load_session (dir .. "/session", name)
	assert (Session, "the saved session did not open")
	local reopened = instrument_of (Session:route_by_name ("Orvex"):to_track ())
	for label, value in pairs (values) do
		print (string.format ("orvex-param: %s set %.6f read %.6f", label, value, get_param (reopened, label)))
	end
elseif mode == "sweep" or mode == "jump" then
	-- The factory layout's controller 74 (the filter cutoff) swept to 0 in a bounce, or moved there
	-- in two values: Ardour's own copy of the cutoff, which it shows and saves, must end there.
	local sweep = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Controller Sweep")
	assert (not sweep:isnil (), "the controller sweep script is not installed")
	assert (ARDOUR.LuaAPI.set_processor_param (sweep, 0, mode == "jump" and 1 or 0), "cannot choose the move")
	assert (track:add_processor_by_index (sweep, 0, nil, true) == 0, "cannot add the controller sweep script")
	sleep (0.5)
	local region = track:bounce_range (0, 2 * rate, ARDOUR.InterThreadInfo (), track:main_outs (), false, "orvex-sweep")
	assert (not region:isnil (), "the bounce gave no region")
	sleep (1)
	print (string.format ("orvex-param: COARSE_TUNE_FILTER bottom %.6f read %.6f",
		value_at (insert, "COARSE_TUNE_FILTER", 0), get_param (insert, "COARSE_TUNE_FILTER")))
elseif mode == "played" then
	local keys = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Played Keys")
	assert (not keys:isnil (), "the played-keys script is not installed")
	-- Added inactive and started with the bounce: its moves count from the bounce's first sample.
	assert (track:add_processor_by_index (keys, 0, nil, false) == 0, "cannot add the played-keys script")
	sleep (0.5)
	keys:activate ()
	local region = track:bounce_range (0, math.floor (3.2 * rate), ARDOUR.InterThreadInfo (), track:main_outs (), false,
		"orvex-played")
	assert (not region:isnil (), "the bounce gave no region")
	print ("orvex-bounce: " .. region:source (0):to_filesource ():path ())
elseif mode == "fresh" then
	-- What Ardour holds of a fresh instance, as its generic editor, its lanes and its first save take it.
	Session:save_state ("", false, false, false, false, false)
	local plugin = insert:plugin (0)
	for j = 0, plugin:parameter_count () - 1 do
		local ok = false
		local control = plugin:nth_parameter (j, ok)
		if plugin:parameter_is_input (control) then
			print (string.format ("orvex-fresh: %s\t%.6f", plugin:parameter_label (control),
				ARDOUR.LuaAPI.get_plugin_insert_param (insert, j, ok)))
		end
	end
elseif mode == "record" then
	-- The cutoff's lane records in the chosen mode while the transport plays the controller's moves.
	local moves = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Controller Moves")
	assert (not moves:isnil (), "the controller moves script is not installed")
	assert (track:add_processor_by_index (moves, 0, nil, true) == 0, "cannot add the controller moves script")
	local cutoff = control_of (insert, "COARSE_TUNE_FILTER")
	local lane = cutoff_lane (insert):alist ()
	print (string.format ("orvex-start: %.6f", get_param (insert, "COARSE_TUNE_FILTER")))
	-- Meanwhile the cutoff is read as Ardour's window reads a shown lane or knob, on this thread, every 20 ms.
	local ok = false
	roll_to (2.2, function () ARDOUR.LuaAPI.get_plugin_insert_param (insert, cutoff, ok) end)
	print (string.format ("orvex-range: %.6f %.6f", value_at (insert, "COARSE_TUNE_FILTER", 0),
		value_at (insert, "COARSE_TUNE_FILTER", 1)))
	for point in lane:events ():iter () do
		print (string.format ("orvex-point: %d %.6f", point.when:samples (), point.value))
	end
	Session:save_state ("", false, false, false, false, false)
	print ("orvex-session: " .. dir .. "/session/" .. name .. ".ardour")
elseif mode == "preset-list" then
	-- A preset from Ardour's own list: a file the test put there, or (with ORVEX_ARDOUR_KNOB) one Ardour
	-- saves with that knob moved, the knob then set back. The plug-in's state is saved after the load.
	local label = os.getenv ("ORVEX_ARDOUR_PRESET")
	local knob = os.getenv ("ORVEX_ARDOUR_KNOB") or ""
	local plugin = insert:plugin (0)
	-- Each bounce plays a key of its own: a preset loaded meanwhile lets go of the keys held.
	local bounce = function (tag)
		local note = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Held Note")
		assert (not note:isnil (), "the held-note script is not installed")
		assert (track:add_processor_by_index (note, 0, nil, true) == 0, "cannot add the held-note script")
		sleep (0.5)
		local region = track:bounce_range (0, 2 * rate, ARDOUR.InterThreadInfo (), track:main_outs (), false, tag)
		assert (not region:isnil (), "the bounce gave no region")
		print ("orvex-bounce: " .. tag .. " " .. region:source (0):to_filesource ():path ())
		assert (track:remove_processor (note, nil, true) == 0, "cannot remove the held-note script")
	end
	if knob ~= "" then
		-- Each value set is read back, as Ardour's window shows a knob (Ardour hands the value to the
		-- plug-in's controller only then), and played (a bounce), as a running session plays it: the
		-- moved knob's sound is what the loaded preset must sound like, the knob set back the sound
		-- before the load.
		local moved = value_at (insert, knob, tonumber (os.getenv ("ORVEX_ARDOUR_KNOB_AT")))
		local before = get_param (insert, knob)
		set_param (insert, knob, moved)
		get_param (insert, knob)
		bounce ("orvex-saved")
		local saved = plugin:save_preset (label)
		assert (saved.valid, "Ardour did not save the preset " .. label)
		set_param (insert, knob, before)
		get_param (insert, knob)
		bounce ("orvex-before")
		print (string.format ("orvex-knob: %s moved %.6f back %.6f", knob, moved, get_param (insert, knob)))
	end
	-- Ardour's copy of every parameter it lists (title, value), as its generic editor and lanes show it.
	local copy = function (tag)
		for j = 0, plugin:parameter_count () - 1 do
			local ok = false
			local control = plugin:nth_parameter (j, ok)
			if plugin:parameter_is_input (control) then
				print (string.format ("orvex-copy-%s: %s\t%.6f", tag, plugin:parameter_label (control),
					ARDOUR.LuaAPI.get_plugin_insert_param (insert, j, ok)))
			end
		end
	end
	local preset = plugin:preset_by_label (label)
	assert (preset and preset.valid, "Ardour lists no preset " .. label)
	copy ("before")
	print ("orvex-loading: " .. preset.uri)
	assert (plugin:load_preset (preset), "Ardour did not load the preset " .. label)
	print ("orvex-loaded: " .. label)
	copy ("after")
	if knob ~= "" then
		print (string.format ("orvex-param: %s read %.6f", knob, get_param (insert, knob)))
		bounce ("orvex-after")
	end
	Session:save_state ("", false, false, false, false, false)
	print ("orvex-session: " .. dir .. "/session/" .. name .. ".ardour")
elseif mode == "steps-session" then
	local steps = ARDOUR.LuaAPI.new_luaproc (Session, "Orvex Controller Moves")
	assert (not steps:isnil (), "the controller moves script is not installed")
	assert (ARDOUR.LuaAPI.set_processor_param (steps, 0, 1), "cannot choose the steps")
	assert (track:add_processor_by_index (steps, 0, nil, true) == 0, "cannot add the controller moves script")
	cutoff_lane (insert)
	print ("orvex-lane: parameter-" .. control_of (insert, "COARSE_TUNE_FILTER"))
	print (string.format ("orvex-start: %.6f", get_param (insert, "COARSE_TUNE_FILTER")))
	print (string.format ("orvex-range: %.6f %.6f", value_at (insert, "COARSE_TUNE_FILTER", 0),
		value_at (insert, "COARSE_TUNE_FILTER", 1)))
	Session:save_state ("", false, false, false, false, false)
	print ("orvex-session: " .. dir .. "/session/" .. name .. ".ardour")
elseif mode == "steps-roll" then
	if os.getenv ("ORVEX_ARDOUR_STEPS") == "off" then
		local i = 0
		while true do
			local proc = track:nth_processor (i)
			assert (not proc:isnil (), "the track holds no controller moves script")
			if proc:display_name () == "Orvex Controller Moves" then
				proc:deactivate ()
				break
			end
			i = i + 1
		end
	end
	cutoff_lane (insert)
	-- Stopped after the last step, before a Touch lane lets go once the gesture rested.
	roll_to (1.3)
	print (string.format ("orvex-read: %.6f", get_param (insert, "COARSE_TUNE_FILTER")))
	Session:save_state ("", false, false, false, false, false)
	print ("orvex-session: " .. dir .. "/session/" .. name .. ".ardour")
elseif mode == "session" then
	Session:save_state ("", false, false, false, false, false)
	print ("orvex-session: " .. dir .. "/session/" .. name .. ".ardour")
elseif mode == "mixing" then
	-- Ardour's own mixing of one buffer into another (its export mixes its delay lines so), over
	-- destinations and sources at every alignment of 0 to 15 floats and 1 to 64 frames: the cases that
	-- change a float past the destination's end.
	local dst = ARDOUR.DSP.DspShm (512)
	local src = ARDOUR.DSP.DspShm (512)
	local outside = 0
	for at = 0, 15 do
		for from = 0, 15 do
			for frames = 1, 64 do
				local d = dst:to_float (0):array ()
				local s = src:to_float (0):array ()
				for i = 1, 256 do
					d[i] = 7
					s[i] = 1
				end
				ARDOUR.DSP.mix_buffers_no_gain (dst:to_float (at), src:to_float (from), frames)
				for i = at + frames + 1, 256 do
					if d[i] ~= 7 then
						outside = outside + 1
						break
					end
				end
			end
		end
	end
	print ("orvex-mix-outside: " .. outside)
else
	error ("unknown mode " .. mode)
end
print ("orvex-done")
