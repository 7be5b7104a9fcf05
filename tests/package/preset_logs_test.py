#!/usr/bin/env python3
"""preset_logs.py fed the project's presets and README, which it must pass,
and broken ones it must fail: one log file for every preset, a log
elsewhere, in the logs' folder under another name or in a folder inside
it, a preset without a log; a README whose stage table gives a preset
another build folder, another preset's log (that of the preset it shares
its build folder with, too) or a log no test preset writes, or names no
preset.

usage: preset_logs_test.py CMakePresets.json README.md"""
import copy
import json
import os
import sys

# The checker is imported from beside this file: no compiled copy of it may
# be left there, in the work tree a source package is made from.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preset_logs  # noqa: E402

with open(sys.argv[1], encoding="utf-8") as file:
    good = json.load(file)
with open(sys.argv[2], encoding="utf-8") as file:
    readme = file.read()
failures = []
if preset_logs.faults(good):
    failures.append(f"the project's presets fail: {preset_logs.faults(good)}")
if preset_logs.readme_faults(good, readme):
    failures.append(f"the project's README fails: {preset_logs.readme_faults(good, readme)}")


def broken(change):
    presets = copy.deepcopy(good)
    change(presets)
    return presets


def base(presets):
    return next(p for p in presets["testPresets"] if p["name"] == "base")


def one_file(presets):
    base(presets)["output"]["outputLogFile"] = "${sourceDir}/build/test-logs/all.log"


def elsewhere(presets):
    base(presets)["output"]["outputLogFile"] = "${sourceDir}/build/${presetName}.log"


def another_name(presets):
    base(presets)["output"]["outputLogFile"] = "${sourceDir}/build/test-logs/${presetName}-run.log"


def a_folder_inside(presets):
    base(presets)["output"]["outputLogFile"] = "${sourceDir}/build/test-logs/logs/${presetName}.log"


def no_log(presets):
    del base(presets)["output"]["outputLogFile"]


def a_child_overrides(presets):
    test = next(p for p in presets["testPresets"] if p["name"] == "tsan")
    test["output"] = {"outputLogFile": "${sourceDir}/build/test-logs/test.log"}


for change in (one_file, elsewhere, another_name, a_folder_inside, no_log, a_child_overrides):
    if not preset_logs.faults(broken(change)):
        failures.append(f"{change.__name__}: passed")
def replaced(old, new):
    if old not in readme:
        failures.append(f"the README has no {old}")
    return readme.replace(old, new)


broken_readmes = {
    "another build folder": replaced("| `tsan` | `build/tsan` |", "| `tsan` | `build/thread` |"),
    "another log": replaced("`build/test-logs/sanitize.log`", "`build/test-logs/tsan.log`"),
    "the log of the preset it shares a build folder with": replaced(
        "`build/test-logs/test-windows.log`", "`build/test-logs/test.log`"),
    "a log no test preset writes": replaced(
        "| `build/windows-x64` | |", "| `build/windows-x64` | `build/test-logs/windows-x64.log` |"),
    "a preset that is not there": replaced("| `tsan` |", "| `thread-sanitizer` |"),
    "no table": "\n".join(line for line in readme.splitlines() if not line.startswith("| `")),
}
for what, broken_readme in broken_readmes.items():
    if not preset_logs.readme_faults(good, broken_readme):
        failures.append(f"a README with {what}: passed")
for failure in failures:
    print(f"FAIL: {failure}")
sys.exit(1 if failures else 0)
