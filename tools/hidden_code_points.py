#!/usr/bin/env python3
"""Prints the table of code points that messages show escaped
(kHiddenCodePoints in src/text/visible_text.cpp): the C1 controls, the line and
paragraph separators, every character of the format category (Cf) and every
default-ignorable code point (the variation selectors, the invisible
fillers, the tag characters and the ranges kept for more of them), as
sorted, merged ranges.

Reads the Unicode Character Database files UnicodeData.txt and
DerivedCoreProperties.txt from the folder given (default
/usr/share/unicode, Debian's unicode-data package).

    tools/hidden_code_points.py [folder] > table.txt
"""
import os
import sys


def ranges_of_category(path, wanted):
    """Code points of UnicodeData.txt whose category is in `wanted`."""
    out = set()
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            cp, name, cat = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = cp
                continue
            start = first if name.endswith(", Last>") else cp
            first = None
            if cat in wanted:
                out.update(range(start, cp + 1))
    return out


def property_points(path, prop):
    """Code points that DerivedCoreProperties.txt gives the property."""
    out = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            points, name = (x.strip() for x in line.split(";"))
            if name != prop:
                continue
            lo, _, hi = points.partition("..")
            out.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return out


def version(folder):
    with open(os.path.join(folder, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        return f.readline().strip("# \n").replace("DerivedCoreProperties-", "").replace(".txt", "")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    points = set(range(0x80, 0xA0))
    points |= ranges_of_category(os.path.join(folder, "UnicodeData.txt"), {"Cf", "Zl", "Zp"})
    points |= property_points(os.path.join(folder, "DerivedCoreProperties.txt"), "Default_Ignorable_Code_Point")
    ranges = []
    for cp in sorted(points):
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    print(f"    // Unicode {version(folder)}, as tools/hidden_code_points.py writes it.")
    for i in range(0, len(ranges), 4):
        row = ", ".join(f"{{0x{lo:04x}, 0x{hi:04x}}}" for lo, hi in ranges[i:i + 4])
        print(f"    {row},")


if __name__ == "__main__":
    main()
