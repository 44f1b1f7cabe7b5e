#!/usr/bin/env python3
"""The resources of a Windows image, read back with wrestool (icoutils).

    pe_resources.py IMAGE VERSION COPYRIGHT

Checks that IMAGE has an icon group whose first icon holds 16, 32, 48 and
256 pixel images; a version resource whose fixed file and product versions
and whose FileVersion and ProductVersion strings, in both the English and
the Russian table, are VERSION (with the 0 parts Windows adds), with the
product name, a description and LegalCopyright "Copyright (c) COPYRIGHT";
and a manifest (resource 1 of type 24) that asks for asInvoker, names
Windows 7, 8, 8.1 and 10/11 as supported and holds no element that
Windows 7 does not know. Prints what it read; exits 1 on the first fault.
"""
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
ICON_SIZES = {16, 32, 48, 256}
ENGLISH, RUSSIAN = "040904B0", "041904B0"
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT_V1 = "urn:schemas-microsoft-com:compatibility.v1"
# The manifest's elements that Windows 7 reads (later ones, such as
# dpiAwareness or longPathAware, it refuses or ignores).
WINDOWS7_ELEMENTS = {
    f"{{{ASM_V1}}}assembly", f"{{{ASM_V1}}}assemblyIdentity", f"{{{ASM_V1}}}description",
    f"{{{ASM_V3}}}trustInfo", f"{{{ASM_V3}}}security", f"{{{ASM_V3}}}requestedPrivileges",
    f"{{{ASM_V3}}}requestedExecutionLevel",
    f"{{{COMPAT_V1}}}compatibility", f"{{{COMPAT_V1}}}application", f"{{{COMPAT_V1}}}supportedOS",
}


def fail(message):
    print(f"pe_resources: {message}", file=sys.stderr)
    sys.exit(1)


def resource(image, kind, name=None):
    command = ["wrestool", "--extract", "--raw", f"--type={kind}", image]
    if name is not None:
        command.insert(3, f"--name={name}")
    data = subprocess.run(command, check=True, capture_output=True).stdout
    if not data:
        fail(f"{image} has no resource of type {kind}" + (f" named {name}" if name else ""))
    return data


def check_icon(image):
    group = resource(image, RT_GROUP_ICON)
    reserved, kind, count = struct.unpack_from("<HHH", group)
    if reserved != 0 or kind != 1:
        fail("the icon group is not an icon directory")
    sizes = set()
    for i in range(count):
        width, height = struct.unpack_from("<BB", group, 6 + 14 * i)
        icon_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
        # An entry of 0 stands for 256.
        width, height = width or 256, height or 256
        if width != height:
            fail(f"icon {icon_id} is {width}x{height}")
        resource(image, RT_ICON, icon_id)
        sizes.add(width)
    if sizes != ICON_SIZES:
        fail(f"the icon's sizes are {sorted(sizes)}, not {sorted(ICON_SIZES)}")
    print(f"icon: {count} images, {sorted(sizes)} pixels")


def version_strings(data):
    """The StringFileInfo tables of a version resource: {lang: {key: value}}."""

    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end_key = data.index(b"\0\0", offset + 6)
        while (end_key - offset - 6) % 2:
            end_key = data.index(b"\0\0", end_key + 1)
        key = data[offset + 6:end_key].decode("utf-16-le")
        value_offset = (end_key + 2 + 3) & ~3
        return length, value_length, kind, key, value_offset

    def children(start, end):
        offset = (start + 3) & ~3
        while offset < end:
            length = struct.unpack_from("<H", data, offset)[0]
            if length == 0:
                break
            yield offset
            offset = (offset + length + 3) & ~3

    length, value_length, _, key, value_offset = node(0)
    if key != "VS_VERSION_INFO":
        fail(f"the version resource starts with {key!r}")
    fixed = struct.unpack_from("<13I", data, value_offset)
    if fixed[0] != VS_FIXEDFILEINFO_SIGNATURE:
        fail("the version resource has no fixed file information")
    tables = {}
    for info in children(value_offset + value_length, length):
        info_length, _, _, info_key, info_value = node(info)
        if info_key != "StringFileInfo":
            continue
        for table in children(info_value, info + info_length):
            table_length, _, _, lang, table_value = node(table)
            strings = {}
            for entry in children(table_value, table + table_length):
                entry_length, chars, _, name, text_offset = node(entry)
                text = data[text_offset:text_offset + 2 * chars].decode("utf-16-le").rstrip("\0")
                strings[name] = text
            tables[lang] = strings
    return fixed, tables


def check_version(image, version, copyright_text):
    parts = [int(p) for p in version.split(".")]
    parts += [0] * (4 - len(parts))
    fixed, tables = version_strings(resource(image, RT_VERSION))
    file_ms, file_ls, product_ms, product_ls = fixed[2:6]
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        got = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if got != parts:
            fail(f"the fixed {what} version is {'.'.join(map(str, got))}, not {version}")
    for lang in (ENGLISH, RUSSIAN):
        if lang not in tables:
            fail(f"the version resource has no string table {lang}")
        strings = tables[lang]
        for key in ("FileVersion", "ProductVersion"):
            if strings.get(key) != version:
                fail(f"{lang} {key} is {strings.get(key)!r}, not {version!r}")
        if strings.get("LegalCopyright") != f"Copyright (c) {copyright_text}":
            fail(f"{lang} LegalCopyright is {strings.get('LegalCopyright')!r}")
        for key in ("ProductName", "FileDescription", "CompanyName"):
            if not strings.get(key):
                fail(f"{lang} has no {key}")
        print(f"version {lang}: " + "; ".join(f"{k}={v}" for k, v in sorted(strings.items())))
    if tables[ENGLISH]["FileDescription"] == tables[RUSSIAN]["FileDescription"]:
        fail("the Russian description is the English one")
    if not any("\u0400" <= c <= "\u04ff" for c in tables[RUSSIAN]["FileDescription"]):
        fail("the Russian description has no Cyrillic letter")


def check_manifest(image):
    text = resource(image, RT_MANIFEST, 1)
    root = ET.fromstring(text)
    unknown = {e.tag for e in root.iter()} - WINDOWS7_ELEMENTS
    if unknown:
        fail(f"the manifest has elements Windows 7 does not know: {sorted(unknown)}")
    levels = [e.get("level") for e in root.iter(f"{{{ASM_V3}}}requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        fail(f"the manifest's execution levels are {levels}, not asInvoker")
    ids = {e.get("Id") for e in root.iter(f"{{{COMPAT_V1}}}supportedOS")}
    if ids != set(SUPPORTED_OS):
        fail(f"the manifest's supportedOS are {sorted(ids)}")
    print("manifest: asInvoker; supported: " + ", ".join(SUPPORTED_OS[i] for i in sorted(ids, key=list(SUPPORTED_OS).index)))


def main():
    if len(sys.argv) != 4:
        fail("usage: pe_resources.py IMAGE VERSION COPYRIGHT")
    image, version, copyright_text = sys.argv[1:]
    check_icon(image)
    check_version(image, version, copyright_text)
    check_manifest(image)


if __name__ == "__main__":
    main()
