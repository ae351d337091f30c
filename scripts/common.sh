# Shared by the scripts beside it, which source it. Leaves the shell in the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# packages_of GROUP...: prints the packages of those groups of scripts/packages.txt, one to a line.
packages_of() {
  local group
  for group in "$@"; do
    awk -v group="$group" '$1 == group { for (i = 2; i <= NF; i++) print $i }' scripts/packages.txt
  done
}

# install_packages GROUP...: installs what is missing of those groups.
install_packages() {
  local package wanted missing=() sudo=()
  mapfile -t wanted < <(packages_of "$@")
  if ! command -v apt-get >/dev/null; then
    echo "This is not Debian. Make sure that you have your system's equivalents of: ${wanted[*]}" >&2
    return
  fi
  for package in "${wanted[@]}"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages: ${missing[*]}. The scripts install them as root or through sudo, and here there is" \
        "neither: run this once as root, or install them yourself." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  # Apt says a great deal even when it is asked to be quiet, so its words are kept for when it fails. Sudo asks for a
  # password on the terminal itself.
  local log=build/packages.log
  mkdir -p build
  echo "Installing ${missing[*]}, with the details in $log" >&2
  if ! { "${sudo[@]}" apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
    cat "$log" >&2
    echo "The packages could not be installed." >&2
    return 1
  fi
}

# presets: prints the build presets that can be chosen, one to a line.
presets() {
  awk -F '"' '$2 == "name" { names[++count] = $4 } $2 == "hidden" && $3 ~ /true/ { hidden[names[count]] = 1 }
    END { for (i = 1; i <= count; i++) if (!hidden[names[i]]) print names[i] }' CMakePresets.json
}

# is_preset WORD
is_preset() { presets | grep -qxF -- "$1"; }

# no_such_preset WORD
no_such_preset() { echo "There is no preset named '$1'. The presets are: $(presets | paste -sd ' ')." >&2; }

# configure PRESET [CMAKE-OPTION...]: warnings are errors where CI is set.
configure() {
  cmake --preset "$1" --log-level=WARNING -DVORTELLA_WERROR="${CI:-OFF}" "${@:2}" >/dev/null
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --build "build/$preset" --parallel "$jobs" ${1:+--target "$@"}
}
