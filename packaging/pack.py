#!/usr/bin/env python3
"""Finishes Vandrel's downloads so that the same sources give the same bytes:
no time but SOURCE_DATE_EPOCH, no random serial number, everything in a fixed
order. packaging/package.cmake runs it.

usage: pack.py bill FOLDER BILL [what the build knows]
                                 the CycloneDX 1.5 bill of materials of the
                                 files in FOLDER, written to BILL (usually in
                                 FOLDER; it is not listed)
       pack.py finish FOLDER BILL ZIP [--prefix PREFIX] [what the build knows]
                                 the bill, then a zip of the files under
                                 FOLDER, named PREFIX/... where PREFIX is
                                 given, then SHA256SUMS beside the zip, as
                                 sha256sum writes it
       pack.py made PACKAGE...   CPack's packages as they ship: each zip
                                 written anew, each .deb's member modes set,
                                 and SHA256SUMS in the folder CPack copies
                                 them into (--into)

The bill names Vandrel with its version, licence and commit; the Qt it carries
with the parts of other projects compiled into it, or, for the Debian package,
the Debian packages it depends on; the other libraries shipped and the tools
that built it, each by its Debian package and version; and every file shipped
with its SHA-256.
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import time
import urllib.parse
import uuid
import zipfile


def fail(message):
    sys.exit("pack: " + message)


def epoch_of(arguments):
    """The time the build passed (the commit's, or the SOURCE_DATE_EPOCH it
    was configured with), else SOURCE_DATE_EPOCH: CPack's steps take it from
    their environment, which the build sets."""
    value = getattr(arguments, "epoch", None) or os.environ.get("SOURCE_DATE_EPOCH")
    if value is None or not str(value).isdigit():
        fail("SOURCE_DATE_EPOCH must be set to a number of seconds")
    return int(value)


def write_whole(path, write):
    """write(temporary path); the file appears under path only once whole."""
    temporary = path + ".partial"
    write(temporary)
    os.replace(temporary, path)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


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


# --- zips -------------------------------------------------------------------

def write_zip(path, entries, epoch):
    """A zip whose bytes depend only on the names and contents of entries,
    (name, bytes or None for a folder) in any order: entries in byte order of
    their names, every folder listed, each stamped with the epoch in UTC
    (zip's times are local times, so the time zone would change them
    otherwise), folders 0755 and files 0644, and no owner, access time or
    other extra field."""
    # A zip cannot hold a time before 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    folders = set()
    for name, data in entries:
        parts = name.rstrip("/").split("/")
        for depth in range(1, len(parts) if data is not None else len(parts) + 1):
            folders.add("/".join(parts[:depth]) + "/")
    files = {name: data for name, data in entries if data is not None}

    def write(temporary):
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
    write_whole(path, write)


def zip_folder(path, folder, prefix, epoch):
    files, empty = files_under(folder)
    named = lambda name: (prefix + "/" if prefix else "") + name
    entries = []
    for name in files:
        with open(os.path.join(folder, name), "rb") as stream:
            entries.append((named(name), stream.read()))
    write_zip(path, entries + [(named(name) + "/", None) for name in empty], epoch)


def repack_zip(path, epoch):
    """A zip written anew from its own entries: CPack's carries local times
    and the modes and order of the files on disk."""
    with zipfile.ZipFile(path) as archive:
        entries = [(info.filename, None if info.is_dir() else archive.read(info))
                   for info in archive.infolist()]
    write_zip(path, entries, epoch)


# --- ar archives ------------------------------------------------------------

AR_HEADER = 60


def ar_modes(path):
    """Every member of an ar archive (a .deb) given mode 100644, as dpkg-deb
    writes them: CPack takes the modes of the files it packs, which the
    umask of whoever ran it decides."""
    with open(path, "r+b") as archive:
        if archive.read(8) != b"!<arch>\n":
            fail("%s is no ar archive" % path)
        offset = 8
        while True:
            archive.seek(offset)
            header = archive.read(AR_HEADER)
            if not header:
                break
            if len(header) != AR_HEADER or header[58:60] != b"`\n":
                fail("%s has a broken member header at %d" % (path, offset))
            size = int(header[48:58].decode().strip())
            archive.seek(offset + 40)
            archive.write(b"100644".ljust(8))
            offset += AR_HEADER + size + (size % 2)


# --- checksums --------------------------------------------------------------

def write_sums(folder, packages=()):
    """FOLDER/SHA256SUMS, a line for each file in FOLDER in sha256sum's own
    form, so "sha256sum -c SHA256SUMS" there checks every download beside it;
    PACKAGES are files to be copied into FOLDER next, each counted under the
    name it takes there."""
    paths = {name: os.path.join(folder, name) for name in os.listdir(folder)
             if os.path.isfile(os.path.join(folder, name))
             and name != "SHA256SUMS" and not name.endswith(".partial")}
    for package in packages:
        paths[os.path.basename(package)] = package
    # In the order of the names, as sha256sum given a sorted list writes them.
    lines = "".join("%s  %s\n" % (sha256(paths[name]), name)
                    for name in sorted(paths, key=lambda n: n.encode()))

    def write(temporary):
        with open(temporary, "w", encoding="utf-8", newline="\n") as stream:
            stream.write(lines)
    write_whole(os.path.join(folder, "SHA256SUMS"), write)


# --- the bill of materials --------------------------------------------------

def run(*command):
    """The command's output without its last newline: an empty last field
    stays."""
    return subprocess.run(command, capture_output=True, text=True).stdout.rstrip("\n")


def distro():
    fields = {}
    with open("/etc/os-release") as release:
        for line in release:
            key, _, value = line.strip().partition("=")
            fields[key] = value.strip('"')
    return fields.get("ID", "debian"), fields.get("VERSION_CODENAME", "")


def debian_package(path):
    """The Debian package that installed PATH (or what it links to), with its
    version and architecture, or None for a file of no package."""
    for candidate in (path, os.path.realpath(path)):
        owner = run("dpkg-query", "-S", candidate)
        if owner and ":" in owner:
            name = owner.split(":", 1)[0].split(",")[0].strip()
            return package_named(name)
    return None


def package_named(name):
    said = run("dpkg-query", "-W", "-f=${Package}\t${Version}\t${Architecture}\t${Provides}\n", name)
    if not said:
        return None
    package, version, architecture, provides = said.splitlines()[0].split("\t")
    return {"name": package.split(":")[0], "version": version, "arch": architecture,
            "provides": provides}


def deb_purl(package, architecture=None):
    vendor, codename = distro()
    qualifiers = {"arch": architecture or package["arch"]}
    if codename:
        qualifiers["distro"] = vendor + "-" + codename
    return "pkg:deb/%s/%s@%s?%s" % (vendor, package["name"],
                                     urllib.parse.quote(package["version"], safe=""),
                                     urllib.parse.urlencode(sorted(qualifiers.items())))


def debian_depends(binary):
    """The packages the Debian package depends on, as dpkg-shlibdeps names them
    for its Depends field: (name, the field's entry)."""
    work = os.path.join(os.path.dirname(os.path.abspath(binary)), ".vandrel-shlibdeps")
    os.makedirs(os.path.join(work, "debian"), exist_ok=True)
    with open(os.path.join(work, "debian", "control"), "w") as control:
        control.write("Source: vandrel\n\nPackage: vandrel\nArchitecture: any\n")
    said = subprocess.run(["dpkg-shlibdeps", "-O", os.path.abspath(binary)], cwd=work,
                          capture_output=True, text=True)
    subprocess.run(["rm", "-rf", work])
    if said.returncode != 0:
        fail("dpkg-shlibdeps failed: " + said.stderr)
    lines = [l for l in said.stdout.splitlines() if l.startswith("shlibs:Depends=")]
    if not lines:
        fail("dpkg-shlibdeps named no shlibs:Depends for %s: it said %r" % (binary, said.stdout))
    entries = [e.strip() for e in lines[0].split("=", 1)[1].split(",") if e.strip()]
    return [(e.split()[0], e) for e in entries]


def component_of_package(package, kind, scope, ref, extra=None):
    component = {"type": kind, "bom-ref": ref, "name": package["name"],
                 "version": package["version"], "scope": scope, "purl": deb_purl(package)}
    component.update(extra or {})
    return component


# Qt's own copies of other projects, by the folder of the Qt source's
# src/3rdparty that holds each, and what of Qt's configuration compiles each
# into the libraries shipped: the features that must be on ("feature") or off
# ("!feature"), as the Qt's installed configuration headers define them. The
# hash functions are compiled into Qt Core's QCryptographicHash whatever the
# configuration.
QT_BUNDLED = [
    ("zlib", ["!system_zlib"]),
    ("libpng", ["png", "!system_png"]),
    ("harfbuzz-ng", ["harfbuzz", "!system_harfbuzz"]),
    ("pcre2", ["regularexpression", "!system_pcre2"]),
    ("double-conversion", ["doubleconversion", "!system_doubleconversion"]),
    ("freetype", ["freetype", "!system_freetype"]),
    ("libjpeg", ["jpeg", "!system_jpeg"]),
    ("md4c", ["textmarkdownreader", "!system_textmarkdownreader"]),
    ("tinycbor", ["cborstreamreader"]),
    ("easing", ["easingcurve"]),
    ("md4", []), ("md5", []), ("sha1", []), ("sha3", []), ("blake2", []), ("rfc6234", []),
]

# Where a part's attribution names no package URL (Qt 6.4's name none), the
# one its upstream releases under, as later Qt's attributions name it.
QT_BUNDLED_PURLS = {
    "zlib": "pkg:github/madler/zlib@v$<VERSION>",
    "libpng": "pkg:github/pnggroup/libpng@v$<VERSION>",
    "harfbuzz-ng": "pkg:github/harfbuzz/harfbuzz@$<VERSION>",
    "pcre2": "pkg:github/PCRE2Project/pcre2@pcre2-$<VERSION>",
    "pcre2-sljit": "pkg:github/PCRE2Project/pcre2@$<VERSION>",
    "doubleconversion": "pkg:github/google/double-conversion@v$<VERSION>",
    "tinycbor": "pkg:github/intel/tinycbor@v$<VERSION>",
    "blake2": "pkg:github/BLAKE2/BLAKE2@$<VERSION>",
}


def qt_features(prefix):
    """The features of the Qt installed in PREFIX, as its configuration
    headers define them: name to on (1) or off (-1). The public headers of
    Core and Gui first, their private ones after."""
    features = {}
    include = os.path.join(prefix, "include")
    headers = [os.path.join(include, "QtCore", "qconfig.h")]
    for module in ("QtCore", "QtGui"):
        headers.append(os.path.join(include, module, module.lower() + "-config.h"))
        for top, _, names in os.walk(os.path.join(include, module)):
            headers.extend(os.path.join(top, name) for name in names
                           if name == module.lower() + "-config_p.h")
    for header in headers:
        if not os.path.exists(header):
            continue
        with open(header) as stream:
            for line in stream:
                found = re.match(r"#define QT_FEATURE_(\w+) (-?1)\b", line)
                if found:
                    features.setdefault(found.group(1), int(found.group(2)))
    if not features:
        fail("no configuration headers of Qt in " + include)
    return features


def attributions(folder, part):
    """The entries of the part's qt_attribution.json (one or a list)."""
    path = os.path.join(folder, part, "qt_attribution.json")
    if not os.path.exists(path):
        fail("Qt's source holds no attribution of %s (%s)" % (part, path))
    with open(path, encoding="utf-8") as stream:
        # Qt's attribution files may hold line breaks inside strings.
        said = json.loads(stream.read(), strict=False)
    return said if isinstance(said, list) else [said]


def licence_of(entry):
    """A CycloneDX licence from an attribution: its SPDX expression, or the
    licence's name where it gives none."""
    expression = (entry.get("LicenseId") or "").strip()
    if expression:
        return {"expression": expression}
    name = (entry.get("License") or "").strip()
    if not name:
        fail("Qt's attribution of %s names no licence" % entry.get("Id"))
    return {"license": {"name": name}}


def purl_of(template, version, part):
    """A package URL from an attribution's template: $<VERSION> is the
    version, $<VERSION_DASHED> the same with dashes for dots, each
    percent-encoded as a package URL carries it ("+" too)."""
    values = {"VERSION": version, "VERSION_DASHED": version.replace(".", "-")}

    def value(found):
        if found.group(1) not in values or not version:
            fail("Qt's attribution of %s gives the package URL %s, with nothing for %s"
                 % (part, template, found.group(0)))
        return urllib.parse.quote(values[found.group(1)], safe="")
    return re.sub(r"\$<(\w+)>", value, template)


def qt_bundled(prefix, folder):
    """The components of the other projects compiled into that Qt."""
    features = qt_features(prefix)
    on = lambda condition: (features.get(condition[1:], -1) != 1 if condition.startswith("!")
                            else features.get(condition, -1) == 1)
    components = []
    for part, conditions in QT_BUNDLED:
        if not all(on(condition) for condition in conditions):
            continue
        for entry in attributions(folder, part):
            # Some parts (a hash function's reference code) have no version.
            version = str(entry.get("Version") or "").strip()
            component = {
                "type": "library", "bom-ref": "qt-bundled:" + entry["Id"], "name": entry["Name"],
                "scope": "required", "licenses": [licence_of(entry)],
                "description": "compiled into Qt from its src/3rdparty/" + part
                               + (": " + entry["QtUsage"] if entry.get("QtUsage") else ""),
            }
            if version:
                component["version"] = version
            purl = entry.get("PURL")
            if isinstance(purl, list):
                purl = purl[0]
            purl = purl or QT_BUNDLED_PURLS.get(entry["Id"])
            if purl:
                component["purl"] = purl_of(purl, version, entry["Id"])
            components.append(component)
    return components


# emscripten's runtimes, linked into the browser's program: each with a file
# of emscripten's system/lib that holds its source (Debian's package leaves
# out some licence files; its copyright file names the licences) and its
# licence.
EMSCRIPTEN_RUNTIMES = [
    ("libc", "musl, emscripten's C library", "libc/musl/COPYRIGHT", "MIT"),
    ("dlmalloc", "dlmalloc, emscripten's memory allocator", "dlmalloc.c", "CC0-1.0"),
    ("compiler-rt", "compiler-rt, the compiler's runtime", "compiler-rt/readme.txt",
     "Apache-2.0 WITH LLVM-exception"),
    ("libcxx", "libc++, the C++ library", "libcxx/readme.txt", "Apache-2.0 WITH LLVM-exception"),
    ("libcxxabi", "libc++abi, the C++ ABI library", "libcxxabi/readme.txt",
     "Apache-2.0 WITH LLVM-exception"),
    ("embind", "embind and the JavaScript runtime, emscripten's own", "embind/bind.cpp",
     "MIT OR NCSA"),
]


def emscripten_runtimes(compiler):
    """The components of emscripten's runtimes, from the Debian package that
    holds the compiler, their sources in its system/lib."""
    package = debian_package(compiler)
    if package is None:
        fail("no Debian package installed " + compiler)
    system = os.path.join(os.path.dirname(os.path.realpath(compiler)), "system", "lib")
    components = []
    for ref, name, source, licence in EMSCRIPTEN_RUNTIMES:
        if not os.path.exists(os.path.join(system, source)):
            fail("emscripten's %s is not in %s (no %s)" % (name, system, source))
        components.append({
            "type": "library", "bom-ref": "emscripten:" + ref, "name": name,
            "version": package["version"], "scope": "required",
            "licenses": [{"expression": licence}],
            "description": "linked into the program from emscripten's system/lib/"
                           + (os.path.dirname(source) or source),
            "purl": deb_purl(package),
        })
    return components


def bill(arguments):
    folder, bill_path = arguments.folder, arguments.bill
    program = {
        "type": "application", "bom-ref": "vandrel", "name": "Vandrel",
        "version": arguments.version, "description": arguments.description,
        "licenses": [{"license": {"id": arguments.licence}}],
        "pedigree": {"commits": [{"uid": arguments.commit}]},
    }
    components, depends = [], []

    if arguments.qt:
        source = {"name": "qt6-base", "version": arguments.qt_source_version, "arch": "source"}
        patches = [arguments.qt_patch_folder + "/" + os.path.basename(p) for p in arguments.qt_patch]
        component = {
            "type": "library", "bom-ref": "qt", "name": "Qt", "version": arguments.qt,
            "scope": "required", "licenses": [{"license": {"id": "LGPL-3.0-only"}}],
            "purl": "pkg:generic/TheQtCompany/qtbase@" + arguments.qt,
            "description": "Qt's Core, Gui and Widgets modules and the plugins shipped, built "
                           "from Debian's qt6-base source" + (", patched" if patches else ""),
            "pedigree": {"ancestors": [{"type": "library", "name": "qt6-base",
                                        "version": arguments.qt_source_version,
                                        "purl": deb_purl(source)}]},
        }
        if patches:
            component["pedigree"]["patches"] = [{"type": "unofficial", "diff": {"url": p}}
                                                 for p in patches]
            component["components"] = [
                {"type": "file", "bom-ref": "qt-patch:" + os.path.basename(path),
                 "name": shipped, "hashes": [{"alg": "SHA-256", "content": sha256(path)}]}
                for path, shipped in zip(arguments.qt_patch, patches)]
        components.append(component)
        depends.append("qt")
        if arguments.qt_prefix and arguments.qt_attributions:
            for part in qt_bundled(arguments.qt_prefix, arguments.qt_attributions):
                components.append(part)
                depends.append(part["bom-ref"])

    if arguments.emscripten:
        for runtime in emscripten_runtimes(arguments.emscripten):
            components.append(runtime)
            depends.append(runtime["bom-ref"])

    for path in arguments.runtime:
        package = debian_package(path)
        if package is None:
            fail("no Debian package installed " + path)
        ref = "runtime:" + os.path.basename(path)
        components.append(component_of_package(
            package, "library", "required", ref,
            {"description": os.path.basename(path) + ", shipped from this package"}))
        depends.append(ref)

    if arguments.debian_binary:
        for name, entry in debian_depends(os.path.join(folder, arguments.debian_binary)):
            package = package_named(name)
            if package is None:
                fail("the depended-on package %s is not installed" % name)
            ref = "depends:" + name
            properties = [{"name": "vandrel:debian-depends", "value": entry}]
            # Debian 13 renamed some libraries (libqt6core6t64), which
            # provide their old names.
            if package["provides"]:
                properties.append({"name": "vandrel:debian-provides", "value": package["provides"]})
            components.append(component_of_package(
                package, "library", "required", ref,
                {"description": "a Debian package this package depends on",
                 "properties": properties}))
            depends.append(ref)

    # One component for each package that built the download, naming every
    # role it played.
    tools = {}
    for role, command in arguments.tool:
        package = debian_package(command)
        if package is None:
            fail("no Debian package installed " + command)
        tools.setdefault(package["name"], (package, []))[1].append(role)
    for name, (package, roles) in tools.items():
        components.append(component_of_package(
            package, "application", "excluded", "tool:" + name,
            {"description": "builds the download: " + ", ".join(roles)}))

    for name in files_under(folder)[0]:
        if os.path.abspath(os.path.join(folder, name)) == os.path.abspath(bill_path):
            continue
        components.append({"type": "file", "bom-ref": "file:" + name, "name": name,
                           "hashes": [{"alg": "SHA-256",
                                       "content": sha256(os.path.join(folder, name))}]})

    identity = hashlib.sha256(json.dumps([program, components], sort_keys=True).encode())
    document = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.5",
        "serialNumber": uuid.UUID(bytes=identity.digest()[:16], version=5).urn,
        "version": 1,
        "metadata": {
            "timestamp": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(epoch_of(arguments))),
            "component": program,
            "properties": [{"name": "vandrel:download", "value": arguments.download}],
        },
        "components": components,
        "dependencies": [{"ref": "vandrel", "dependsOn": depends}]
                        + [{"ref": ref, "dependsOn": []} for ref in depends],
    }

    def write(temporary):
        with open(temporary, "w", encoding="utf-8", newline="\n") as stream:
            json.dump(document, stream, indent=2, ensure_ascii=False)
            stream.write("\n")
        os.chmod(temporary, 0o644)
    write_whole(bill_path, write)


