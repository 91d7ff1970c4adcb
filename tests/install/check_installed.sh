#!/usr/bin/env bash
# Checks an installed tree: check_installed.sh ROOT VERSION SOURCE_DIR BUILD_DIR
# ROOT holds usr/ (a DESTDIR or a package unpacked with dpkg -x). The
# programs must run from there, print VERSION, find their translation in
# the installed data folder, and nothing installed may point back into the
# source or build folders. The manual page and the bash completion must know
# every command and option the installed vr6200-cli offers.
set -euo pipefail
root=$(realpath "$1")
version=$2
source_dir=$(realpath "$3")
build_dir=$(realpath "$4")
prefix=$root/usr
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for file in bin/vr6200 bin/vr6200-cli bin/vr6200-unitsim \
  share/vr6200/translations/vr6200_de.qm \
  share/vr6200/translations/vr6200_core_de.qm \
  share/applications/vr6200.desktop \
  share/icons/hicolor/scalable/apps/vr6200.svg \
  share/bash-completion/completions/vr6200-cli \
  share/man/man1/vr6200.1.gz share/man/man1/vr6200-cli.1.gz \
  share/man/man1/vr6200-unitsim.1.gz \
  share/doc/vr6200/copyright share/doc/vr6200/changelog.gz; do
  [ -e "$prefix/$file" ] || fail "missing $file"
done

# The programs run from the installed tree and print the project's version.
for program in vr6200 vr6200-cli vr6200-unitsim; do
  [ -x "$prefix/bin/$program" ] || continue
  printed=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version 2>&1) ||
    fail "$program --version failed: $printed"
  [ "$printed" = "$program $version" ] ||
    fail "$program --version printed '$printed', expected '$program $version'"
done

# The desktop program loads the German translation from the installed data
# folder and uses it.
expected_qm=$prefix/share/vr6200/translations/vr6200_de.qm
if [ -x "$prefix/bin/vr6200" ]; then
  if shown=$(cd / && QT_QPA_PLATFORM=offscreen LANGUAGE='' LC_ALL=C.UTF-8 \
    "$prefix/bin/vr6200" -de --show-translation 2>&1); then
    loaded=$(sed -n 's/^translation: //p' <<<"$shown")
    [ "$(realpath -m "$loaded")" = "$expected_qm" ] ||
      fail "vr6200 loaded '$loaded', expected $expected_qm"
    grep -qx "System Settings = Systemeinstellungen" <<<"$shown" ||
      fail "vr6200 -de does not translate the start view: $shown"
  else
    fail "vr6200 -de --show-translation: $shown"
  fi
fi

# Nothing installed refers to the source or build folders: no run path, no
# path in the files.
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -qE '\((RPATH|RUNPATH)\)'; then
    fail "${file#"$root"} has a run path: $(readelf -d "$file" | grep -E 'RPATH|RUNPATH')"
  fi
done < <(find "$prefix/bin" -type f -print0)
for folder in "$source_dir" "$build_dir"; do
  if hits=$(grep -rlF -- "$folder" "$root"); then
    fail "installed files refer to $folder: $hits"
  fi
done

# The manual page and the completion know every command and long option.
cli=$prefix/bin/vr6200-cli
if [ -x "$cli" ]; then
  page=$(gzip -dc "$prefix/share/man/man1/vr6200-cli.1.gz" | sed 's/\\-/-/g')
  completion=$(cat "$prefix/share/bash-completion/completions/vr6200-cli")
  commands=$("$cli" --help | sed -n '/^Subcommands:/,$p' | awk 'NF && $1 != "Subcommands:" {print $1}')
  [ -n "$commands" ] || fail "vr6200-cli --help lists no commands"
  for command in "" $commands; do
    # shellcheck disable=SC2086
    options=$("$cli" $command --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    for option in $options; do
      grep -qF -- "$option" <<<"$page" || fail "vr6200-cli.1 lacks $command $option"
      grep -qF -- "$option" <<<"$completion" || fail "the completion lacks $command $option"
    done
    [ -z "$command" ] && continue
    # An item of its own: the line after .TP starts with the command.
    grep -A1 '^\.TP' <<<"$page" | grep -qE -- "^\.(B|BI|BR) \"?${command}( |\"|\$)" ||
      fail "vr6200-cli.1 does not describe $command"
    grep -qE -- "(^|[ \"(])$command([ |)\"]|\$)" <<<"$completion" ||
      fail "the completion does not offer $command"
  done
fi

if ((failures)); then
  echo "$failures check(s) of the installed tree failed" >&2
  exit 1
fi
echo "installed tree in $root: all checks passed"
