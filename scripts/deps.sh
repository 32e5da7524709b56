# Sourced by run.sh and test.sh: installs the Debian packages the build needs when they are missing.
BRACKENMOOR_PACKAGES=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev libqt6opengl6-dev libgl-dev
  zlib1g-dev libsquish-dev nettle-dev libsdl2-mixer-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  fonts-liberation fonts-wine fonts-dejavu-core libfreetype-dev
)

install_missing_packages() {
  local missing=()
  local p
  for p in "${BRACKENMOOR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build [TARGET...]: configures build/ and builds the given targets (all without any).
configure_and_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKENMOOR_WERROR=ON >/dev/null
  if [ $# -eq 0 ]; then
    cmake --build build
  else
    cmake --build build --target "$@"
  fi
}
