#!/usr/bin/env python3
"""Checks the program's Windows resources and icon file.

  resources_test.py ico FILE      the six-image icon file, image by image
  resources_test.py res FILE.res MANIFEST FILE_VERSION PRODUCT_VERSION MAKER
                                  the compiled resource script
  resources_test.py exe FILE.exe MANIFEST FILE_VERSION PRODUCT_VERSION MAKER
                                  the resources linked into a Windows program
                                  (read with icoutils' wrestool)

The versions and the maker are the build's own: the file version as four
dotted numbers, the product version as three.
"""
import re
import struct
import subprocess
import sys

# (size, bits per pixel, bytes of the image) in file order.
ICON_IMAGES = [(32, 8, 2216), (24, 8, 1736), (16, 8, 1384),
               (32, 32, 4264), (24, 32, 2440), (16, 32, 1128)]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def check_ico(path):
    data = open(path, "rb").read()
    check(len(data) == 13270, "icon file is %d bytes, not 13270" % len(data))
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    check((reserved, kind, count) == (0, 1, 6), "icon header %r" % ((reserved, kind, count),))
    offset = 6 + 16 * 6
    for i, (size, depth, length) in enumerate(ICON_IMAGES):
        w, h, colours, _, planes, bits, nbytes, at = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        check((w, h, colours, planes, bits, nbytes, at) == (size, size, 0, 1, depth, length, offset),
              "directory entry %d: %r" % (i + 1, (w, h, colours, planes, bits, nbytes, at)))
        header = struct.unpack_from("<IiiHHI", data, offset)
        check(header == (40, size, 2 * size, 1, depth, 0),
              "image %d: bitmap header %r" % (i + 1, header))
        offset += length


def utf16z(data, at):
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def align4(n):
    return (n + 3) & ~3


def res_entries(data):
    """(type, name, language, payload) of each entry of a .res file."""
    at, entries = 0, []
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        fields = at + 8
        ids = []
        for _ in range(2):
            if data[fields:fields + 2] == b"\xff\xff":
                ids.append(struct.unpack_from("<H", data, fields + 2)[0])
                fields += 4
            else:
                name, fields = utf16z(data, fields)
                ids.append(name)
        fields = align4(fields)
        _, _, language = struct.unpack_from("<IHH", data, fields)
        payload = data[at + header:at + header + size]
        if size:
            entries.append((ids[0], ids[1], language, payload))
        at = align4(at + header + size)
    return entries


def version_nodes(data, at=0):
    """Walks a version block: yields (key, value bytes, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    key, value_at = utf16z(data, at + 6)
    value_at = align4(value_at)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_bytes]
    children, child = [], align4(value_at + value_bytes)
    while child < at + length:
        node = version_nodes(data, child)
        children.append(node[:3])
        child = align4(child + node[3])
    return key, value, children, length


def exe_entries(path):
    """(type, name, language, payload) of each resource of a Windows program."""
    entries = []
    listing = subprocess.run(["wrestool", "-l", path], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        fields = dict(re.findall(r"--(type|name|language)='?([^' ]*)'?", line))
        kind, name = int(fields["type"]), fields["name"]
        payload = subprocess.run(["wrestool", "-x", "--raw", "--type=%d" % kind, "--name=" + name, path],
                                 check=True, capture_output=True).stdout
        entries.append((kind, int(name) if name.isdigit() else name, int(fields["language"]), payload))
    return entries


def version_words(version):
    """The two 32-bit words of a version block's fixed part for a dotted version."""
    numbers = [int(n) for n in version.split(".")] + [0] * (4 - len(version.split(".")))
    return (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])


def check_entries(entries, manifest_path, file_version, product_version, maker):
    kinds = [(kind, name) for kind, name, _, _ in entries]
    check(sorted(kinds, key=str) == sorted([(14, "MAINICON")] + [(3, i) for i in range(1, 7)] +
                                          [(16, 1), (24, 1)], key=str),
          "resources: %r" % kinds)
    check(all(language == 0 for _, _, language, _ in entries), "a resource is not language neutral")
    by_kind = {(kind, name): payload for kind, name, _, payload in entries}

    icons = [len(by_kind.get((3, i), b"")) for i in range(1, 7)]
    check(icons == [length for _, _, length in ICON_IMAGES], "icon image sizes %r" % icons)

    manifest = open(manifest_path, "rb").read()
    check(by_kind.get((24, 1)) == manifest, "the manifest differs from %s" % manifest_path)

    key, fixed, children, _ = version_nodes(by_kind[(16, 1)])
    check(key == "VS_VERSION_INFO", "version block key %r" % key)
    values = struct.unpack_from("<13I", fixed)
    check(values == (0xFEEF04BD, 0x00010000) + version_words(file_version) + version_words(product_version) +
          (0x3F, 0, 0x40004, 1, 0, 0, 0), "fixed version part %r" % (values,))
    strings, translation = {}, None
    for name, _, blocks in children:
        for block, value, items in blocks:
            if name == "StringFileInfo":
                check(block == "040904E4", "string table %r" % block)
                strings = {k: v.decode("utf-16-le").rstrip("\0") for k, v, _ in items}
            elif block == "Translation":
                translation = value
    check(strings == {"Comments": "", "CompanyName": maker,
                      "FileDescription": "Quickly compare MD5 sums", "FileVersion": file_version,
                      "InternalName": "", "LegalTrademarks": "", "OriginalFilename": "",
                      "ProductName": "", "ProductVersion": product_version}, "version strings %r" % strings)
    check(translation == bytes([0x09, 0x04, 0xE4, 0x04]), "translation %r" % translation)


if __name__ == "__main__":
    if sys.argv[1] == "ico":
        check_ico(sys.argv[2])
    else:
        read = exe_entries if sys.argv[1] == "exe" else lambda path: res_entries(open(path, "rb").read())
        check_entries(read(sys.argv[2]), *sys.argv[3:7])
    for failure in failures:
        print("FAIL:", failure)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)
