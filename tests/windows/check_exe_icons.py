#!/usr/bin/env python3
"""The icons built into a Windows program, checked without Windows.

    check_exe_icons.py PROGRAM.exe FIRST.ico [SECOND.ico ...]

Explorer names an icon of an .exe by its place among the program's icon
groups, in the order of their resource numbers ("kullerfeld.exe,1" is the
second). Each .ico given must be the group at its place: the same images,
byte for byte, in the same order, and the program must have no more
groups than that.
"""
import struct
import sys

RT_ICON = 3
RT_GROUP_ICON = 14


class Program:
    """The resource tree of a PE32+ program, read from its bytes."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE program")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 4 + 2)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit (PE32+) program")
        # The data directories start 112 bytes into PE32+'s optional
        # header; resources are the third.
        self.rsrc_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))
        self.root = self.offset(self.rsrc_rva)

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    def entries(self, directory):
        """(id, offset of what it points at, is a directory) a numbered entry."""
        named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
        at = directory + 16 + 8 * named
        for i in range(numbered):
            name, target = struct.unpack_from("<II", self.data, at + 8 * i)
            yield name, self.root + (target & 0x7FFFFFFF), bool(target & 0x80000000)

    def resources(self, kind):
        """{number: bytes} of one kind, the first language of each."""
        found = {}
        for type_id, names, _ in self.entries(self.root):
            if type_id != kind:
                continue
            for number, languages, _ in self.entries(names):
                _, leaf, _ = next(self.entries(languages))
                rva, size = struct.unpack_from("<II", self.data, leaf)
                at = self.offset(rva)
                found[number] = self.data[at:at + size]
        return found


def group_images(program):
    """The images of each icon group, the groups in the order of their numbers."""
    icons = program.resources(RT_ICON)
    groups = []
    for _, group in sorted(program.resources(RT_GROUP_ICON).items()):
        count = struct.unpack_from("<H", group, 4)[0]
        ids = [struct.unpack_from("<H", group, 6 + 14 * i + 12)[0] for i in range(count)]
        groups.append([icons[i] for i in ids])
    return groups


def ico_images(data):
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for i in range(count):
        size, at = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[at:at + size])
    return images


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        groups = group_images(Program(f.read()))
    wanted = argv[2:]
    failed = False
    for place, ico in enumerate(wanted):
        with open(ico, "rb") as f:
            images = ico_images(f.read())
        if place >= len(groups):
            print(f"{argv[1]} has no icon {place} (for {ico}): {len(groups)} icon groups", file=sys.stderr)
            failed = True
        elif groups[place] != images:
            print(f"{argv[1]}: icon {place} is not {ico} "
                  f"({len(groups[place])} images, the file has {len(images)})", file=sys.stderr)
            failed = True
    if len(groups) > len(wanted):
        print(f"{argv[1]} has {len(groups)} icon groups, expected {len(wanted)}", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
