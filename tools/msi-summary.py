#!/usr/bin/python3
"""Puts the package code and the build's time into an installer's summary
information, in place: wixl writes a random package code and the time of
the day there, so that two builds of one commit would differ.

    msi-summary.py MSI PACKAGE_CODE EPOCH

PACKAGE_CODE is a GUID ({...} or bare); EPOCH the seconds since 1970 that
the creation and last-save times become. The stream keeps its size (a GUID
is as long as any other), so olefile rewrites it where it lies. Needs
Debian's python3-olefile.
"""
import struct
import sys

import olefile

STREAM = "\x05SummaryInformation"
PID_REVISION = 9  # the package code
PID_CREATE_TIME = 12
PID_LAST_SAVE_TIME = 13
VT_LPSTR = 30
VT_FILETIME = 64
# FILETIME counts 100 ns from 1601; the Unix epoch is this many seconds later.
FILETIME_UNIX_OFFSET = 11644473600
FILETIME_TICKS = 10_000_000


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: msi-summary.py MSI PACKAGE_CODE EPOCH")
    path, code, epoch = sys.argv[1], sys.argv[2].strip("{}").upper(), int(sys.argv[3])
    code_bytes = ("{" + code + "}").encode("ascii") + b"\0"
    filetime = struct.pack("<Q", (epoch + FILETIME_UNIX_OFFSET) * FILETIME_TICKS)

    ole = olefile.OleFileIO(path, write_mode=True)
    data = bytearray(ole.openstream(STREAM).read())
    # One property set: its offset follows the header and its format ID.
    (section,) = struct.unpack_from("<I", data, 28 + 16)
    _, count = struct.unpack_from("<II", data, section)
    seen = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        where = section + offset
        (kind,) = struct.unpack_from("<I", data, where)
        if pid == PID_REVISION and kind == VT_LPSTR:
            (length,) = struct.unpack_from("<I", data, where + 4)
            if length != len(code_bytes):
                sys.exit(f"msi-summary.py: the package code there is {length} bytes long")
            data[where + 8:where + 8 + length] = code_bytes
            seen.add(pid)
        elif pid in (PID_CREATE_TIME, PID_LAST_SAVE_TIME) and kind == VT_FILETIME:
            data[where + 4:where + 12] = filetime
            seen.add(pid)
    missing = {PID_REVISION, PID_CREATE_TIME, PID_LAST_SAVE_TIME} - seen
    if missing:
        sys.exit(f"msi-summary.py: {path} has no summary property {sorted(missing)}")
    ole.write_stream(STREAM, bytes(data))
    ole.close()


if __name__ == "__main__":
    main()
