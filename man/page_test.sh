#!/usr/bin/env bash
# page_test.sh PAGE [STATUS...]: the manual page renders without a
# single groff warning, for Linux and for Windows (-rwindows=1, as the
# Windows bundle renders it), has the sections a user looks for, states the
# line-end rule, and lists each STATUS under EXIT STATUS. A program's page
# (section 1) names the page of the rules all seven share,
# seven-programs(7), under SEE ALSO.
set -u
page=$1
shift
name=$(basename "$page")
section=${name##*.}
name=${name%.*}
for windows in 0 1; do
  warnings=$(groff -man -ww -z -rwindows=$windows "$page" 2>&1) ||
    { echo "groff failed on $page (windows=$windows)"; exit 1; }
  if [ -n "$warnings" ]; then
    echo "$page (windows=$windows):"
    echo "$warnings"
    exit 1
  fi
done
status=0
grep -q "^\.TH ${name^^} $section " "$page" || { echo "$page: no .TH ${name^^} $section line"; status=1; }
if [ "$section" = 1 ]; then
  sections=(NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES "SEE ALSO")
else
  sections=(NAME DESCRIPTION "EXIT STATUS" FILES "SEE ALSO")
fi
for s in "${sections[@]}"; do
  grep -q "^\.SH \"\?$s\"\?\$" "$page" || { echo "$page: no section $s"; status=1; }
done
# The name's hyphens may be written \- or -.
pattern=$(printf '%s' "$name" | sed 's/-/\\\\\\?-/g')
grep -q "^$pattern \\\\- " "$page" || { echo "$page: NAME line does not start with '$name \\-'"; status=1; }
grep -q 'CR LF' "$page" || { echo "$page: says nothing of CR LF line ends"; status=1; }
exits=$(sed -n '/^\.SH "EXIT STATUS"/,/^\.SH /p' "$page")
for code in "$@"; do
  printf '%s\n' "$exits" | grep -q "^\.B $code\$" || { echo "$page: EXIT STATUS lacks $code"; status=1; }
done
if [ "$section" = 1 ]; then
  sed -n '/^\.SH "SEE ALSO"/,$p' "$page" | grep -q '^\.BR seven\\-programs (7),' ||
    { echo "$page: SEE ALSO does not name seven-programs(7)"; status=1; }
fi
exit $status
