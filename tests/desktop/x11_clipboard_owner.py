#!/usr/bin/python3
"""Holds the X clipboard as a program of the tests' own, and answers as told.

  x11_clipboard_owner.py half
      as a clipboard bridge whose far end has gone: asked for its formats
      (TARGETS), it lists UTF8_STRING at once; asked for the text itself,
      it never answers
  x11_clipboard_owner.py incr TEXT PART [SECONDS]
      hands TEXT over in parts of PART bytes, as a large text is (INCR), each
      part SECONDS (default 0) after the one before was taken

Prints "owner" once it holds the clipboard, and ends when another program
takes the clipboard from it.
"""
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event


def notify(request, property_atom):
    request.requestor.send_event(event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                       selection=request.selection, target=request.target,
                                                       property=property_atom))


def main(argv):
    mode = argv[1] if len(argv) > 1 else ""
    if mode not in ("half", "incr") or (mode == "incr" and len(argv) not in (4, 5)):
        sys.exit(__doc__)
    connection = display.Display()
    window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = connection.intern_atom("CLIPBOARD")
    targets = connection.intern_atom("TARGETS")
    utf8 = connection.intern_atom("UTF8_STRING")
    incr = connection.intern_atom("INCR")
    window.set_selection_owner(clipboard, X.CurrentTime)
    if connection.get_selection_owner(clipboard) != window:
        print("the clipboard could not be taken", file=sys.stderr)
        return 1
    print("owner", flush=True)
    text = argv[2].encode() if mode == "incr" else b""
    part = int(argv[3]) if mode == "incr" else 0
    pause = float(argv[4]) if len(argv) == 5 else 0.0
    # The transfers under way: (requestor window id, property) to what is left.
    left = {}
    while True:
        request = connection.next_event()
        if request.type == X.SelectionClear:
            return 0
        if request.type == X.PropertyNotify and request.state == X.PropertyDelete:
            key = (request.window.id, request.atom)
            if key not in left:
                continue
            time.sleep(pause)
            chunk, left[key] = left[key][:part], left[key][part:]
            request.window.change_property(request.atom, utf8, 8, chunk)
            if not chunk:
                del left[key]
            connection.flush()
            continue
        if request.type != X.SelectionRequest:
            continue
        if request.target == targets:
            request.requestor.change_property(request.property, Xatom.ATOM, 32, [targets, utf8])
            notify(request, request.property)
        elif request.target == utf8 and mode == "incr":
            # The parts follow as the requestor deletes each one it took.
            request.requestor.change_attributes(event_mask=X.PropertyChangeMask)
            left[(request.requestor.id, request.property)] = text
            request.requestor.change_property(request.property, incr, 32, [len(text)])
            notify(request, request.property)
        connection.flush()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
