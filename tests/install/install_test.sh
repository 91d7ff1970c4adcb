#!/usr/bin/env bash
# Installs the build into a temporary root (stripped, as the package is) and
# checks it: install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build_dir=$1
source_dir=$2
version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build_dir" --prefix /usr --strip >/dev/null
"$(dirname "$0")/check_installed.sh" "$root" "$version" "$source_dir" "$build_dir"
