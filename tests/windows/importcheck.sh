#!/bin/sh
# importcheck.sh FOLDER: every DLL that an .exe or .dll in FOLDER (the
# unpacked package) imports is either shipped in FOLDER or a part of Windows,
# and no program file carries debugging information (DWARF sections or a
# symbol table), which ships apart in the symbols zip. Prints each missing
# library with who imports it and each file with what it carries, and fails
# when there is any.
set -eu
folder=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

# What every Windows from 10 on carries, in lower case.
system=' kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
 comdlg32.dll comctl32.dll ws2_32.dll winmm.dll imm32.dll dwmapi.dll uxtheme.dll version.dll
 shlwapi.dll userenv.dll netapi32.dll wtsapi32.dll setupapi.dll mpr.dll dwrite.dll d2d1.dll
 d3d9.dll d3d11.dll d3d12.dll dxgi.dll msvcrt.dll ucrtbase.dll crypt32.dll secur32.dll bcrypt.dll
 ntdll.dll authz.dll shcore.dll winspool.drv opengl32.dll cfgmgr32.dll '
system=" $(echo $system) "

shipped=$(find "$folder" -type f -iname '*.dll' -exec basename {} \; | tr 'A-Z' 'a-z')
binaries=$(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \))
[ -n "$binaries" ] || { echo "importcheck: no .exe or .dll in $folder" >&2; exit 1; }

missing=0
checked=0
for binary in $binaries; do
    checked=$((checked + 1))
    debugging=$("$objdump" -h "$binary" | awk '$2 ~ /^\.(z)?debug/ { print $2 }' | tr '\n' ' ')
    [ -z "$debugging" ] || { echo "importcheck: $(basename "$binary") carries $debugging"; missing=$((missing + 1)); }
    if ! "$objdump" -t "$binary" | grep -q '^no symbols$'; then
        echo "importcheck: $(basename "$binary") carries a symbol table"
        missing=$((missing + 1))
    fi
    for dll in $("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        case $dll in api-ms-win-*|ext-ms-win-*) continue ;; esac
        case $system in *" $dll "*) continue ;; esac
        printf '%s\n' "$shipped" | grep -qx "$dll" && continue
        echo "importcheck: $(basename "$binary") imports $dll, which is neither shipped nor a part of Windows"
        missing=$((missing + 1))
    done
done
[ "$missing" -eq 0 ] || exit 1
echo "importcheck: the imports of $checked binaries are all shipped or part of Windows, and none carries debugging information"
