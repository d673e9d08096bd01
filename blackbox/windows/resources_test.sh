#!/usr/bin/env bash
# resources_test.sh READER PRODUCT VERSION TREE ICONS EXE...: reads each Windows
# program's resources back as Windows reads them (READER, pe_resources.exe,
# started by RUNNER) and checks them: the version resource names the
# product and its version (fixed part and strings), the program's own
# description (its manual page's NAME line, TREE/man/NAME.1, with a capital
# first letter, as Explorer shows it as a title), the copyright
# (TREE/LICENSE's line) and the file's name; the icon of a program with a
# window, or with an icon file in ICONS (the build's resources folder),
# is that file's, read back as Explorer reads it; the application manifest
# declares Windows 7, 8, 8.1 and 10/11, per-monitor DPI awareness (V2, and
# the older form for Windows 8.1 and early 10) and no elevation, with the
# program's name and version in its identity.
set -u
reader=$1 product=$2 version=$3 tree=$4 icons=$5
shift 5
status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
copyright=$(grep -m1 '^Copyright ' "$tree/LICENSE")
for exe in "$@"; do
  name=$(basename "$exe" .exe) failed=0
  fail() { echo "$name.exe: $*"; status=1; failed=1; }
  rm -f "$tmp/icon.ico"
  got=$(${RUNNER:-} "$reader" --icon-to "$tmp/icon.ico" "$exe" </dev/null | tr -d '\r') ||
    fail "$(basename "$reader") read no version resource or no manifest, or an icon Windows does not take"
  description=$(sed -n '/^\.SH NAME/{n;s/^.* \\- //p;q}' "$tree/man/$name.1")
  # As a title in Explorer and the Task Manager: a capital first letter.
  description=${description^}
  case $description in [A-Z]*) ;; *) fail "the NAME line of man/$name.1 does not start with a letter" ;; esac
  version_part=${got%%$'\n'manifest$'\n'*}
  manifest=${got#*$'\n'manifest$'\n'}
  [ "$manifest" != "$got" ] || { fail "no manifest"; manifest=""; }
  printf '%s\n' "$version_part" | sed "s/^/$name.exe: /"
  for want in "version $version.0 $version.0" "ProductName=$product" "ProductVersion=$version" \
    "FileVersion=$version" "FileDescription=$description" "LegalCopyright=$copyright" \
    "OriginalFilename=$name.exe"; do
    grep -qxF "$want" <<<"$version_part" || fail "the version resource has no line '$want'"
  done
  # The icon: a program with a window has one, each program with an icon
  # file in the build carries that file's pictures byte for byte (16, 32
  # and 48 pixels square, 32-bit).
  if [ "$name" = termite_view ] || [ -f "$icons/$name.ico" ]; then
    for size in 16x16 32x32 48x48; do
      grep -qxF "icon $size 32-bit" <<<"$version_part" || fail "the icon has no $size 32-bit image"
    done
    if [ ! -f "$icons/$name.ico" ]; then
      fail "the build made no $icons/$name.ico"
    elif ! cmp -s "$tmp/icon.ico" "$icons/$name.ico"; then
      fail "the icon is not the build's $name.ico as it was drawn"
    fi
  fi
  # The manifest, element by element.
  grep -q '^<?xml version="1.0" encoding="UTF-8" standalone="yes"?>$' <<<"$manifest" ||
    fail "the manifest does not start with its XML declaration"
  grep -qF "<assemblyIdentity type=\"win32\" name=\"$product.$name\" version=\"$version.0\" processorArchitecture=\"amd64\"/>" <<<"$manifest" ||
    fail "the manifest's identity is not $product.$name $version.0 amd64"
  for os in "35138b9a-5d96-4fbd-8e2d-a2440225f93a Windows 7" "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 Windows 8" \
    "1f676c76-80e1-4239-95bb-83d0f6d0da78 Windows 8.1" "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a Windows 10 and 11"; do
    grep -qF "<supportedOS Id=\"{${os%% *}}\"/>" <<<"$manifest" || fail "the manifest does not declare ${os#* }"
  done
  grep -qF '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' <<<"$manifest" ||
    fail "the manifest does not ask to run as the user who starts it"
  grep -qE '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2(, *PerMonitor)?</dpiAwareness>' <<<"$manifest" ||
    fail "the manifest does not declare per-monitor DPI awareness (V2)"
  grep -qF '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' <<<"$manifest" ||
    fail "the manifest does not declare DPI awareness for Windows before 10's 1607"
  [ "$(grep -c '<assembly ' <<<"$manifest")" -eq 1 ] && [ "$(tail -n 1 <<<"$manifest")" = "</assembly>" ] ||
    fail "the manifest is not one assembly element"
  [ "$failed" -eq 0 ] && echo "$name.exe: manifest: Windows 7 to 11, per-monitor DPI aware (V2), as invoker"
done
exit "$status"
