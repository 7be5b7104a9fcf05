#!/usr/bin/env python3
"""Each test preset of CMakePresets.json keeps its log in a file of its own,
named after it, in build/test-logs: ./dev.sh test runs one preset a stage,
and a log that a later stage wrote over would hide the earlier stage's
failure.

usage: preset_logs.py CMakePresets.json    (exit 1 and a line a fault)
"""
import json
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


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        found = faults(json.load(file))
    for fault in found:
        print(f"FAIL: {fault}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
