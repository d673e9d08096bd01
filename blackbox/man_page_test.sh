#!/usr/bin/env bash
# man_page_test.sh PAGE [STATUS...]: the manual page renders without a
# single groff warning, has the sections a user looks for, states the
# line-end rule, and lists each STATUS under EXIT STATUS.
set -u
page=$1
shift
name=$(basename "$page" .1)
warnings=$(groff -man -ww -z "$page" 2>&1) || { echo "groff failed on $page"; exit 1; }
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
status=0
grep -q "^\.TH ${name^^} 1 " "$page" || { echo "$page: no .TH ${name^^} 1 line"; status=1; }
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
  grep -q "^\.SH \"\?$section\"\?\$" "$page" || { echo "$page: no section $section"; status=1; }
done
grep -q "^$name \\\\- " "$page" || { echo "$page: NAME line does not start with '$name \\-'"; status=1; }
grep -q 'CR LF' "$page" || { echo "$page: says nothing of CR LF line ends"; status=1; }
exits=$(sed -n '/^\.SH "EXIT STATUS"/,/^\.SH /p' "$page")
for code in "$@"; do
  printf '%s\n' "$exits" | grep -q "^\.B $code\$" || { echo "$page: EXIT STATUS lacks $code"; status=1; }
done
exit $status
