#!/usr/bin/env python3
"""What a Windows shortcut (.lnk) points at, for the installer test.

    shell_link.py FILE

Prints three lines: the target's local path (from the link information),
the working folder and the icon's location (from the string data); a
field the file lacks is an empty line. Exits 1 when FILE is no shell link.
"""
import struct
import sys

HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_TARGET_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
HAS_NAME = 0x4
HAS_RELATIVE_PATH = 0x8
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80
# The link information's offset of the local base path.
LOCAL_BASE_PATH_OFFSET = 16


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE \
            or data[4:20] != LINK_CLSID:
        sys.exit(f"shell_link.py: {sys.argv[1]} is no shell link")
    (flags,) = struct.unpack_from("<I", data, 0x14)
    offset = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        (size,) = struct.unpack_from("<H", data, offset)
        offset += 2 + size
    target = ""
    if flags & HAS_LINK_INFO:
        (size,) = struct.unpack_from("<I", data, offset)
        (base,) = struct.unpack_from("<I", data, offset + LOCAL_BASE_PATH_OFFSET)
        if base:
            start = offset + base
            target = data[start:data.index(b"\0", start)].decode("cp1252")
        offset += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, offset)
            offset += 2
            if flags & IS_UNICODE:
                strings[flag] = data[offset:offset + 2 * count].decode("utf-16-le").rstrip("\0")
                offset += 2 * count
            else:
                strings[flag] = data[offset:offset + count].decode("cp1252").rstrip("\0")
                offset += count
    print(target)
    print(strings.get(HAS_WORKING_DIR, ""))
    print(strings.get(HAS_ICON_LOCATION, ""))


if __name__ == "__main__":
    main()
