#!/usr/bin/env python3
"""Holds one key down through the X test extension for longer than the X server's key repeat delay (and ten
of its repeat intervals), on a window of its own holding the focus, and prints how many presses the window got.

    x-held-key.py

Exits 0 when the held key gave one press, 1 when it gave more (the server repeats keys) or none, 2 without a
display, the X test extension or the focus. A test's key press and release reach the server as requests of
their own: on a busy machine the release can come after the repeat delay, and a server that repeats keys then
presses the key again (a Space that starts a transport stops it; a letter typed shows twice).
"""
import ctypes
import ctypes.util
import select
import sys
import time

KEY_PRESS, KEY_RELEASE, MAP_NOTIFY = 2, 3, 19
KEY_PRESS_MASK, KEY_RELEASE_MASK, STRUCTURE_NOTIFY_MASK = 1 << 0, 1 << 1, 1 << 17
XKB_USE_CORE_KEYBOARD = 0x100
XK_A = 0x61
BOUND = 60  # seconds the window may take to be shown and focused on a loaded machine


class KeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int),
                ("rest", ctypes.c_long * 24)]  # an XEvent is 24 longs; room to spare


def library(name):
    found = ctypes.util.find_library(name)
    return ctypes.CDLL(found) if found else None


def main():
    x, xtest = library("X11"), library("Xtst")
    if x is None or xtest is None:
        print("no libX11 or libXtst")
        return 2
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    for name, arguments in (("XSelectInput", [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]),
                            ("XMapWindow", [ctypes.c_void_p, ctypes.c_ulong]),
                            ("XSetInputFocus", [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]),
                            ("XGetInputFocus", [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                                ctypes.POINTER(ctypes.c_int)]),
                            ("XPending", [ctypes.c_void_p]), ("XNextEvent", [ctypes.c_void_p, ctypes.c_void_p]),
                            ("XConnectionNumber", [ctypes.c_void_p]), ("XSync", [ctypes.c_void_p, ctypes.c_int]),
                            ("XKeysymToKeycode", [ctypes.c_void_p, ctypes.c_ulong]),
                            ("XkbGetAutoRepeatRate", [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_uint),
                                                      ctypes.POINTER(ctypes.c_uint)]),
                            ("XCloseDisplay", [ctypes.c_void_p])):
        getattr(x, name).argtypes = arguments
    xtest.XTestQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 4
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    display = x.XOpenDisplay(None)
    if not display:
        print("no display")
        return 2
    numbers = [ctypes.c_int() for _ in range(4)]
    if not xtest.XTestQueryExtension(display, *[ctypes.byref(n) for n in numbers]):
        print("no X test extension")
        return 2
    delay, interval = ctypes.c_uint(660), ctypes.c_uint(40)
    x.XkbGetAutoRepeatRate(display, XKB_USE_CORE_KEYBOARD, ctypes.byref(delay), ctypes.byref(interval))
    held = (delay.value + 10 * interval.value) / 1000.0

    window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 200, 200, 0, 0, 0)
    x.XSelectInput(display, window, KEY_PRESS_MASK | KEY_RELEASE_MASK | STRUCTURE_NOTIFY_MASK)
    x.XMapWindow(display, window)
    event = KeyEvent()
    presses = []

    def take_events():
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == KEY_PRESS:
                presses.append(event.keycode)
            yield event.type

    end = time.monotonic() + BOUND
    mapped = False
    while not mapped and time.monotonic() < end:
        mapped = MAP_NOTIFY in list(take_events())
        if not mapped:
            select.select([x.XConnectionNumber(display)], [], [], 0.1)
    focus, revert = ctypes.c_ulong(), ctypes.c_int()
    while mapped and time.monotonic() < end:
        x.XSetInputFocus(display, window, 1, 0)  # RevertToParent, CurrentTime
        x.XSync(display, 0)
        x.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
        if focus.value == window:
            break
        time.sleep(0.1)
    if focus.value != window:
        print("the window was not %s within %d s" % ("focused" if mapped else "shown", BOUND))
        return 2

    key = x.XKeysymToKeycode(display, XK_A)
    list(take_events())
    presses.clear()
    xtest.XTestFakeKeyEvent(display, key, 1, 0)
    x.XSync(display, 0)
    time.sleep(held)  # the hold itself: the key stays down this long
    xtest.XTestFakeKeyEvent(display, key, 0, 0)
    # The server handled the release before it answers the sync: every press it made is in the queue.
    x.XSync(display, 0)
    list(take_events())
    count = presses.count(key)
    print("presses %d (the key held %d ms; the server's repeat delay %d ms, interval %d ms)"
          % (count, held * 1000, delay.value, interval.value))
    x.XCloseDisplay(display)
    return 0 if count == 1 else 1


if __name__ == "__main__":
    sys.exit(main())
