// Checks a download's bill of materials against CycloneDX 1.5's strict JSON
// schema, with the CycloneDX library's own validator, and against what the
// download really holds: every file in FOLDER (but the bill) named with its
// SHA-256 and nothing else, Vandrel with its version, licence and commit,
// every part with its package URL, and what that kind of download must name
// besides: the Qt it carries with what is compiled into it, the Debian
// packages it depends on.
//
// usage: node checkbom.mjs BILL FOLDER deb|windows|windows-symbols|web
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, relative, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "../../tools/node_modules/"));
const CDX = require("@cyclonedx/cyclonedx-library");

const [billPath, folder, kind] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

function filesUnder(top) {
    const found = [];
    for (const name of readdirSync(top)) {
        const path = join(top, name);
        if (statSync(path).isDirectory()) found.push(...filesUnder(path));
        else found.push(path);
    }
    return found;
}

const text = readFileSync(billPath, "utf8");
const validator = new CDX.Validation.JsonStrictValidator("1.5");
const schemaErrors = await validator.validate(text);
check(schemaErrors === null, "the bill breaks CycloneDX 1.5's schema: "
      + JSON.stringify(schemaErrors, null, 1));

const bill = JSON.parse(text);
const program = bill.metadata?.component ?? {};
check(program.name === "Vandrel", "the bill's component is not Vandrel");
check(/^\d+\.\d+\.\d+$/.test(program.version ?? ""), "the bill names no version of Vandrel");
check(program.licenses?.[0]?.license?.id === "MIT", "the bill names no MIT licence for Vandrel");
check(/^[0-9a-f]{40}$/.test(program.pedigree?.commits?.[0]?.uid ?? ""),
      "the bill names no commit that Vandrel was built from");

const components = bill.components ?? [];
const byRef = new Map(components.map((c) => [c["bom-ref"], c]));

// The files, exactly.
const listed = new Map(components.filter((c) => c.type === "file" && c["bom-ref"].startsWith("file:"))
                                  .map((c) => [c.name, c.hashes?.find((h) => h.alg === "SHA-256")?.content]));
const actual = filesUnder(folder).filter((p) => resolve(p) !== resolve(billPath))
    .map((p) => relative(folder, p).split(sep).join("/"));
for (const name of actual) {
    const sum = createHash("sha256").update(readFileSync(join(folder, name))).digest("hex");
    check(listed.has(name), `the bill does not list ${name}`);
    check(!listed.has(name) || listed.get(name) === sum, `the bill's SHA-256 of ${name} is not the file's`);
}
for (const name of listed.keys())
    check(actual.includes(name), `the bill lists ${name}, which the download does not hold`);

// Every part but a file names its licence or its package (a part of Qt's
// whose upstream gives no package URL names its licence alone).
for (const c of components.filter((c) => c.type !== "file"))
    check(c.purl || (c["bom-ref"].startsWith("qt-bundled:") && c.licenses?.length),
          `the bill gives ${c["bom-ref"]} no package URL`);

// What made it: at least a compiler, named by its Debian package.
const tools = components.filter((c) => c.scope === "excluded");
check(tools.some((t) => /compiler/.test(t.description ?? "") && t.purl?.startsWith("pkg:deb/")),
      "the bill names no compiler that built the download, by its Debian package");

if (kind === "deb") {
    // A package counts by its name or by one it provides (Debian 13's
    // libqt6core6t64 provides libqt6core6), as dpkg takes it.
    const provides = (c) => (c.properties ?? []).filter((p) => p.name === "vandrel:debian-provides")
        .flatMap((p) => p.value.split(",").map((e) => e.trim().split(/[ (]/)[0]));
    const depends = components.filter((c) => c["bom-ref"]?.startsWith("depends:"));
    for (const name of ["libqt6core6", "libqt6gui6", "libqt6widgets6", "libc6", "libstdc++6"]) {
        const c = depends.find((d) => d.name === name || provides(d).includes(name));
        check(c?.purl?.startsWith(`pkg:deb/`) && c.version, `the bill does not name the dependency ${name}`);
    }
} else {
    const qt = byRef.get("qt");
    check(/^6\.\d+\.\d+$/.test(qt?.version ?? ""), "the bill names no Qt version");
    check(qt?.licenses?.[0]?.license?.id === "LGPL-3.0-only", "the bill names no licence for Qt");
    check(qt?.pedigree?.ancestors?.[0]?.purl?.startsWith("pkg:deb/debian/qt6-base@"),
          "the bill does not name Qt's Debian source package and version");
    const shippedPatches = actual.filter((n) => /(^|\/)Qt-patches\/[^/]+\.patch$/.test(n))
        .map((n) => n.replace(/^.*Qt-patches\//, "Qt-patches/"));
    const named = (qt?.pedigree?.patches ?? []).map((p) => p.diff?.url);
    check(JSON.stringify(named.sort()) === JSON.stringify(shippedPatches.sort()),
          `the bill names the Qt patches ${named}, the download holds ${shippedPatches}`);
    for (const patch of qt?.components ?? [])
        check(/^[0-9a-f]{64}$/.test(patch.hashes?.[0]?.content ?? ""), `Qt's ${patch.name} has no SHA-256`);
    check(qt?.purl?.startsWith("pkg:generic/TheQtCompany/qtbase@" + qt?.version),
          "the bill gives Qt no package URL");
    // What Qt compiles in of other projects, and in the browser the runtimes
    // that emscripten links in: what a vulnerability scanner looks for, so
    // each is named with its version, licence and package URL.
    const compiledIn = ["qt-bundled:zlib", "qt-bundled:libpng", "qt-bundled:harfbuzz-ng",
                        "qt-bundled:pcre2", "qt-bundled:doubleconversion"];
    if (kind === "web")
        compiledIn.push("qt-bundled:freetype", "emscripten:libc", "emscripten:dlmalloc",
                        "emscripten:compiler-rt", "emscripten:libcxx", "emscripten:libcxxabi");
    for (const ref of compiledIn) {
        const part = byRef.get(ref);
        check(part?.version && part?.licenses?.length && part?.purl?.startsWith("pkg:"),
              `the bill does not name ${ref} with its version, licence and package URL`);
        check(!part || bill.dependencies?.[0]?.dependsOn?.includes(ref),
              `Vandrel's dependencies leave out ${ref}`);
    }
    if (kind === "windows")
        for (const dll of ["libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"])
            check(byRef.get("runtime:" + dll)?.purl?.startsWith("pkg:deb/"),
                  `the bill does not name the Debian package that ${dll} comes from`);
}

for (const failure of failures) console.log("FAIL  " + failure);
console.log(`${bill.components?.length ?? 0} components, ${actual.length} files: `
            + (failures.length ? `${failures.length} checks failed` : "the bill holds"));
process.exit(failures.length ? 1 : 0);