# --- the commands -----------------------------------------------------------

def knows(parser):
    """What the build knows of the download, for its bill."""
    parser.add_argument("--download", required=True, help="the download's kind: deb, windows, web, ...")
    parser.add_argument("--version", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--epoch", help="the time the download carries (else SOURCE_DATE_EPOCH)")
    parser.add_argument("--description", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--qt", help="the version of the Qt the download carries")
    parser.add_argument("--qt-source-version", help="Debian's qt6-base version it was built from")
    parser.add_argument("--qt-patch-folder", default="Qt-patches")
    parser.add_argument("--qt-patch", action="append", default=[], help="a patch that Qt was built with")
    parser.add_argument("--qt-prefix", help="where that Qt is installed")
    parser.add_argument("--qt-attributions", help="Qt's src/3rdparty, its attribution files")
    parser.add_argument("--emscripten", help="emscripten's compiler, whose runtimes are linked in")
    parser.add_argument("--debian-binary", help="the program whose libraries name the dependencies")
    parser.add_argument("--runtime", action="append", default=[], help="a library shipped from a Debian package")
    parser.add_argument("--tool", action="append", nargs=2, default=[], metavar=("ROLE", "COMMAND"))


def main(argv):
    parser = argparse.ArgumentParser(prog="pack.py", description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)

    command = commands.add_parser("bill")
    command.add_argument("folder")
    command.add_argument("bill")
    knows(command)

    command = commands.add_parser("finish")
    command.add_argument("folder")
    command.add_argument("bill")
    command.add_argument("zip")
    command.add_argument("--prefix", default="")
    knows(command)

    command = commands.add_parser("made")
    command.add_argument("packages", nargs="+")
    command.add_argument("--into", required=True, help="the folder CPack copies the packages into")
    command.add_argument("--epoch")

    arguments = parser.parse_args(argv)
    if arguments.command == "bill":
        bill(arguments)
    elif arguments.command == "finish":
        arguments.bill = os.path.join(arguments.folder, arguments.bill)
        bill(arguments)
        os.makedirs(os.path.dirname(os.path.abspath(arguments.zip)), exist_ok=True)
        zip_folder(arguments.zip, arguments.folder, arguments.prefix, epoch_of(arguments))
        write_sums(os.path.dirname(os.path.abspath(arguments.zip)))
    elif arguments.command == "made":
        for package in arguments.packages:
            if package.endswith(".zip"):
                repack_zip(package, epoch_of(arguments))
            elif package.endswith(".deb"):
                ar_modes(package)
        write_sums(arguments.into, arguments.packages)


if __name__ == "__main__":
    main(sys.argv[1:])
