#!/usr/bin/env bash
# The manual page that the build makes where help2man is missing: valid roff with every
# option of --help and the sections of the include file.
# Usage: man_page_fallback.sh PROGRAM PACKAGING_FOLDER
program="$1"
packaging="$2"
source "$(dirname "$0")/common.sh"
need groff

cmake -DPROGRAM="$program" -DOUTPUT="$scratch/page.6" -DNAME="run along the inside of an endless tube" \
  -DINCLUDE="$packaging/tube-runner.h2m" -P "$packaging/HelpToMan.cmake" || fail "HelpToMan.cmake"
groff -man -Tascii -rLL=200n -ww -P-cbou "$scratch/page.6" >"$scratch/page.txt" 2>"$scratch/groff.log"
[[ ! -s "$scratch/groff.log" ]] || fail "the page has mistakes: $(cat "$scratch/groff.log")"
for text in "tube-runner - run along the inside of an endless tube" --fullscreen --data-dir CONTROLS FILES F11; do
  grep -q -- "$text" "$scratch/page.txt" || fail "the page lacks \"$text\""
done
pass
echo "$checks passed, 0 failed"
