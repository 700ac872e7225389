# Sourced by ./test: the Debian package, checked the way a machine gets it.

# r209_check_package BUILD_DIR
# Makes the .deb with CPack from a built folder, unpacks it into a temporary
# root, and runs from there what it installs: `r209 db demo`, `r209 pdf`, and
# `r209 open`, which loads the installed plug-in as a host does.
r209_check_package() (
    set -euo pipefail
    local dir=$1
    rm -f "$dir"/r209_*.deb
    (cd "$dir" && cpack -G DEB >/dev/null)
    local deb
    deb=$(ls "$dir"/r209_*.deb)
    local root
    root=$(mktemp -d /tmp/r209-package.XXXXXX)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root/install"

    # Names only: "libqt6core6 (>= 6.4.0), fonts-liberation2" gives one name a line.
    local depends
    depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
    # What dpkg-shlibdeps must have found in the binaries, and what the
    # package names by hand (cmake/debian-depends.txt, comments dropped).
    local needed
    for needed in libqt6core6 libqt6widgets6 libsqlite3-0 libssl3 $(sed 's/#.*//; s/([^)]*)//g' cmake/debian-depends.txt); do
        grep -qx "$needed" <<<"$depends" || {
            echo "Pacote: falta a dependência $needed em $(basename "$deb")" >&2
            return 1
        }
    done
    local tool="$root/install/usr/bin/r209"
    [ -x "$tool" ] || { echo "Pacote: sem usr/bin/r209" >&2; return 1; }
    [ -n "$(find "$root/install/usr/lib" -name Z83164_AV2105.so)" ] \
        || { echo "Pacote: sem o plug-in Z83164_AV2105.so" >&2; return 1; }

    export XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen
    "$tool" db demo "$root/db" --orders 30 >/dev/null
    "$tool" pdf --db "$root/db" --saved-logon --company 1 --from 01/01/2020 --to "$(date +%d/%m/%Y)" \
        --out "$root/r209.pdf" >/dev/null
    local text
    text=$(pdftotext "$root/r209.pdf" -)
    [[ $text == *"Rastreabilidade Expedição"* ]] \
        || { echo "Pacote: o PDF do r209 instalado não tem o título do relatório" >&2; return 1; }
    text=$("$tool" open --db "$root/db" --saved-logon --company 1 --modeless)
    [[ $text == *"Relatório encerrado"* ]] \
        || { echo "Pacote: o r209 instalado não abriu o plug-in instalado" >&2; return 1; }
    echo "Pacote: $(basename "$deb") instala e roda (db demo, pdf, plug-in)."
)
