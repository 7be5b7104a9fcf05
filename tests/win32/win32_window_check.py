#!/usr/bin/env python3
"""Checks the Windows program's main window as another process reads it
(tests/win32/window_reader.cpp, "controls") and as a screenshot shows it:

- the four edits are named after their frames, whatever the verdict says;
- the verdict line reads the verdict (its text and its accessible name);
- the status bar is 23 pixels high along the bottom of the client area, and
  the verdict line lies directly on it, one pixel high while empty and
  otherwise as high as a line of its text, so that none of it is cut off;
- no pixel inside a frame is black, apart from the edits and the button;
- during a run (RUNNING given), the progress shows as the system's standard
  progress control, on the status bar.

usage: win32_window_check.py CONTROLS SCREENSHOT.png WINDOW_X WINDOW_Y VERDICT [RUNNING]
WINDOW_X, WINDOW_Y: where the screenshot's window lies on the screen.
Prints what is wrong and exits 1, or exits 0.
"""
import subprocess
import sys

STATUS_BAR_HEIGHT = 23
EDIT_NAMES = ["Filename", "Clipboard", "MD5 Sum", "SHA-1"]  # in the window's order
WS_VISIBLE = 0x10000000
BS_GROUPBOX = 0x7
# A frame's client area lies 2 pixels inside its border and below its caption.
FRAME_INSET = (2, 16, 2, 2)  # left, top, right, bottom


def read_controls(path):
    client, text_height, controls = None, None, []
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\r\n").split("\t")
        if fields[0] == "client":
            client = [int(v) for v in fields[1].split(",")]
        elif fields[0] == "verdict-text":
            text_height = int(fields[1])
        elif len(fields) == 5:
            kind, style, place, text, name = fields
            controls.append({"kind": kind, "style": int(style, 16), "place": [int(v) for v in place.split(",")],
                             "text": text, "name": name})
    return client, text_height, controls


def pixels(shot):
    width, height = (int(v) for v in subprocess.check_output(
        ["identify", "-format", "%w %h", shot]).split())
    data = subprocess.check_output(["convert", shot, "-depth", "8", "rgb:-"])
    return width, height, data


def main(controls_path, shot, window_x, window_y, verdict, running):
    problems = []
    client, text_height, controls = read_controls(controls_path)
    visible = [c for c in controls if c["style"] & WS_VISIBLE]

    names = [c["name"] for c in controls if c["kind"] == "Edit"]
    if names != EDIT_NAMES:
        problems.append(f"the edits are named {names}, not {EDIT_NAMES}")

    bars = [c for c in visible if c["kind"] == "msctls_statusbar32"]
    lines = [c for c in visible if c["kind"] == "Static"]
    if len(bars) != 1 or len(lines) != 1:
        problems.append(f"{len(bars)} status bars and {len(lines)} verdict lines")
    else:
        bar, line = bars[0]["place"], lines[0]
        if line["text"] != verdict or line["name"] != verdict:
            problems.append(f"the verdict line shows '{line['text']}' and is named '{line['name']}', "
                            f"not '{verdict}'")
        if bar != [0, client[3] - STATUS_BAR_HEIGHT, client[2], STATUS_BAR_HEIGHT]:
            problems.append(f"the status bar lies at {bar} in a client area of {client[2]}x{client[3]}")
        x, y, w, h = line["place"]
        if y + h != bar[1] or x != 0 or w != client[2]:
            problems.append(f"the verdict line lies at {line['place']}, not on the status bar at {bar[1]}")
        if (h == 1) != (verdict == ""):
            problems.append(f"the verdict line is {h} pixels high with the verdict '{verdict}'")
        if verdict and h < text_height:
            problems.append(f"the verdict line is {h} pixels high, its text {text_height}")

    progress = [c for c in visible if c["kind"] == "msctls_progress32"]
    if running and (len(progress) != 1 or len(bars) != 1 or progress[0]["place"][1] < bars[0]["place"][1]):
        problems.append(f"during a run, the progress controls shown: {progress}")
    if not running and progress:
        problems.append("a progress bar shows with no run under way")

    # What may be black: the edits and the buttons, which paint themselves.
    width, height, data = pixels(shot)
    left, top = client[0] - window_x, client[1] - window_y
    own = [c["place"] for c in visible if c["kind"] == "Edit"
           or (c["kind"] == "Button" and c["style"] & 0xF != BS_GROUPBOX)]

    def painted_by_a_control(px, py):
        return any(x <= px < x + w and y <= py < y + h for x, y, w, h in own)

    for frame in (c for c in visible if c["kind"] == "Button" and c["style"] & 0xF == BS_GROUPBOX):
        x, y, w, h = frame["place"]
        black = 0
        for py in range(y + FRAME_INSET[1], y + h - FRAME_INSET[3]):
            for px in range(x + FRAME_INSET[0], x + w - FRAME_INSET[2]):
                sx, sy = left + px, top + py
                if painted_by_a_control(px, py) or not (0 <= sx < width and 0 <= sy < height):
                    continue
                offset = 3 * (sy * width + sx)
                if data[offset:offset + 3] == b"\0\0\0":
                    black += 1
        if black:
            problems.append(f"{black} black pixels inside the frame '{frame['text']}'")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5],
                  len(sys.argv) > 6 and sys.argv[6] == "running"))
