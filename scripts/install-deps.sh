#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: packages already present are left alone; apt-get update runs once per call.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  juce-modules-source
  libasound2-dev libfreetype-dev libx11-dev libxext-dev libxrender-dev libxrandr-dev
  libxinerama-dev libxcomposite-dev libxdamage-dev libxcursor-dev libgl-dev
  # the virtual-display tests press keys and move the mouse through the X test extension
  libxtst-dev
  libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libpoco-dev librapidxml-dev nlohmann-json3-dev libhunspell-dev hunspell-en-us
  libmsgpack-cxx-dev libutfcpp-dev libsqlite3-dev libsndfile1-dev libfftw3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core unzip python3
  # the default icon font of the buttons (fontawesome-webfont.ttf)
  fonts-font-awesome
  # the menu font (Inter) and the build-time drawing of the icon font
  fonts-inter python3-fonttools
  clang libclang-rt-14-dev
  # LLVM's linker: links in a fifth of the default linker's time (15: packed relative relocations)
  lld lld-15
  ardour
  # a hung Ardour session's test prints its threads' stacks
  gdb
  # scripts/ardour-editor-try.sh opens the editor in Ardour on a virtual display
  xdotool x11-utils
  # scripts/qtractor-learned-try.sh runs the hosts folder's Qtractor (built with VST 3) on Debian's
  # Qtractor libraries, a dummy JACK server and a window manager, and takes its pictures with import
  qtractor jackd2 openbox imagemagick
  # scripts/voice-cost.sh counts the engine's instructions with callgrind
  valgrind
  # scripts/build-cost.sh times each compile step
  time
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Another package manager may hold its lock (on a fresh machine, the automatic upgrade that runs at
# first boot): wait for it, saying so, for up to ORVEX_APT_LOCK_WAIT seconds (15 minutes by default).
lock_wait="${ORVEX_APT_LOCK_WAIT:-900}"
lock_poll="${ORVEX_APT_LOCK_POLL:-5}"
case "$lock_wait" in ''|*[!0-9]*) echo "install-deps: ORVEX_APT_LOCK_WAIT must be whole seconds, not '$lock_wait'" >&2; exit 2;; esac
waited_since=$SECONDS
said_waiting=0

# Runs apt-get with the given arguments; a run refused for a lock another program holds is tried
# again until the bound, any other failure ends the install at once.
apt_get() {
  local log status held
  log=$(mktemp)
  while :; do
    status=0
    $SUDO apt-get "$@" > "$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
      cat "$log"
      rm -f "$log"
      return 0
    fi
    held=$(grep -m1 -E 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log" | sed 's/^E: //') || true
    if [ -z "$held" ]; then
      cat "$log" >&2
      rm -f "$log"
      echo "install-deps: apt-get $1 failed (exit $status)" >&2
      exit "$status"
    fi
    if [ $(( SECONDS - waited_since )) -ge "$lock_wait" ]; then
      rm -f "$log"
      echo "install-deps: gave up after ${lock_wait} s: another program still holds the package manager's lock ($held); let it finish, or stop it, and run this again" >&2
      exit 1
    fi
    if [ "$said_waiting" -eq 0 ]; then
      echo "install-deps: waiting for another program to release the package manager's lock ($held), at most ${lock_wait} s" >&2
      said_waiting=1
    fi
    sleep "$lock_poll"
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: installed ${#missing[@]} package(s)"
