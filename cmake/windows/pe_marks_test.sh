#!/usr/bin/env bash
# pe_marks_test.sh OBJDUMP EXE...: shows the PE header of each Windows
# program (its DllCharacteristics and the DLLs it imports) and checks what
# a standalone, hardened .exe must have: DYNAMIC_BASE with HIGH_ENTROPY_VA
# (ASLR anywhere in the 64-bit space) and NX_COMPAT (DEP); no time stamp
# (Time/Date 0, so two builds give the same bytes); the stack protector
# linked in (__stack_chk_fail, from the static libssp; looked for only in
# an .exe that has its symbols, as the test build's do); and no DLL imported
# but those that come with Windows, so that nothing has to be shipped or
# found beside the .exe (a libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll, libssp-0.dll or SDL2.dll would fail it).
set -u
objdump=$1
shift
# The DLLs of Windows itself that the programs, their runtime and SDL2
# import, in lower case.
system_dlls="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
  setupapi.dll shell32.dll user32.dll version.dll winmm.dll ws2_32.dll ntdll.dll"
system_dlls=" $(printf '%s ' $system_dlls)"
status=0
for exe in "$@"; do
  name=$(basename "$exe")
  headers=$(TZ=UTC "$objdump" -p "$exe") || { echo "$name: $objdump cannot read it"; status=1; continue; }
  flags=$(printf '%s\n' "$headers" |
    sed -n '/^DllCharacteristics/,/^[A-Z]/{/^DllCharacteristics/p;/^[[:space:]]/p}' | tr -s ' \t\n' ' ')
  dlls=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
  echo "$name: $flags"
  echo "$name: imports $(printf '%s ' $dlls)"
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    case " $flags " in
      *" $flag "*) ;;
      *) echo "$name: FAIL: no $flag in DllCharacteristics"; status=1 ;;
    esac
  done
  stamp=$(printf '%s\n' "$headers" | sed -n 's/^Time\/Date[[:space:]]*//p')
  case $stamp in
    "Thu Jan  1 00:00:00 1970") ;;
    *) echo "$name: FAIL: time stamp $stamp (want none)"; status=1 ;;
  esac
  for dll in $dlls; do
    lower=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
    case $system_dlls in
      *" $lower "*) ;;
      *) echo "$name: FAIL: imports $dll, which Windows does not have"; status=1 ;;
    esac
  done
  symbols=$("$objdump" -t "$exe" 2>/dev/null | grep -c '^\[')
  if [ "$symbols" -eq 0 ]; then
    echo "$name: linked without symbols: the stack protector is not looked for"
  elif ! "$objdump" -t "$exe" | grep -q '__stack_chk_fail$'; then
    echo "$name: FAIL: no stack protector (__stack_chk_fail) linked in"
    status=1
  fi
done
exit "$status"
