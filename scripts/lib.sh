# Shared by scripts/run, scripts/test and scripts/bench: install what is missing, configure, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BASE_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libgl-dev
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libsqlite3-dev libzstd-dev
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
    wfrench
)
# xvfb: a private X display for the tests of what a window manager does with a new window.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev poppler-utils clang-format-14 xvfb)
BENCH_PACKAGES=(libbenchmark-dev time)
# clang 14 with its runtimes (libFuzzer, the sanitizers) for scripts/fuzz.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs the Debian packages that are not installed yet; nothing when all are present.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installation des paquets manquants : ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir="$1"
    shift
    local gen=()
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        gen=(-G Ninja)
    fi
    cmake -S "$ROOT" -B "$dir" "${gen[@]}" "$@"
    # Headers that arrive in a folder after its first build are not always rescanned
    # for Q_OBJECT; dropping the scan stamps makes every build look again.
    find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    cmake --build "$dir" --parallel "$(nproc)"
}
