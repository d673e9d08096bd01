#!/usr/bin/env bash
# windows_manuals_test.sh TREE: the manuals and README.txt of the Windows
# bundle, each page of TREE/man rendered as the bundle renders it
# (windows_manual and windows_readme of scripts/targets/windows.sh), speak Windows:
# - no rendering names a thing that only Linux has: a shell command (cat
#   -A, printf, sed, unix2dos), a named pipe, a link, ulimit, a signal, an
#   X server or Wayland, an errno name, a Linux path, a man page section or
#   a man page's heading (NAME(1), "User Commands"), a directory or a
#   terminal (Windows has folders and console windows), Linux's hardening
#   (ELF, relro) or Linux's own reason texts, nor says it was written for
#   Linux;
# - prose stays within 80 columns (commands and messages, which stand
#   indented, may run longer), a heading's underline is as long as the
#   heading, and the top line of a manual names its file (NAME.txt);
# - where a text tells to save without a byte-order mark as "UTF-8", it
#   names "ANSI" too, the choice of Notepad before Windows 10 1903;
# - README.txt's hardening names ASLR, DEP and the stack protector;
# - every failure number that a rendering lists under EXIT STATUS is one
#   the Windows mapping gives (built from common/os_error_windows.def, the
#   rows the code builds it from) or one of the programs' own (106, 200 to
#   207, 255), and the shared page names the number that the mapping gives
#   each Windows file error with Windows' meaning of it.
# The check first proves on a made-up rendering that it sees a Linux word.
set -u
tree=$(cd "$1" && pwd) || exit 1
ROOT=$tree
# shellcheck source=../scripts/targets/windows.sh
source "$tree/scripts/targets/windows.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "$*"; status=1; }

# What only Linux has, as extended regular expressions.
linux_only=(
  'FIFO' 'named pipe' 'symbolic link' 'symlink' 'ulimit' 'prlimit' '\bSIG[A-Z]{2,}' '\bsignals?\b'
  'X server' 'Wayland' '\bX11\b' 'X error' 'xdotool' 'xkill' 'unix2dos' 'dos2unix' 'cat -A'
  '\bsed\b' 'printf' 'tr -d' '\btrap\b' '/dev/' '/usr/' '\bE(PIPE|IO|NOENT|ACCES|ROFS|NXIO)\b'
  'errno' '\^M\$' '^ *\$ ' '\b[a-z_-]+\([178]\)' '\bman -l' 'No such file or directory'
  'Is a directory' 'Permission denied' 'No space left on device' 'Read-only file system'
  'Input/output error' 'Linux editor'
  '\b[A-Z_-]+\([178]\)' 'User Commands' 'Miscellaneous Information Manual'
  '\bdirector(y|ies)\b' '\bterminals?\b' 'written for Linux' '\bELF\b' 'relro' '-z now'
)
# linux_words FILE: the lines of FILE that name a Linux-only thing.
linux_words() {
  local pattern
  for pattern in "${linux_only[@]}"; do
    grep -n -E -- "$pattern" "$1"
  done
}
# layout_faults FILE BODY: the lines of FILE that break the layout: prose
# (indented BODY spaces or less) past 80 columns, an underline (a line of
# = or -) of another length than the line above it, and "UTF-8 with BOM"
# in a text that never names "ANSI".
layout_faults() {
  tr -d '\r' <"$1" | awk -v body="$2" '
    { match($0, /^ */) }
    RLENGTH <= body && length($0) > 80 { print NR ": past 80 columns: " $0 }
    /^(=+|-+)$/ && length($0) != length(previous) && previous != "" {
      print NR ": the underline of \"" previous "\" is " length($0) " long"
    }
    { previous = $0 }
    /UTF-8 with BOM/ { bom = NR }
    /ANSI/ { ansi = 1 }
    END { if (bom && !ansi) print bom ": \"UTF-8 with BOM\" and no word of \"ANSI\"" }'
}
# Each check sees its fault in a made-up page.
for made_up in 'convert it with: unix2dos input.txt' 'TERMITE_COUNT(1)    User Commands' \
  'reads input.txt in the current directory' 'when standard error is a terminal' \
  'The manuals were written for Linux.' 'the -z relro of ELF'; do
  printf '%s\r\n' "$made_up" >"$tmp/made-up.txt"
  [ -n "$(linux_words "$tmp/made-up.txt")" ] || fail "the check does not see a Linux word in '$made_up'"
done
printf '%s\r\n' "Title" "====" "$(printf 'word %.0s' {1..17})" '  Save As "UTF-8", not "UTF-8 with BOM"' \
  >"$tmp/made-up.txt"
