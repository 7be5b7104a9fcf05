#!/usr/bin/env python3
"""The registry keys an uninstalled package left behind: every key that is
in the registry after the uninstall but was not before it, and that names
the package (the program or its maker, or one of its installers' codes as
Windows Installer writes them in its records, plain or packed). Wine
writes keys of its own while a test runs (its network cards, for one);
those name no package and do not count.

usage: installer_keys.py BEFORE.keys AFTER.keys --name NAME... PACKAGE.msi...
  (a .keys file lists one key a line; prints the keys left, exits 1 if any)
"""
import argparse
import subprocess
import sys


def packed(code):
    """A code as Windows Installer packs it in its records: each of the
    first three groups reversed, then each byte of the last two with its
    two digits swapped."""
    plain = code.strip("{}").replace("-", "")
    last = plain[16:]
    return plain[0:8][::-1] + plain[8:12][::-1] + plain[12:16][::-1] + \
        "".join(last[i + 1] + last[i] for i in range(0, len(last), 2))


def codes(msi):
    """The product and upgrade codes of an installer, and its components'."""
    def rows(table):
        text = subprocess.run(["msiinfo", "export", msi, table], check=True, capture_output=True, text=True).stdout
        return [line.rstrip("\r").split("\t") for line in text.splitlines()[3:] if line]
    found = [value for name, value, *_ in rows("Property") if name in ("ProductCode", "UpgradeCode")]
    found += [row[1] for row in rows("Component") if len(row) > 1 and row[1]]
    return [code.strip("{}") for code in found]


def identities(names, package_codes):
    """What names the package: its names, and each code plain and packed."""
    return list(names) + [form for code in package_codes for form in (code, packed(code))]


def keys_left(before, after, names):
    """The keys of `after` that `before` lacks and that name the package."""
    lowered = [name.lower() for name in names]
    old = set(before)
    return [key for key in after if key not in old and any(name in key.lower() for name in lowered)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("packages", nargs="+")
    parser.add_argument("--name", action="append", default=[])
    arguments = parser.parse_args()
    read = lambda path: open(path, encoding="utf-8").read().splitlines()
    package_codes = [code for msi in arguments.packages for code in codes(msi)]
    left = keys_left(read(arguments.before), read(arguments.after), identities(arguments.name, package_codes))
    for key in left:
        print(key)
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())
