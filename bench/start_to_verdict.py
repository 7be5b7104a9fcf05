#!/usr/bin/python3
"""Times the window from its start to its verdict, the way a person waits
for it, and reads its peak memory at that moment.

  start_to_verdict.py PROGRAM FILE CAPTION

Starts PROGRAM with FILE and waits until its verdict line announces CAPTION
to assistive technology (the accessibility bus must run, and the program
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Prints the seconds from the start
and the program's peak resident size in KiB, then ends the program.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def main(program, name, caption):
    run = {}

    def on_name_change(event):
        source = event.source
        if ("process" in run and source.name == caption and source.getRoleName() == "label"
                and source.get_process_id() == run["process"].pid):
            run["seconds"] = time.monotonic() - run["start"]
            run["peak"] = peak_kib(run["process"].pid)
            pyatspi.Registry.stop()

    def start():
        run["start"] = time.monotonic()
        run["process"] = subprocess.Popen([program, name])
        return False

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    GLib.timeout_add(500, start)  # once the registry has told everyone of the listener
    GLib.timeout_add(300000, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    run["process"].terminate()
    run["process"].wait()
    if "seconds" not in run:
        sys.exit("no verdict '%s'" % caption)
    print("%.3f %d" % (run["seconds"], run["peak"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
