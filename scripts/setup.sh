# Sourced by ./run and ./test: installs the Debian packages the project needs
# (only those missing) and builds the project incrementally into build/.

r209_packages=(
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libssl-dev
    fonts-liberation2 poppler-utils xvfb xauth cmake g++ ninja-build ccache
    clang libclang-rt-14-dev
    # Excel workbooks of the report's rows (preview's Save, r209 xlsx).
    libxlsxwriter-dev pkg-config
    # The ERP on a database server: libpq for bulk loading (COPY), and the
    # PostgreSQL 15 server whose throwaway clusters the tests and benchmarks run on.
    libpq-dev postgresql-15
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

# r209_build DIR [cmake options...]
r209_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    fi
    # Libraries glob their sources; a file added since the last build must be
    # seen by moc too, so the autogen steps always rescan (they are cheap).
    find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    cmake --build "$dir" -- -j"$(nproc)"
}

# Let the compiler cache serve any checkout of the project, wherever it lies.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true

# Qt needs a runtime folder of its own; keep it private and quiet.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/r209-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
