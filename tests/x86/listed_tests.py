#!/usr/bin/env python3
"""The tests of the 32-bit Windows build as CTest lists them
(`ctest --show-only=json-v1`), run where each can run: a test that is a
Windows program runs whole under Wine in the emulated PC; any other (the
setup of a fixture, such as a locale compiled into the build tree) is a
command of this machine's, run here before the PC boots. A new test of that
build runs in the PC without being named anywhere but where it is declared.
Tests labelled slow stay out, as in every run of the Windows tests.

  listed_tests.py prepare LIST.json TREE TESTS.json
      (here) runs the tests that are not Windows programs, then writes the
      Windows programs' tests to TESTS.json, every path in them made
      relative to the work tree TREE
  listed_tests.py run TESTS.json TREE LOGS
      (in the PC, whose work tree is TREE) runs each of them whole under
      Wine as every test starts it (tests/win32/wine.sh), its output in
      LOGS/NAME.log; prints a line for each, and the whole output of each
      that failed
Either ends with 1 if a test failed.
"""
import json
import os
import re
import subprocess
import sys
import time

# Where the work tree stands in a path written for the PC.
TREE = "@TREE@"
# GoogleTest's counts of what passed and was skipped.
COUNTS = re.compile(r"\[  (PASSED  |SKIPPED )\] \d+ tests?\b")


def listed(path):
    """Each test CTest lists, with its command and the properties it uses."""
    tests = []
    for test in json.load(open(path, encoding="utf-8"))["tests"]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        tests.append({
            "name": test["name"],
            "command": test["command"],
            "cwd": properties.get("WORKING_DIRECTORY", os.getcwd()),
            "environment": dict(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", [])),
            "labels": properties.get("LABELS", []),
            "timeout": properties.get("TIMEOUT", 600),
        })
    return [test for test in tests if "slow" not in test["labels"]]


def is_windows_program(test):
    return test["command"][0].lower().endswith(".exe")


def run(test, command, cwd, environment, log):
    """Runs one test, its output into the file `log`; True if it passed."""
    started = time.monotonic()
    with open(log, "wb") as out:
        try:
            status = subprocess.run(command, cwd=cwd, env={**os.environ, **environment}, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT, timeout=test["timeout"]).returncode
        except subprocess.TimeoutExpired:
            status = "timed out"
    took = time.monotonic() - started
    output = open(log, encoding="utf-8", errors="replace").read()
    if status == 0:
        counts = [line for line in output.splitlines() if COUNTS.match(line)]
        print(f"{test['name']}: passed ({took:.0f} s) {' '.join(counts)}", flush=True)
        return True
    print(f"{test['name']}: FAILED ({status}, {took:.0f} s); its output:\n{output}", flush=True)
    return False


def prepare(list_path, tree, tests_path):
    tree = os.path.realpath(tree)

    def for_the_pc(text):
        return text.replace(tree, TREE)

    ok = True
    windows = []
    for test in listed(list_path):
        if not is_windows_program(test):
            ok &= run(test, test["command"], test["cwd"], test["environment"],
                      os.path.join(os.path.dirname(tests_path), test["name"] + ".log"))
            continue
        windows.append({**test,
                        "command": [for_the_pc(word) for word in test["command"]],
                        "cwd": for_the_pc(test["cwd"]),
                        "environment": {name: for_the_pc(value) for name, value in test["environment"].items()}})
    json.dump(windows, open(tests_path, "w", encoding="utf-8"), indent=1)
    return ok


def run_in_pc(tests_path, tree, logs):
    def in_the_pc(text):
        return text.replace(TREE, tree)

    ok = True
    for test in json.load(open(tests_path, encoding="utf-8")):
        command = [os.path.join(tree, "tests/win32/wine.sh")] + [in_the_pc(word) for word in test["command"]]
        environment = {name: in_the_pc(value) for name, value in test["environment"].items()}
        ok &= run(test, command, in_the_pc(test["cwd"]), environment, os.path.join(logs, test["name"] + ".log"))
    return ok


def main(mode, *arguments):
    return 0 if {"prepare": prepare, "run": run_in_pc}[mode](*arguments) else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
