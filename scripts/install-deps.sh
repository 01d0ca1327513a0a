#!/usr/bin/env bash
# Installs every Debian package the build, the game and its tests use.
# Idempotent: exits at once when everything is present.
set -euo pipefail

PACKAGES=(
  # toolchain; LLD 16 links the game with its start-up functions side by side
  g++ cmake ninja-build ccache pkg-config lld-16
  # window, GL context, events, GL headers, headless software GL
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  # sound output, OGG decoding and encoding (default assets and test fixtures)
  libopenal-dev libvorbis-dev
  # HTTP(S) client and the root certificates it verifies peers against
  libcurl4-openssl-dev ca-certificates
  # images, JSON, XML, regular expressions
  libpng-dev libstb-dev nlohmann-json3-dev libpugixml-dev libpcre2-dev
  # the Unicode case mapping of text fields that force their case
  libutf8proc-dev
  # the default content made at build time: drawing, and encoding its videos
  libcairo2-dev ffmpeg
  # the reference of the JSON reader benchmark (bench/json)
  rapidjson-dev
  # zip packages: inflating texture-atlas packages, and writing the test packages
  zlib1g-dev libzip-dev
  # the Lua engine of mod scripts
  libluajit-5.1-dev
  # video playback (libVLC with its decoders); ffmpeg above also makes the test clips
  libvlc-dev vlc-plugin-base
  # the plug-in cache (plugins.dat), without which every start scans all of libVLC's plug-ins
  libvlc-bin
  # libcurl, libVLC and GIO are opened by name on first use rather than linked: their run-time
  # packages, which the program needs whatever headers are installed
  libcurl4 libvlc5 libglib2.0-0
  # fonts and text layout; free fonts for the default assets and the text tests
  libfreetype-dev libharfbuzz-dev fonts-proggy fonts-dejavu-core fonts-liberation fonts-tomsontalks
  # the native file dialogs: the portal's D-Bus client (GIO) and zenity; their tests serve a
  # portal on a bus of their own and type into zenity on a virtual display, which the clipboard
  # tests use too
  libglib2.0-dev zenity dbus-daemon xvfb xauth xdotool
  # tests and benchmarks; TLS for the HTTPS test server
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  # the reference interpreter of the script benchmark (bench/hscript_vs_lua), and callgrind,
  # which counts the instructions the benchmark's programs take
  liblua5.4-dev valgrind
  # the sanitized build and the fuzz targets: clang 16, its sanitizer and libFuzzer runtimes,
  # and the symbolizer for their stack traces
  clang-16 libclang-rt-16-dev llvm-16
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
