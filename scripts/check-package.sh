#!/usr/bin/env bash
# Installs a built Debian package on this machine, checks what a desktop and a terminal
# user get from it, and removes it again (also when a check fails).
#   bash scripts/check-package.sh build/release/quillmar_<version>_<arch>.deb
set -euo pipefail

deb=$1
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# The libraries the programs link are found by dpkg-shlibdeps; libdeflate, which deflates
# PNG results, is one a fresh machine may lack.
if ! dpkg-deb -f "$deb" Depends | grep -q 'libdeflate0'; then
    echo "the package does not depend on libdeflate0" >&2
    exit 1
fi

remove() { $SUDO dpkg --purge quillmar >/dev/null; }
trap remove EXIT
$SUDO dpkg -i "$deb" >/dev/null

/usr/bin/quillmar-batch --version
/usr/bin/quillmar --version

files=$(dpkg -L quillmar)
expect() {
    if ! grep -qx "$1" <<<"$files"; then
        echo "missing from the package: $1" >&2
        exit 1
    fi
}
desktop=$(grep -E '^/usr/share/applications/.*\.desktop$' <<<"$files")
metainfo=$(grep -E '^/usr/share/metainfo/.*\.metainfo\.xml$' <<<"$files")
expect /usr/share/icons/hicolor/scalable/apps/quillmar.svg
expect /usr/share/icons/hicolor/48x48/apps/quillmar.png
expect /usr/share/man/man1/quillmar-batch.1.gz
expect /usr/share/bash-completion/completions/quillmar-batch
expect /usr/share/doc/quillmar/copyright

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
# The entry and the metainfo name each other, and the entry passes the opened files on.
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo"
grep -qx 'Exec=quillmar %F' "$desktop"
# The manual page has a name line for whatis, and the completion is valid bash.
zcat /usr/share/man/man1/quillmar-batch.1.gz | grep -q '^quillmar\\-batch \\- '
bash -n /usr/share/bash-completion/completions/quillmar-batch
echo "package checks passed: $(basename "$deb")"
