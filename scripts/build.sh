#!/usr/bin/env bash
# Configures and builds everything into ./build with Ninja, or only the targets named:
#   bash scripts/build.sh [--target TARGET...]
# A build with nothing to do takes a fraction of a second and prints nothing; one
# with work says so in a line of its own before it starts.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
said=""
while [ $# -gt 0 ]; do
  case "$1" in
    --target)
      shift
      while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do targets+=("$1"); shift; done ;;
    *) echo "Uso: bash scripts/build.sh [--target ALVO...]" >&2; exit 2 ;;
  esac
done

# Configured once; later builds configure again by themselves when a CMakeLists.txt
# changes or a folder gains or loses a source file.
command -v ninja >/dev/null || { echo "Falta o Ninja (pacote ninja-build): bash scripts/deps.sh o instala." >&2; exit 1; }
if [ ! -f build/build.ninja ]; then
  # A build folder that Make built (this program's build before Ninja) is turned
  # over to Ninja in place: CMake keeps a folder to the generator that made it, so
  # its cache and Make's own files go; everything else stays, the generated year of
  # the benchmarks (build/bench/year*) and the tests' template among it.
  # A Ninja folder that lost only its build.ninja is configured again, and Ninja then
  # says whether it has work, as on any other day.
  if [ -f build/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt; then
    echo "A pasta build/ passa a ser compilada com o Ninja: o programa é compilado de novo, uma vez (alguns minutos)."
    said=1
    rm -f build/CMakeCache.txt
    find build -type d -name CMakeFiles -prune -print | while IFS= read -r dir; do
      rm -rf "$dir" "$(dirname "$dir")/Makefile"
    done
  elif [ -f build/CMakeCache.txt ]; then
    echo "Configurando de novo a compilação da pasta build/..."
    # A first configuration that failed leaves its cache and nothing built (Ninja
    # keeps its log of what it built): the build that follows is the first.
    if [ ! -f build/.ninja_log ]; then
      echo "Compilando o programa: a primeira vez leva alguns minutos..."
      said=1
    fi
  else
    echo "Compilando o programa: a primeira vez leva alguns minutos..."
    said=1
  fi
  cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

# Ninja's lines and its commands' (on one stream) pass through, but for those of a
# build with nothing to do; the first line of real work is preceded by a line that
# says the wait has begun (unless the first configuration said it already). A failed
# build fails the script.
ninja -C build -j"$(nproc)" "${targets[@]}" 2>&1 | while IFS= read -r line; do
  case "$line" in
    "ninja: Entering directory"* | *"Re-checking globbed directories..." | "ninja: no work to do.") continue ;;
  esac
  if [ -z "$said" ]; then
    echo "Compilando o que mudou desde a última compilação..."
    said=1
  fi
  printf '%s\n' "$line"
done
