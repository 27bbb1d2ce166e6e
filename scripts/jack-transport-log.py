#!/usr/bin/env python3
"""Logs the JACK server's transport (JACK_DEFAULT_SERVER) from one client, until it is ended (SIGTERM).

    jack-transport-log.py

A host that drives JACK's transport (Qtractor) shows there, outside its window, that a key really
started or stopped it and how far it has played. One client for the whole run: a client joining the
server while the transport changes state can hold the change up. Prints "ready" once connected, then
"STATE SECONDS" (stopped, rolling, starting, looping) whenever the state changes and every 0.1 s;
exits 2 when no JACK server answers.
"""
import ctypes
import ctypes.util
import signal
import sys
import time

STATES = {0: 'stopped', 1: 'rolling', 2: 'looping', 3: 'starting', 4: 'starting'}
NO_START_SERVER = 0x01


def main():
    jack = ctypes.CDLL(ctypes.util.find_library('jack') or 'libjack.so.0')
    jack.jack_client_open.restype = ctypes.c_void_p
    jack.jack_client_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    jack.jack_transport_query.restype = ctypes.c_int
    jack.jack_transport_query.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    jack.jack_get_current_transport_frame.restype = ctypes.c_uint32
    jack.jack_get_current_transport_frame.argtypes = [ctypes.c_void_p]
    jack.jack_get_sample_rate.restype = ctypes.c_uint32
    jack.jack_get_sample_rate.argtypes = [ctypes.c_void_p]
    jack.jack_client_close.argtypes = [ctypes.c_void_p]

    status = ctypes.c_int(0)
    client = jack.jack_client_open(b'transport-log', NO_START_SERVER, ctypes.byref(status))
    if not client:
        print('no JACK server answers (status 0x%x)' % status.value, flush=True)
        return 2
    ending = []
    signal.signal(signal.SIGTERM, lambda *_: ending.append(True))
    try:
        rate = jack.jack_get_sample_rate(client) or 1
        print('ready', flush=True)
        last_state, last_line = None, 0.0
        while not ending:
            state = STATES.get(jack.jack_transport_query(client, None), 'unknown')
            now = time.monotonic()
            if state != last_state or now - last_line >= 0.1:
                seconds = jack.jack_get_current_transport_frame(client) / float(rate)
                print('%s %.3f' % (state, seconds), flush=True)
                last_state, last_line = state, now
            time.sleep(0.02)
    finally:
        jack.jack_client_close(client)
    return 0


if __name__ == '__main__':
    sys.exit(main())
