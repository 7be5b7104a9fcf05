#!/usr/bin/env python3
"""The installer's rules (msi_rules.py) fed canned tables: the package as
it is passes, and each way of breaking a rule is found. The real package
breaks none, so without this a rule that checks nothing would pass too.

usage: msi_rules_test.py
"""
import copy
import os
import sys

# The checker is imported from beside this file: no compiled copy of it may
# be left there, in the work tree a source package is made from.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import msi_rules  # noqa: E402

# The tables of the package as wixl makes it, cut to the columns the rules read.
GOOD = {
    "Directory": [
        {"Directory": "INSTALLDIR", "Directory_Parent": "UserPrograms", "DefaultDir": "Ulvo MD5"},
        {"Directory": "UserPrograms", "Directory_Parent": "LocalAppDataFolder", "DefaultDir": "Programs"},
        {"Directory": "ProgramMenuFolder", "Directory_Parent": "TARGETDIR", "DefaultDir": "."},
        {"Directory": "TARGETDIR", "Directory_Parent": "", "DefaultDir": "SourceDir"},
        {"Directory": "LocalAppDataFolder", "Directory_Parent": "TARGETDIR", "DefaultDir": "."},
    ],
    "RemoveFile": [
        {"FileKey": "RemoveInstallDir", "FileName": "", "DirProperty": "INSTALLDIR", "InstallMode": "2"},
        {"FileKey": "RemoveUserPrograms", "FileName": "", "DirProperty": "UserPrograms", "InstallMode": "2"},
    ],
    "Component": [
        {"Component": "Program", "Directory_": "INSTALLDIR"},
        {"Component": "StartMenuShortcut", "Directory_": "ProgramMenuFolder"},
    ],
    "File": [
        {"File": "Program", "Component_": "Program", "FileName": "ULVO-MD5.EXE|ulvo-md5.exe"},
        {"File": "License", "Component_": "Program", "FileName": "LICENSE.txt"},
    ],
    "Shortcut": [
        {"Shortcut": "StartMenuShortcut", "Name": "Ulvo MD5", "Target": "[INSTALLDIR]ulvo-md5.exe"},
    ],
}


def changed(table, index, **values):
    """The good tables with one row of one table changed."""
    tables = copy.deepcopy(GOOD)
    tables[table][index].update(values)
    return tables


def without(table, index):
    tables = copy.deepcopy(GOOD)
    del tables[table][index]
    return tables


BROKEN = [
    ("a profile folder left on uninstall", without("RemoveFile", 1), "UserPrograms"),
    ("the program's folder left on uninstall", without("RemoveFile", 0), "INSTALLDIR"),
    ("a removal that names a file removes no folder", changed("RemoveFile", 1, FileName="*.log"), "UserPrograms"),
    ("a removal on install only removes nothing on uninstall", changed("RemoveFile", 1, InstallMode="1"),
     "UserPrograms"),
    ("a shortcut to a file not installed", changed("Shortcut", 0, Target="[INSTALLDIR]other.exe"), "Ulvo MD5"),
    ("a shortcut to the program in another folder", changed("Shortcut", 0, Target="[UserPrograms]ulvo-md5.exe"),
     "Ulvo MD5"),
    ("a shortcut that names no folder", changed("Shortcut", 0, Target="ulvo-md5.exe"), "Ulvo MD5"),
]


def main():
    failed = []
    found = msi_rules.failures(GOOD)
    if found:
        failed.append(f"the good tables: {found}")
    for what, tables, named in BROKEN:
        found = msi_rules.failures(tables)
        if len(found) != 1 or named not in found[0]:
            failed.append(f"{what}: found {found}")
    for failure in failed:
        print("FAIL:", failure)
    print(f"{len(BROKEN) + 1 - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
