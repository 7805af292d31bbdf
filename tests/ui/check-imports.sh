#!/usr/bin/env bash
# Fails when the exe imports a DLL that a bare Windows does not have.
set -euo pipefail
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|msvcrt|ole32|oleaut32|msimg32|bcrypt|advapi32|shell32|shlwapi)\.dll$'
imports=$(i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
echo "imports: $(echo $imports)"
[ -n "$imports" ] || { echo "no imports found: not a PE file?"; exit 1; }
bad=$(echo "$imports" | grep -Ev "$allowed" || true)
if [ -n "$bad" ]; then echo "not a system DLL: $bad"; exit 1; fi
