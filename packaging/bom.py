#!/usr/bin/env python3
"""Writes the CycloneDX 1.5 bill of materials of one download: Vandrel with its
version, licence and commit; the Qt it carries or, for the Debian package, the
Debian packages it depends on; the other libraries shipped and the tools that
built it, each named by its Debian package and version; and every file shipped
with its SHA-256. The same inputs give the same bytes: no time but
SOURCE_DATE_EPOCH, no random serial number, everything in a fixed order.

usage: bom.py DESCRIPTION.json FOLDER BILL
  DESCRIPTION.json  what the build knows (packaging/*.cmake write it)
  FOLDER            the files as they ship (a package's staging folder, the site)
  BILL              where the bill goes, usually inside FOLDER; it is not listed
"""
import hashlib
import json
import os
import subprocess
import sys
import time
import urllib.parse
import uuid

from reprozip import files_under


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


def purl(package, architecture=None):
    vendor, codename = distro()
    qualifiers = {"arch": architecture or package["arch"]}
    if codename:
        qualifiers["distro"] = vendor + "-" + codename
    return "pkg:deb/%s/%s@%s?%s" % (vendor, package["name"],
                                     urllib.parse.quote(package["version"], safe=""),
                                     urllib.parse.urlencode(sorted(qualifiers.items())))


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def shipped_files(folder, bill):
    """Every file under FOLDER but the bill, relative to it, in byte order."""
    return [name for name in files_under(folder)[0]
            if os.path.abspath(os.path.join(folder, name)) != os.path.abspath(bill)]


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
        sys.exit("bom: dpkg-shlibdeps failed: " + said.stderr)
    line = [l for l in said.stdout.splitlines() if l.startswith("shlibs:Depends=")][0]
    entries = [e.strip() for e in line.split("=", 1)[1].split(",") if e.strip()]
    return [(e.split()[0], e) for e in entries]


def component_of_package(package, kind, scope, ref, extra=None):
    component = {"type": kind, "bom-ref": ref, "name": package["name"],
                 "version": package["version"], "scope": scope, "purl": purl(package)}
    component.update(extra or {})
    return component


def main(description_path, folder, bill):
    with open(description_path) as stream:
        described = json.load(stream)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", described["epoch"]))

    program = {
        "type": "application", "bom-ref": "vandrel", "name": "Vandrel",
        "version": described["version"], "description": described["description"],
        "licenses": [{"license": {"id": described["licence"]}}],
        "pedigree": {"commits": [{"uid": described["commit"]}]},
    }
    components, depends = [], []

    qt = described.get("qt")
    if qt:
        source = {"name": "qt6-base", "version": qt["sourceVersion"], "arch": "source"}
        patches = [os.path.join(qt["patchFolder"], os.path.basename(p)) for p in qt["patches"]]
        component = {
            "type": "library", "bom-ref": "qt", "name": "Qt", "version": qt["version"],
            "scope": "required", "licenses": [{"license": {"id": "LGPL-3.0-only"}}],
            "description": "Qt's Core, Gui and Widgets modules and the plugins shipped, built "
                           "from Debian's qt6-base source" + (", patched" if patches else ""),
            "pedigree": {"ancestors": [{"type": "library", "name": "qt6-base",
                                        "version": qt["sourceVersion"], "purl": purl(source)}]},
        }
        if patches:
            component["pedigree"]["patches"] = [{"type": "unofficial", "diff": {"url": p}}
                                                 for p in patches]
            component["components"] = [
                {"type": "file", "bom-ref": "qt-patch:" + os.path.basename(path),
                 "name": shipped, "hashes": [{"alg": "SHA-256", "content": sha256(path)}]}
                for path, shipped in zip(qt["patches"], patches)]
        components.append(component)
        depends.append("qt")

    for path in described.get("runtime", []):
        package = debian_package(path)
        if package is None:
            sys.exit("bom: no Debian package installed " + path)
        ref = "runtime:" + os.path.basename(path)
        components.append(component_of_package(
            package, "library", "required", ref,
            {"description": os.path.basename(path) + ", shipped from this package"}))
        depends.append(ref)

    if described.get("debianBinary"):
        for name, entry in debian_depends(os.path.join(folder, described["debianBinary"])):
            package = package_named(name)
            if package is None:
                sys.exit("bom: the depended-on package %s is not installed" % name)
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

    for tool in described.get("tools", []):
        package = debian_package(tool["command"])
        if package is None:
            sys.exit("bom: no Debian package installed " + tool["command"])
        components.append(component_of_package(
            package, "application", "excluded", "tool:" + package["name"],
            {"description": "builds the download: " + tool["role"]}))

    files = []
    for name in shipped_files(folder, bill):
        files.append({"type": "file", "bom-ref": "file:" + name, "name": name,
                      "hashes": [{"alg": "SHA-256", "content": sha256(os.path.join(folder, name))}]})
    components.extend(files)

    identity = hashlib.sha256(json.dumps([program, components], sort_keys=True).encode())
    document = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.5",
        "serialNumber": uuid.UUID(bytes=identity.digest()[:16], version=5).urn,
        "version": 1,
        "metadata": {
            "timestamp": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(epoch)),
            "component": program,
            "properties": [{"name": "vandrel:download", "value": described["download"]}],
        },
        "components": components,
        "dependencies": [{"ref": "vandrel", "dependsOn": depends}]
                        + [{"ref": ref, "dependsOn": []} for ref in depends],
    }
    temporary = bill + ".partial"
    with open(temporary, "w", encoding="utf-8", newline="\n") as stream:
        json.dump(document, stream, indent=2, ensure_ascii=False)
        stream.write("\n")
    os.chmod(temporary, 0o644)
    os.replace(temporary, bill)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
