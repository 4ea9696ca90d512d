#!/usr/bin/env bash
# cmake --install into a scratch prefix: the files where a desktop looks for them, the
# desktop entry and the metainfo accepted by their validators, a manual page that reads
# cleanly, and the installed program running on its installed content.
# Usage: install_layout.sh BUILD_FOLDER APPLICATION_ID
build="$(cd "$1" && pwd)"
id="$2"
source "$(dirname "$0")/common.sh"
need desktop-file-validate appstreamcli groff readelf

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || fail "cmake --install: $(cat "$scratch/install.log")"

for path in games/tube-runner share/doc/tube-runner/copyright share/doc/tube-runner/changelog.gz share/tube-runner/build.json share/tube-runner/settings.json share/tube-runner/scenes \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/tube-runner.6.gz; do
  [[ -e "$prefix/$path" ]] || fail "$path is not installed"
done
[[ ! -e "$prefix/share/tube-runner/generators" ]] || fail "the content's generators are installed"
pass

# An icon of each size of the theme, each as large as its folder says.
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
  [[ "$(png_size "$icon")" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
pass

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx "Name=Tube Runner" "$entry" || fail "the entry's name"
grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not the installed one"
grep -qx "Exec=tube-runner" "$entry" || fail "the entry does not start the installed program"
grep -qx "Terminal=false" "$entry" || fail "the entry asks for a terminal"
grep -q "^Categories=.*Game;" "$entry" || fail "the entry is not in the games"
pass

# Offline: the screenshots are addresses on the web, which the check does not fetch.
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli rejects the metainfo"
pass

zcat "$prefix/share/man/man6/tube-runner.6.gz" >"$scratch/page.6"
groff -man -Tascii -rLL=200n -ww -P-cbou "$scratch/page.6" >"$scratch/page.txt" 2>"$scratch/groff.log"
[[ ! -s "$scratch/groff.log" ]] || fail "the manual page has mistakes: $(cat "$scratch/groff.log")"
for option in --fullscreen --width --content --data-dir; do
  grep -q -- "$option" "$scratch/page.txt" || fail "the manual page does not list $option"
done
pass

# The installed program finds the installed content by itself, and keeps its settings in
# the player's data folder.
run_game "$prefix/games/tube-runner" --headless --frames 3
grep -q "Content from $prefix/share/tube-runner" "$scratch/run.log" || fail "not the installed content: $(cat "$scratch/run.log")"
[[ -f "$scratch/data-home/tube-runner/settings.sqlite3" ]] || fail "no settings in \$XDG_DATA_HOME/tube-runner"
pass

echo "$checks passed, 0 failed"
