#!/usr/bin/env python3
"""The rule for keys an uninstall left (installer_keys.py) fed canned
registries: a real uninstall leaves no key, so without this a rule that
checks nothing, or the wrong keys, would pass too.

usage: installer_keys_test.py
"""
import os
import sys

# The checker is imported from beside this file: no compiled copy of it may
# be left there, in the work tree a source package is made from.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installer_keys import identities, keys_left, packed  # noqa: E402

PRODUCT = "1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D"
NAMES = ["ulvo-md5", "Ulvo MD5", "Pellorin Software"]
SYSTEM = r"[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Network]"
WINE_OWN = r"[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Network\{4D36E972-E325-11CE-BFC1-08002BE10318}]"
PRODUCTS = r"[HKEY_CURRENT_USER\Software\Microsoft\Installer\Products"

CASES = [
    # (what, before, after, the keys that must be reported)
    ("nothing left", [SYSTEM], [SYSTEM], []),
    ("a key of Wine's own, new but naming no package", [SYSTEM], [SYSTEM, WINE_OWN], []),
    ("a key that names the program", [SYSTEM], [SYSTEM, r"[HKEY_CURRENT_USER\Software\Classes\Applications\ulvo-md5.exe]"],
     [r"[HKEY_CURRENT_USER\Software\Classes\Applications\ulvo-md5.exe]"]),
    ("a key that names the maker, in another letter case", [], [r"[HKEY_CURRENT_USER\Software\PELLORIN SOFTWARE]"],
     [r"[HKEY_CURRENT_USER\Software\PELLORIN SOFTWARE]"]),
    ("the product's record under its packed code", [SYSTEM], [SYSTEM, PRODUCTS + "\\" + packed(PRODUCT) + "]"],
     [PRODUCTS + "\\" + packed(PRODUCT) + "]"]),
    ("the product's code as it is", [], [r"[HKEY_LOCAL_MACHINE\Uninstall\{" + PRODUCT + "}]"],
     [r"[HKEY_LOCAL_MACHINE\Uninstall\{" + PRODUCT + "}]"]),
    ("a key of the package that was there before the install is not left by it",
     [r"[HKEY_CURRENT_USER\Software\Ulvo MD5]"], [r"[HKEY_CURRENT_USER\Software\Ulvo MD5]"], []),
    ("a key of the package the uninstall removed is not left",
     [r"[HKEY_CURRENT_USER\Software\Ulvo MD5]"], [], []),
]


def main():
    failed = []
    # A code packed by hand: groups of 8, 4 and 4 reversed, then the bytes' digits swapped.
    expected = "87654321DCBA10FE32547698BADCFE10"
    if packed("{12345678-ABCD-EF01-2345-6789ABCDEF01}") != expected:
        failed.append(f"packed: {packed('{12345678-ABCD-EF01-2345-6789ABCDEF01}')}, not {expected}")
    names = identities(NAMES, [PRODUCT])
    for what, before, after, left in CASES:
        found = keys_left(before, after, names)
        if found != left:
            failed.append(f"{what}: reported {found}, not {left}")
    for failure in failed:
        print("FAIL:", failure)
    print(f"{len(CASES) + 1 - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
