# Shared by the install tests: a scratch folder removed at the end, and failing with a reason.
set -euo pipefail
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
checks=0

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  checks=$((checks + 1))
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
  done
}

# The width and height in a PNG's header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# Whether an ELF file still has its debug information.
has_debug_info() {
  readelf -S "$1" | grep -q '\.debug_info'
}

# Runs the program at $1 with the rest as arguments, its settings in a data home of the
# scratch folder and never the user's; the output goes to $scratch/run.log.
run_game() {
  local program="$1"
  shift
  env HOME="$scratch/home" XDG_DATA_HOME="$scratch/data-home" SDL_AUDIODRIVER=dummy "$program" "$@" >"$scratch/run.log" 2>&1 ||
    fail "$program $* failed: $(cat "$scratch/run.log")"
  if grep -q '\[error\]' "$scratch/run.log"; then fail "$program $* logged an error: $(cat "$scratch/run.log")"; fi
}
