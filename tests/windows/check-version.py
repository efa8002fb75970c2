#!/usr/bin/env python3
"""Checks the version resource of a Windows binary, as Windows shows it in the file's
properties: tests/windows/check-version.py <binary> <product name> <company> <version>
The binary must carry a VERSIONINFO whose ProductName, CompanyName, ProductVersion and
FileVersion are the ones given, and whose numeric file and product versions match the version."""

import struct
import sys

RT_VERSION = 16


def sections(pe):
    pe_offset = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", pe, pe_offset + 6)
    optional = pe_offset + 24
    magic = struct.unpack_from("<H", pe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva = struct.unpack_from("<I", pe, directories + 2 * 8)[0]
    table = optional + optional_size
    found = [struct.unpack_from("<8sIIII", pe, table + 40 * i) for i in range(count)]
    return resource_rva, [(rva, max(virtual, raw), offset) for _, virtual, rva, raw, offset in found]


def to_offset(rva, section_list):
    for start, size, offset in section_list:
        if start <= rva < start + size:
            return offset + rva - start
    raise ValueError(f"RVA {rva:#x} is in no section")


def version_resource(pe):
    resource_rva, section_list = sections(pe)
    if resource_rva == 0:
        return None
    base = to_offset(resource_rva, section_list)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", pe, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", pe, base + directory + 16 + 8 * i)
            yield name, target

    # type, then name, then language; the first of each below the version type
    for name, target in entries(0):
        if name == RT_VERSION and target & 0x80000000:
            level = target & 0x7FFFFFFF
            for _ in range(2):
                level = next(entries(level))[1] & 0x7FFFFFFF
            data_rva, size = struct.unpack_from("<II", pe, base + level)
            start = to_offset(data_rva, section_list)
            return pe[start:start + size]
    return None


def parse_block(data, offset):
    """One VS_VERSIONINFO-style block: (key, value bytes, children, end offset)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_start = offset + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[position:position + value_bytes]
    position = (position + value_bytes + 3) & ~3
    children = []
    while position < end:
        child = parse_block(data, position)
        children.append(child)
        position = (child[3] + 3) & ~3
    return key, value, children, end


def main():
    if len(sys.argv) != 5:
        print("usage: check-version.py <binary> <product name> <company> <version>")
        return 2
    binary, product, company, version = sys.argv[1:5]
    with open(binary, "rb") as f:
        pe = f.read()

    resource = version_resource(pe)
    if resource is None:
        print(f"check-version: {binary} has no version resource")
        return 1

    key, fixed, children, _ = parse_block(resource, 0)
    strings = {}
    for child in children:
        if child[0] == "StringFileInfo":
            for table in child[2]:
                for entry in table[2]:
                    strings[entry[0]] = entry[1].decode("utf-16-le").rstrip("\0")

    numbers = [int(n) for n in version.split(".")] + [0, 0, 0, 0]
    expected_numbers = tuple(numbers[:4])
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", fixed, 8)
    file_numbers = (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF)
    product_numbers = (product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16, product_ls & 0xFFFF)

    print(f"  {key}: " + ", ".join(f"{k} '{v}'" for k, v in sorted(strings.items())))
    expected = {"ProductName": product, "CompanyName": company, "ProductVersion": version, "FileVersion": version}
    failures = [f"{k} is '{strings.get(k)}', expected '{v}'" for k, v in expected.items() if strings.get(k) != v]
    if file_numbers != expected_numbers or product_numbers != expected_numbers:
        failures.append(f"numeric versions {file_numbers} and {product_numbers}, expected {expected_numbers}")
    for failure in failures:
        print(f"  {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
