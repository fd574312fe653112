#!/usr/bin/env bash
# The determinism matrix: every golden replay and a set of seeded random runs
# (recorded by this machine's build) proved by the race built five ways, each
# printing its state hash every 600 ticks; every line must be the reference's.
#   reference   build/            gcc -O2 (RelWithDebInfo), x86-64
#   gcc-O0      build-race-gcc-O0/
#   clang-O3    build-race-clang-O3/
#   gcc-native  build-race-gcc-native/   -O2 -march=native for all but the race
#   arm64       build-arm64/      gcc -O2 for arm64, run under qemu-aarch64-static
# Also compares the bits of every math function a tick reaches, between the
# builds and on x86-64 with glibc's FMA variants switched off.
# Usage: scripts/determinism.sh [--smoke] [--drives N] [--ticks N] [--no-build | --build-only]
#   --smoke: 20 drives of 1,800 ticks (the suite's run); default 100 of 3,600.
set -euo pipefail
cd "$(dirname "$0")/.."

drives=100
ticks=3600
build=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) drives=20; ticks=1800 ;;
    --drives) drives=$2; shift ;;
    --ticks) ticks=$2; shift ;;
    --no-build) build=no ;;
    --build-only) build=only ;;
    *) echo "Unbekannte Option $1" >&2; exit 1 ;;
  esac
  shift
done

variants=(gcc-O0 clang-O3 gcc-native)
programs=(kriechrennen-pruefen kr_random_drive float_function_bits)
if [ "$build" != no ]; then
  scripts/build.sh "${programs[@]}" >/dev/null
  for variant in "${variants[@]}"; do
    scripts/build.sh --race "$variant" "${programs[@]}" >/dev/null
  done
  scripts/build.sh --arm64 "${programs[@]}" >/dev/null
fi
[ "$build" = only ] && exit 0

qemu=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
# name, then the command that runs a program of that build (program appended)
declare -A runner=(
  [reference]="build/"
  [gcc-O0]="build-race-gcc-O0/"
  [clang-O3]="build-race-clang-O3/"
  [gcc-native]="build-race-gcc-native/"
  [arm64]="${qemu[*]} build-arm64/"
)
order=(reference gcc-O0 clang-O3 gcc-native arm64)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The runs: the golden replays, and seeded random drives spread over the tracks.
files=()
tracks=()
for golden in tests/data/replays/three-laps.krr tests/data/replays/track[0-9].krr; do
  files+=("$golden")
  case "$golden" in
    */three-laps.krr) tracks+=(track1) ;;
    *) tracks+=("$(basename "$golden" .krr)") ;;
  esac
done
for ((i = 0; i < drives; i++)); do
  track=track$((i % 4 + 1))
  file=$work/drive-$i.krr
  build/tools/randomdrive/kr_random_drive "Scene/$track.scene" "$((1000 + i))" "$ticks" "$file"
  files+=("$file")
  tracks+=("$track")
done

# What each build prints for each run, its exit code last.
prove() {
  local name=$1 out=$2
  mkdir -p "$out"
  for ((k = 0; k < ${#files[@]}; k++)); do
    # shellcheck disable=SC2086
    ${runner[$name]}kriechrennen-pruefen --no-records --zustand 600 --strecke "${tracks[$k]}" "${files[$k]}" \
      >"$out/$k" 2>&1 && echo "exit 0" >>"$out/$k" || echo "exit $?" >>"$out/$k"
  done
}

status=0
printf '%-11s %6s %6s %9s %6s  %s\n' build runs same different time "math functions"
# shellcheck disable=SC2086
${runner[reference]}float_function_bits >"$work/bits-reference"
for name in "${order[@]}"; do
  start=$SECONDS
  prove "$name" "$work/$name"
  same=0
  different=0
  for ((k = 0; k < ${#files[@]}; k++)); do
    if cmp -s "$work/reference/$k" "$work/$name/$k"; then
      same=$((same + 1))
    else
      different=$((different + 1))
      echo "  $name weicht ab bei ${files[$k]}:" >&2
      diff "$work/reference/$k" "$work/$name/$k" | head -n 6 >&2 || true
    fi
  done
  # shellcheck disable=SC2086
  ${runner[$name]}float_function_bits >"$work/bits-$name"
  bits=same
  cmp -s "$work/bits-reference" "$work/bits-$name" || bits=DIFFERENT
  [ "$different" -eq 0 ] && [ "$bits" = same ] || status=1
  printf '%-11s %6d %6d %9d %5ds  %s\n' "$name" "${#files[@]}" "$same" "$different" $((SECONDS - start)) "$bits"
done

# glibc picks its FMA variants of sinf, expf, powf... at start on a machine
# that has FMA: the same bits without them, too.
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX512F build/float_function_bits >"$work/bits-no-fma"
if cmp -s "$work/bits-reference" "$work/bits-no-fma"; then
  echo "math functions without FMA variants: same"
else
  echo "math functions without FMA variants: DIFFERENT"
  status=1
fi

# Every run must have held on the reference, too: a refusal everywhere is no proof.
for ((k = 0; k < ${#files[@]}; k++)); do
  if ! grep -qx "exit 0" "$work/reference/$k"; then
    echo "  nicht bewiesen: ${files[$k]}" >&2
    tail -n 3 "$work/reference/$k" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "0 differences" || echo "DIFFERENCES FOUND"
exit "$status"
