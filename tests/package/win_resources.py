#!/usr/bin/env python3
"""Prints a Windows exe's version resource or application manifest as KEY=VALUE lines, for
check-windows.sh to compare. Usage: win_resources.py version|manifest RESOURCE_FILE, where the
file is the raw resource as `wrestool -x --raw` writes it."""
import struct
import sys
import xml.etree.ElementTree as ET


def node(data, at):
    """One VERSIONINFO node at offset `at`: its key, value bytes, children and end."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length  # text values count UTF-16 units
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = node(data, pos)
        children.append(child)
        pos = (child[3] + 3) & ~3
    return key, value, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def version(data):
    key, fixed, children, _ = node(data, 0)
    print(f"Key={key}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    _, _, file_os, file_type = struct.unpack_from("<4I", fixed, 24)
    print(f"Signature={signature:#010x}")
    print(f"FixedFileVersion={file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}")
    print(f"FixedProductVersion={product_ms >> 16}.{product_ms & 0xFFFF}."
          f"{product_ls >> 16}.{product_ls & 0xFFFF}")
    print(f"FileOS={file_os:#x}")
    print(f"FileType={file_type}")
    for name, _, blocks, _ in children:
        for block, value, entries, _ in blocks:
            if name == "StringFileInfo":
                for entry, string, _, _ in entries:
                    print(f"{block}/{entry}={text(string)}")
            elif name == "VarFileInfo" and block == "Translation":
                for i in range(0, len(value), 4):
                    language, codepage = struct.unpack_from("<HH", value, i)
                    print(f"Translation={language:04X}{codepage:04X}")


def manifest(data):
    root = ET.fromstring(data)
    asm1, asm3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
    compat = "{urn:schemas-microsoft-com:compatibility.v1}"
    print(f"Root={root.tag}")
    identity = root.find(f"{asm1}assemblyIdentity")
    print(f"Version={identity.get('version') if identity is not None else ''}")
    for level in root.iter(f"{asm3}requestedExecutionLevel"):
        print(f"ExecutionLevel={level.get('level')} uiAccess={level.get('uiAccess')}")
    for os_entry in root.iter(f"{compat}supportedOS"):
        print(f"SupportedOS={os_entry.get('Id')}")


if __name__ == "__main__":
    with open(sys.argv[2], "rb") as f:
        {"version": version, "manifest": manifest}[sys.argv[1]](f.read())
