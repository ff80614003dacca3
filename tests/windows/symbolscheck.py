#!/usr/bin/env python3
"""symbolscheck.py FOLDER: every .exe and .dll in FOLDER (the zip and the
symbols zip unpacked into one folder) names its debugging information in a
debug link, and that file lies beside it with the checksum the link records
and holds what a debugger reads: DWARF sections or a symbol table."""
import pathlib
import subprocess
import sys
import zlib

OBJDUMP = "x86_64-w64-mingw32-objdump"


def debug_link(binary):
    """The name and CRC-32 that the file's .gnu_debuglink section records."""
    dump = subprocess.run([OBJDUMP, "-s", "-j", ".gnu_debuglink", str(binary)],
                          capture_output=True, text=True, check=True).stdout
    data = bytearray()
    for line in dump.splitlines():
        fields = line.split()
        if len(fields) < 2 or not all(c in "0123456789abcdef" for c in fields[0]):
            continue
        for word in fields[1:5]:
            if len(word) % 2 or not all(c in "0123456789abcdef" for c in word):
                break
            data += bytes.fromhex(word)
    if not data:
        return None, None
    name = data.split(b"\0", 1)[0].decode()
    offset = (len(name) + 1 + 3) // 4 * 4
    return name, int.from_bytes(data[offset:offset + 4], "little")


def readable(debug_file):
    headers = subprocess.run([OBJDUMP, "-h", str(debug_file)], capture_output=True,
                             text=True, check=True).stdout
    if any(".debug_" in line for line in headers.splitlines()):
        return True
    symbols = subprocess.run([OBJDUMP, "-t", str(debug_file)], capture_output=True,
                             text=True, check=True).stdout
    return "[" in symbols  # a symbol table's entries


def main():
    folder = pathlib.Path(sys.argv[1])
    faults = []
    binaries = [p for p in folder.rglob("*") if p.suffix.lower() in (".exe", ".dll")]
    for binary in binaries:
        name, crc = debug_link(binary)
        where = binary.relative_to(folder)
        if name is None:
            faults.append(f"{where} has no debug link")
            continue
        debug_file = binary.with_name(name)
        if name != binary.name + ".debug" or not debug_file.is_file():
            faults.append(f"{where} links {name}, which the symbols zip does not hold beside it")
        elif zlib.crc32(debug_file.read_bytes()) != crc:
            faults.append(f"{where}: the checksum of {name} is not the one its link records")
        elif not readable(debug_file):
            faults.append(f"{where}: {name} holds no debugging sections and no symbols")
    for fault in faults:
        print("symbolscheck:", fault)
    if not binaries:
        print(f"symbolscheck: no .exe or .dll in {folder}")
        return 1
    if faults:
        return 1
    print(f"symbolscheck: the debugging information of {len(binaries)} program files "
          "is in the symbols zip, each matching its link")
    return 0


sys.exit(main())
