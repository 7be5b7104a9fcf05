#!/usr/bin/env python3
"""Each test preset of CMakePresets.json keeps its log in a file of its own,
named after it, in build/test-logs: ./dev.sh test runs one preset a stage,
and a log that a later stage wrote over would hide the earlier stage's
failure. And the README's table of stages says of each stage run by one
preset what the presets say: its build folder and its log.

usage: preset_logs.py CMakePresets.json [README.md]   (exit 1 and a line a fault)
"""
import json
import re
import sys


def resolved(preset, by_name):
    """The preset's settings with what it inherits, as CMake merges them: its
    own first, then each parent's in order."""
    merged = {}
    parents = preset.get("inherits", [])
    for parent in [parents] if isinstance(parents, str) else parents:
        for key, value in resolved(by_name[parent], by_name).items():
            merged.setdefault(key, value)
    for key, value in preset.items():
        if isinstance(value, dict) and isinstance(merged.get(key), dict):
            value = {**merged[key], **value}
        merged[key] = value
    return merged


def faults(presets):
    tests = presets.get("testPresets", [])
    by_name = {preset["name"]: preset for preset in tests}
    logs = {}
    found = []
    for preset in tests:
        if preset.get("hidden"):
            continue
        name = preset["name"]
        log = resolved(preset, by_name).get("output", {}).get("outputLogFile")
        if log is None:
            found.append(f"{name} keeps no log")
            continue
        log = log.replace("${presetName}", name)
        if log != f"${{sourceDir}}/build/test-logs/{name}.log":
            found.append(f"{name} keeps its log in {log}, not build/test-logs/{name}.log")
        if log in logs:
            found.append(f"{name} and {logs[log]} keep their logs in one file, {log}")
        logs[log] = name
    if not logs:
        found.append("no test preset at all")
    return found


def readme_faults(presets, readme):
    """The rows of the README's stage table that name one preset: their build
    folder is the preset's, their log, where they name one in test-logs, the
    test preset's of that name."""
    configure = {preset["name"]: preset for preset in presets.get("configurePresets", [])}
    tests = {preset["name"] for preset in presets.get("testPresets", []) if not preset.get("hidden")}
    found = []
    rows = 0
    for line in readme.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 5 or not re.fullmatch(r"`[a-z0-9-]+`", cells[1]):
            continue
        rows += 1
        name = cells[1].strip("`")
        if name not in configure:
            found.append(f"the README names a preset {name} that CMakePresets.json does not have")
            continue
        folder = resolved(configure[name], configure).get("binaryDir", "")
        folder = folder.replace("${sourceDir}/", "").replace("${presetName}", name)
        said = re.match(r"`([^`]+)`", cells[2])
        if not said or said.group(1) != folder:
            found.append(f"the README says {name} builds in {cells[2]}, the preset in {folder}")
        log = re.fullmatch(r"`build/test-logs/([a-z0-9-]+)\.log`", cells[3])
        if log and (log.group(1) != name or name not in tests):
            found.append(f"the README gives {name} the log {cells[3]}, which no test preset {name} writes")
    if not rows:
        found.append("the README has no table of stages")
    return found


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        presets = json.load(file)
    found = faults(presets)
    if len(sys.argv) > 2:
        with open(sys.argv[2], encoding="utf-8") as file:
            found += readme_faults(presets, file.read())
    for fault in found:
        print(f"FAIL: {fault}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