[ "$(layout_faults "$tmp/made-up.txt" 0 | wc -l)" -eq 3 ] ||
  fail "the check does not see a short underline, a long line and a lone UTF-8 advice: $(layout_faults "$tmp/made-up.txt" 0)"

# The Windows mapping, from the one list of rows that the code builds it
# from (common/os_error_windows.def): "CODE NUMBER" for every Windows code
# from 1 to 255 and each code of a row; a code of no row is its own number.
mapping=$(sed -n 's/^WINDOWS_FAILURE(\([0-9]*\), *\([0-9]*\), *\([0-9]*\),.*/\1 \2 \3/p' \
  "$tree/common/os_error_windows.def" | awk '
    { for (c = $1; c <= $2; c++) { number[c] = $3 + c - $1; if (c > top) top = c } }
    END {
      if (top < 255) top = 255
      for (c = 1; c <= top; c++) print c, (c in number) ? number[c] : (c <= 255 ? c : 255)
    }')
[ -n "$mapping" ] || fail "no row in common/os_error_windows.def"
mapped=" $(cut -d' ' -f2 <<<"$mapping" | sort -u | tr '\n' ' ')"
own=" 0 106 200 201 202 203 207 255 "
# The Windows codes of file errors (winerror.h) with the words that the
# shared page must use for the number each is given.
declare -A words=(
  [2]='does not exist' [3]='folder on the way' [4]='too many files' [5]='access denied'
  [19]='write-protected' [21]='not ready' [29]='write fault' [30]='read fault'
  [31]='general failure' [32]='sharing violation' [39]='disk is full' [112]='disk is full'
)

# entries FILE: "NUMBER TEXT" for each entry of EXIT STATUS in a rendering
# (a number at the margin, its text from the indent on), the text joined
# into one line with single spaces.
entries() {
  tr -d '\r' <"$1" | awk '
    function put() { if (n != "") { gsub(/ +/, " ", text); print n, text }; n = "" }
    /^EXIT STATUS/ { on = 1; next }
    on && /^[A-Z]/ { exit }
    on && match($0, /^       [0-9]+ +/) && RLENGTH == 14 {
      put(); n = $1; text = substr($0, 15); next
    }
    on && n != "" && /^              / { text = text " " $0; next }
    on { put() }
    END { put() }'
}

for page in "$tree"/man/*.1 "$tree"/man/*.7; do
  name=$(basename "$page")
  name=${name%.*}
  out=$tmp/$name.txt
  windows_manual "$page" 1.0.0 seven-programs-1.0.0-windows-x86_64 >"$out" ||
    { fail "$name: the Windows rendering failed"; continue; }
  found=$(linux_words "$out")
  [ -z "$found" ] || fail "$name.txt names what only Linux has:"$'\n'"$found"
  found=$(layout_faults "$out" 7)
  [ -z "$found" ] || fail "$name.txt:"$'\n'"$found"
  head -n 1 "$out" | grep -qE "^$name\.txt .* $name\.txt"$'\r'"\$" ||
    fail "$name.txt's top line does not name $name.txt: $(head -n 1 "$out")"
  while read -r number text; do
    case "$mapped$own" in *" $number "*) ;; *)
      fail "$name.txt lists $number, which the Windows mapping does not give: $text" ;;
    esac
  done < <(entries "$out")
done

# README.txt, as the bundle makes it.
windows_readme 1.0.0 >"$tmp/README.txt" || fail "README.txt cannot be made"
found=$(linux_words "$tmp/README.txt")
[ -z "$found" ] || fail "README.txt names what only Linux has:"$'\n'"$found"
found=$(layout_faults "$tmp/README.txt" 0)
[ -z "$found" ] || fail "README.txt:"$'\n'"$found"
for word in ASLR DEP 'stack protector' 'PE header'; do
  grep -qF "$word" "$tmp/README.txt" || fail "README.txt's hardening does not name $word"
done

# The shared page names the number of each Windows file error above with
# its meaning.
shared=$(entries "$tmp/seven-programs.txt")
while read -r code number; do
  [ -n "${words[$code]:-}" ] || continue
  line=$(grep -E "^$number " <<<"$shared")
  [ -n "$line" ] || { fail "seven-programs.txt does not list $number (Windows code $code)"; continue; }
  grep -q -i -F -- "${words[$code]}" <<<"$line" ||
    fail "seven-programs.txt: $number (Windows code $code) is not \"${words[$code]}\": $line"
done <<<"$mapping"
exit $status
