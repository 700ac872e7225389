# Sourced by ./run and ./test: installs the Debian packages the project needs
# (only those missing) and builds the project incrementally from its presets.

r209_packages=(
    cmake ninja-build g++       # the build
    ccache                      # compiler cache shared by every checkout
    qt6-base-dev                # Qt Core, Gui, Widgets, Sql, PrintSupport, Test
    libqt6sql6-sqlite           # Qt SQL's driver for the embedded database (loaded at run time)
    libqt6sql6-psql             # Qt SQL's driver for the PostgreSQL server (loaded at run time)
    qt6-translations-l10n       # Qt's own dialogs and buttons in Brazilian Portuguese
    libpq-dev                   # libpq: bulk loading (COPY) of the server's demo data, the report query's rows read straight from the server
    postgresql-15               # the server the tests and benchmarks start throwaway clusters of
    pgbouncer                   # the connection pooler (session and transaction pools) in front of the test clusters
    libxlsxwriter-dev pkg-config  # Excel workbooks of the report's rows (preview's Save, r209 xlsx)
    libminizip-dev              # a finished workbook read back (every part whole) before it is kept
    libsqlite3-dev              # server routines registered on Qt's SQLite handle
    libssl-dev                  # PBKDF2-HMAC-SHA256 password hashes (libcrypto)
    zlib1g-dev                  # the PDF writer's compressed streams
    xvfb xauth                  # an X server of the tests' own, for the tests where keyboard focus matters
    fonts-liberation2           # Liberation Sans stands for the report's Arial
    poppler-utils               # pdftotext: tests read back the PDFs
    clang libclang-rt-14-dev    # libFuzzer and the fuzz build
    dpkg-dev                    # dpkg-shlibdeps: the .deb's dependencies (cpack)
)

r209_install_packages() {
    local missing=()
    local package
    for package in "${r209_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Instalando pacotes: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}"
}

# The build folders and their settings are CMake presets (CMakePresets.json):
# `normal` (build/), `sanitizers` (build-asan/), `fuzz` (build-fuzz/).

# r209_configure PRESET
# Configures the preset's folder; settings changed in the preset since the
# last run take effect (a setting removed from it stays in the cache until
# `cmake --preset PRESET --fresh`). Sets r209_build_dir to the folder.
r209_configure() {
    local output
    output=$(cmake --preset "$1") || return
    r209_build_dir=${output##*Build files have been written to: }
}

# r209_build PRESET [BUILD_PRESET]
# Configures PRESET and builds its build preset of the same name, or
# BUILD_PRESET (one that builds only some targets of the same folder).
r209_build() {
    r209_configure "$1" || return
    # Libraries glob their sources; a file added since the last build must be
    # seen by moc too, so the autogen steps always rescan (they are cheap).
    find "$r209_build_dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    cmake --build --preset "${2:-$1}" --parallel "$(nproc)"
}

source scripts/fuzz.sh
source scripts/package.sh

# Let the compiler cache serve any checkout of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true

# Qt needs a runtime folder of its own; keep it private and quiet.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/r209-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
