#!/usr/bin/env python3
"""Checks an installer's tables against Windows Installer's own rules where
Wine's msiexec is more forgiving than Windows:

- every folder the package makes in the user's profile is removed on
  uninstall (a RemoveFile row with no file name for it, as ICE64 asks):
  Windows leaves such a folder behind otherwise, Wine does not;
- every shortcut points at a file the package installs, in the folder that
  file goes to.

usage: msi_rules.py PACKAGE.msi   (reads its tables with msiinfo)
"""
import subprocess
import sys

# The folders of the user's profile, as Windows Installer names them.
PER_USER = {"AppDataFolder", "LocalAppDataFolder", "PersonalFolder", "ProgramMenuFolder", "StartMenuFolder",
            "DesktopFolder", "StartupFolder", "FavoritesFolder", "TemplateFolder", "MyPicturesFolder"}

# The tables the rules read.
TABLES = ("Directory", "RemoveFile", "Component", "File", "Shortcut")


def table(msi, name):
    """The rows of one table, each a dict by column name."""
    text = subprocess.run(["msiinfo", "export", msi, name], check=True, capture_output=True, text=True).stdout
    lines = [line.rstrip("\r") for line in text.splitlines()]
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t") + [""] * len(columns))) for line in lines[3:] if line]


def failures(tables):
    """What breaks the rules in `tables`, a dict of each table's rows."""
    found = []
    directories = {row["Directory"]: row for row in tables["Directory"]}

    def in_profile(directory):
        while directory:
            if directory in PER_USER:
                return True
            directory = directories[directory]["Directory_Parent"]
        return False

    made = [d for d, row in directories.items()
            if d not in PER_USER and row["DefaultDir"] != "." and in_profile(row["Directory_Parent"])]
    removed = {row["DirProperty"] for row in tables["RemoveFile"]
               if not row["FileName"] and row["InstallMode"] in ("2", "3")}
    for directory in made:
        if directory not in removed:
            found.append(f"the folder {directory} in the user's profile is not removed on uninstall")

    components = {row["Component"]: row["Directory_"] for row in tables["Component"]}
    installed = {(components[row["Component_"]], row["FileName"].split("|")[-1]) for row in tables["File"]}
    for shortcut in tables["Shortcut"]:
        target = shortcut["Target"]
        folder, _, name = target.partition("]")
        if not folder.startswith("[") or (folder[1:], name) not in installed:
            found.append(f"the shortcut {shortcut['Name']} points at {target}, which the package does not install")
    return found


def main(msi):
    found = failures({name: table(msi, name) for name in TABLES})
    for failure in found:
        print("FAIL:", failure)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
