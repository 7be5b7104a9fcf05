#!/usr/bin/python3
"""Reads a running program the way a screen reader does, over AT-SPI.

  atspi_probe.py verdict PID             the verdict line's name
  atspi_probe.py text PID NAME           the text of the edit named NAME
  atspi_probe.py extents PID ROLE NAME   x y width height of an element on the screen
  atspi_probe.py label-ending PID END    the name of the first label whose name ends so
  atspi_probe.py value PID ROLE NAME     value, lowest and highest of an element with a value
                                         (a progress bar); "none" while it is not showing
  atspi_probe.py status PID              the status line's text
  atspi_probe.py answers PID             how many milliseconds the program took to answer a
                                         question (the text of its Clipboard field), which
                                         only its window's thread answers
  atspi_probe.py record SECONDS          for SECONDS, "PID<tab>NAME" for each change of
                                         the name of a program's verdict line, a line
                                         each, after a line "listening" once it listens

Run by Debian's own /usr/bin/python3, which has pyatspi.
"""
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit("no application with pid %d on the accessibility bus" % pid)


def elements(node):
    yield node
    for child in node:
        if child is not None:
            yield from elements(child)


def is_a(node, role):
    """Whether the node has the role named so ("push button", "label"):
    compared as AT-SPI's role, not as its name, which its versions spell
    differently (Debian 13's calls a push button "button")."""
    return node.getRole() == getattr(pyatspi, "ROLE_" + role.upper().replace(" ", "_"))


def find(pid, role, name):
    for node in elements(application(pid)):
        if is_a(node, role) and node.name == name:
            return node
    sys.exit("no %s named %r" % (role, name))


def is_verdict(node):
    """The verdict line: the label that lies in the main window's client area
    itself (the status bar's text is a label of the status bar)."""
    parent = node.parent
    return (is_a(node, "label") and parent is not None and is_a(parent, "filler")
            and parent.parent is not None and is_a(parent.parent, "frame"))


def verdict(pid):
    for node in elements(application(pid)):
        if is_verdict(node):
            return node
    sys.exit("no verdict line")


def status_line(pid):
    bar = next((node for node in elements(application(pid)) if is_a(node, "status bar")), None)
    if bar is None:
        sys.exit("no status bar")
    labels = [node for node in elements(bar) if is_a(node, "label")]
    return labels[0].name if labels else ""


def answers(pid):
    """Everything is found first, so that only the question itself is
    timed: a text's content is never cached on this side, and a program
    whose window's thread is held answers only once it is let go."""
    import time
    text = find(pid, "text", "Clipboard").queryText()
    start = time.monotonic()
    text.getText(0, -1)
    print(int((time.monotonic() - start) * 1000))


def record(seconds):
    """A program asks the registry which events are listened for as it
    starts, and hears of a listener that comes later only a moment after:
    started before the program, the recorder hears all it announces."""
    def on_name_change(event):
        source = event.source
        if is_verdict(source):
            print("%d\t%s" % (source.get_process_id(), source.name), flush=True)

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)

    def ready():
        print("listening", flush=True)
        return False

    GLib.idle_add(ready)
    pyatspi.Registry.start()


def main(argv):
    command = argv[1]
    if command == "record":
        record(float(argv[2]))
        return 0
    pid = int(argv[2])
    if command == "verdict":
        print(verdict(pid).name)
    elif command == "text":
        node = find(pid, "text", argv[3])
        print(node.queryText().getText(0, -1))
    elif command == "extents":
        box = find(pid, argv[3], argv[4]).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif command == "value":
        node = find(pid, argv[3], argv[4])
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            print("none")
        else:
            value = node.queryValue()
            print(value.currentValue, value.minimumValue, value.maximumValue)
    elif command == "status":
        print(status_line(pid))
    elif command == "answers":
        answers(pid)
    elif command == "label-ending":
        names = [node.name for node in elements(application(pid))
                 if is_a(node, "label") and node.name.endswith(argv[3])]
        if not names:
            sys.exit("no label ends with %r" % argv[3])
        print(names[0])
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
