#!/usr/bin/env bash
# The Debian package, made by CPack into a scratch folder and unpacked into a scratch
# root with dpkg -x: its name, its computed dependencies, a stripped program under /usr
# (the build keeping its debug information), and the program starting from there both
# headless and on SDL's offscreen driver, with its settings in the player's data folder.
# Usage: debian_package.sh BUILD_FOLDER VERSION
build="$(cd "$1" && pwd)"
version="$2"
source "$(dirname "$0")/common.sh"
need cpack dpkg-deb dpkg-shlibdeps readelf

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb="$scratch/out/tube-runner_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$scratch/out")"
pass

# Computed from the libraries the program links, plus what it loads at run time.
depends="$(dpkg-deb --field "$deb" Depends)"
names="$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')"
for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 libopengl0 fonts-dejavu-core libgl1 libegl1; do
  grep -qxF "$package" <<<"$names" || fail "the package does not depend on $package: $depends"
done
[[ "$(dpkg-deb --field "$deb" Section)" == games ]] || fail "not in the games section"
# Everything under /usr.
if dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -Ev '^\./(usr/.*)?$' | grep -q .; then
  fail "files outside /usr: $(dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -Ev '^\./(usr/.*)?$' | head -3)"
fi
pass

root="$scratch/root"
dpkg -x "$deb" "$root"
program="$root/usr/games/tube-runner"
[[ -x "$program" ]] || fail "no /usr/games/tube-runner in the package"
if has_debug_info "$program"; then fail "the packaged program is not stripped"; fi
has_debug_info "$build/app/tube-runner" || fail "the build's program lost its debug information"
pass

if readelf -S "$program" | grep -q '\.comment'; then fail "the packaged program keeps its .comment section"; fi
pass

# Debian's own checks of a package: no error and no warning (where lintian is installed).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$scratch/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$scratch/lintian.log")"
  grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian: $(cat "$scratch/lintian.log")"
  pass
else
  echo "lintian is not installed: the package's Debian checks are not run"
fi

run_game "$program" --headless --frames 30
grep -q "Content from $root/usr/share/tube-runner" "$scratch/run.log" || fail "not the packaged content: $(cat "$scratch/run.log")"
[[ -f "$scratch/data-home/tube-runner/settings.sqlite3" ]] || fail "no settings in \$XDG_DATA_HOME/tube-runner"
pass

SDL_VIDEODRIVER=offscreen run_game "$program" --frames 5 --screenshot "$scratch/shot.png"
if grep -q "cannot open a window" "$scratch/run.log"; then
  echo "no OpenGL context can be made here: the offscreen start is not checked"
else
  [[ "$(png_size "$scratch/shot.png")" == "540x960" ]] || fail "the offscreen start drew no 540 x 960 frame"
  pass
fi

echo "$checks passed, 0 failed"
