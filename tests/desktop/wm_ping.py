#!/usr/bin/python3
"""Asks a window whether it is alive, the way a window manager does.

  wm_ping.py WINDOW SECONDS

Sends the window a WM_PROTOCOLS client message whose first value is
_NET_WM_PING and waits for the client to send it back to the root window.
Prints the time the answer took; exit 1 when none came in time. A window
whose event loop is busy never answers.
"""
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main(window_id, seconds):
    connection = display.Display()
    root = connection.screen().root
    # Qt sends the answer to the root window for StructureNotify (older
    # versions: SubstructureNotify) and SubstructureRedirect listeners.
    root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
    window = connection.create_resource_object("window", window_id)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    ping = connection.intern_atom("_NET_WM_PING")
    stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF
    window.send_event(event.ClientMessage(window=window, client_type=protocols,
                                          data=(32, [ping, stamp, window_id, 0, 0])),
                      event_mask=X.NoEventMask)
    connection.flush()
    sent = time.monotonic()
    while time.monotonic() - sent < seconds:
        while connection.pending_events():
            answer = connection.next_event()
            if (answer.type == X.ClientMessage and answer.client_type == protocols
                    and answer.data[1][0] == ping and answer.data[1][1] == stamp):
                print("answered in %.3f s" % (time.monotonic() - sent))
                return 0
        time.sleep(0.005)
    print("no answer in %s s" % seconds)
    return 1


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1], 0), float(sys.argv[2])))
