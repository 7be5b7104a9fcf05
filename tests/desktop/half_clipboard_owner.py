#!/usr/bin/python3
"""Holds the X clipboard as a clipboard bridge whose far end has gone does.

  half_clipboard_owner.py

Asked for its formats (TARGETS), it lists UTF8_STRING at once; asked for the
text itself, it never answers. Prints "owner" once it holds the clipboard,
and ends when another program takes the clipboard from it.
"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    connection = display.Display()
    window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = connection.intern_atom("CLIPBOARD")
    targets = connection.intern_atom("TARGETS")
    utf8 = connection.intern_atom("UTF8_STRING")
    window.set_selection_owner(clipboard, X.CurrentTime)
    if connection.get_selection_owner(clipboard) != window:
        print("the clipboard could not be taken", file=sys.stderr)
        return 1
    print("owner", flush=True)
    while True:
        request = connection.next_event()
        if request.type == X.SelectionClear:
            return 0
        if request.type != X.SelectionRequest or request.target != targets:
            continue  # the text: never handed over
        request.requestor.change_property(request.property, Xatom.ATOM, 32, [targets, utf8])
        request.requestor.send_event(event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                           selection=request.selection, target=request.target,
                                                           property=request.property))
        connection.flush()


if __name__ == "__main__":
    sys.exit(main())
