#!/usr/bin/env python3
"""Sets the mode of every member of an ar archive (a .deb) to 100644, as
dpkg-deb writes them: CPack takes the modes of the files it packs, which the
umask of whoever ran it decides.

usage: armodes.py ARCHIVE
"""
import sys

HEADER = 60


def main(path):
    with open(path, "r+b") as archive:
        if archive.read(8) != b"!<arch>\n":
            sys.exit("armodes: %s is no ar archive" % path)
        offset = 8
        while True:
            archive.seek(offset)
            header = archive.read(HEADER)
            if not header:
                break
            if len(header) != HEADER or header[58:60] != b"`\n":
                sys.exit("armodes: %s has a broken member header at %d" % (path, offset))
            size = int(header[48:58].decode().strip())
            archive.seek(offset + 40)
            archive.write(b"100644".ljust(8))
            offset += HEADER + size + (size % 2)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
