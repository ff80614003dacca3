#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on the names and contents of what it
holds: entries in byte order of their names, every folder listed, each entry
stamped with SOURCE_DATE_EPOCH in UTC (zip's times are local times, so the
time zone would change them otherwise), folders 0755 and files 0644, and no
owner, access time or other extra field.

usage: reprozip.py folder ZIP FOLDER [PREFIX]   the files under FOLDER, named
                                                PREFIX/... where PREFIX is given
       reprozip.py repack ZIP                   ZIP written anew from its own
                                                entries, in place
"""
import os
import sys
import time
import zipfile


def stamp():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None or not epoch.isdigit():
        sys.exit("reprozip: SOURCE_DATE_EPOCH must be set to a number of seconds")
    # A zip cannot hold a time before 1980.
    return time.gmtime(max(int(epoch), 315532800))[:6]


def write(path, entries):
    """entries: (name, bytes or None for a folder), in any order."""
    date = stamp()
    folders = set()
    for name, data in entries:
        parts = name.rstrip("/").split("/")
        for depth in range(1, len(parts) if data is not None else len(parts) + 1):
            folders.add("/".join(parts[:depth]) + "/")
    files = {name: data for name, data in entries if data is not None}
    temporary = path + ".partial"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in sorted(folders | set(files), key=lambda n: n.encode()):
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix, so the modes below are read
            if name in folders:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, files[name], compresslevel=9)
    os.replace(temporary, path)


def files_under(folder):
    """The files under FOLDER, as paths relative to it with "/" between
    names, in byte order; and the folders that hold nothing, the same way."""
    files, empty = [], []
    for top, dirs, names in os.walk(folder):
        relative = os.path.relpath(top, folder).replace(os.sep, "/")
        files.extend(name if relative == "." else relative + "/" + name for name in names)
        if not names and not dirs and top != folder:
            empty.append(relative)
    order = lambda name: name.encode()
    return sorted(files, key=order), sorted(empty, key=order)


def from_folder(folder, prefix):
    files, empty = files_under(folder)
    named = lambda name: (prefix + "/" if prefix else "") + name
    entries = []
    for name in files:
        with open(os.path.join(folder, name), "rb") as stream:
            entries.append((named(name), stream.read()))
    return entries + [(named(name) + "/", None) for name in empty]


def from_zip(path):
    with zipfile.ZipFile(path) as archive:
        return [(info.filename, None if info.is_dir() else archive.read(info))
                for info in archive.infolist()]


def main(arguments):
    if len(arguments) in (3, 4) and arguments[0] == "folder":
        write(arguments[1], from_folder(arguments[2], arguments[3] if len(arguments) == 4 else ""))
    elif len(arguments) == 2 and arguments[0] == "repack":
        write(arguments[1], from_zip(arguments[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
