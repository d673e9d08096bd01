#!/usr/bin/env bash
# examples_crlf_test.sh DIR: every file under DIR (the bundled examples, input
# and expected output alike) is non-empty and ends each of its lines with
# CR LF: no lone LF, no CR without its LF, and a line end after the last
# line.
set -u
export LC_ALL=C
status=0
count=0
while IFS= read -r -d '' f; do
  count=$((count + 1))
  lf=$(tr -cd '\n' < "$f" | wc -c)
  cr=$(tr -cd '\r' < "$f" | wc -c)
  crlf=$(grep -c $'\r$' "$f")
  last=$(tail -c 1 "$f" | od -An -tx1 | tr -d ' ')
  if [ "$lf" -eq 0 ] || [ "$lf" -ne "$cr" ] || [ "$lf" -ne "$crlf" ] || [ "$last" != 0a ]; then
    echo "${f#"$1"/}: not every line ends with CR LF ($lf LF, $cr CR, $crlf CR LF, last byte $last)"
    status=1
  fi
done < <(find "$1" -type f -print0)
[ "$count" -gt 0 ] || { echo "no files under $1"; exit 1; }
exit $status
