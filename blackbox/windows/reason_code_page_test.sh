#!/usr/bin/env bash
# reason_code_page_test.sh PROGRAM EXAMPLE_DIR: the system's reason in an
# explanation line is written in the code page of whoever reads it, on a
# French Windows (wine with a French locale, made with localedef into a
# scratch folder), where "access denied" is "Accès refusé": with standard
# error into a file, in the ANSI code page (1252: "Acc\xe8s refus\xe9"), as
# Notepad reads a file without byte-order mark; with standard error a
# console, in the console's output code page (850), which the console
# shows right: wine makes the terminal of script(1) the program's console,
# and turns what the console shows into the terminal's UTF-8. PROGRAM
# fails to create its output file, a folder of that name (5). RUNNER
# starts PROGRAM (the emulator). Exit status 77 (skipped) when no French
# locale can be made or wine has no French text for the reason.
set -u
program=$1 example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# localedef's status is 1 also for warnings; the locale is there or not.
mkdir -p "$work/locales"
localedef -i fr_FR -f UTF-8 "$work/locales/fr_FR.UTF-8" >/dev/null 2>&1
[ -f "$work/locales/fr_FR.UTF-8/LC_CTYPE" ] ||
  { echo "skipped: localedef cannot make fr_FR.UTF-8 (the locales package's sources are missing)"; exit 77; }
mkdir -p "$work/run/output.txt"
cp "$example/input.txt" "$work/run/input.txt"
french="env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LOCPATH=$work/locales LANG=fr_FR.UTF-8"
status=0
(cd "$work/run" && $french ${RUNNER:-} "$program" </dev/null >/dev/null 2>"$work/file.err"); code=$?
[ "$code" -eq 5 ] || { echo "into a file: exit status $code, not 5"; status=1; }
if LC_ALL=C grep -q 'cannot create: Access denied' "$work/file.err"; then
  echo "skipped: wine gives no French text for access denied"
  exit 77
fi
if LC_ALL=C grep -q $'cannot create: Acc\xe8s refus\xe9 (failure 5)\r$' "$work/file.err"; then
  echo "into a file: the reason in code page 1252"
else
  echo "into a file: not 'Acc\\xe8s refus\\xe9' (code page 1252): $(od -An -c "$work/file.err" | tr -s ' ' | tail -n 3)"
  status=1
fi
# A program of its own on the terminal of script: the terminal is its
# standard error, so wine makes it the program's console.
printf '#!/bin/sh\ncd %q && exec %s %s %q </dev/null 2>/dev/tty >/dev/null\n' "$work/run" "$french" \
  "${RUNNER:-}" "$program" >"$work/start"
chmod +x "$work/start"
script -qec "$work/start" /dev/null </dev/null >"$work/console.out" 2>&1
if grep -q 'cannot create: Accès refusé (failure 5)' "$work/console.out"; then
  echo "on a console: shown as 'Accès refusé'"
else
  echo "on a console: not shown as 'Accès refusé': $(tr -d '\033' <"$work/console.out" | tail -c 120)"
  status=1
fi
exit "$status"
