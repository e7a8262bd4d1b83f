#!/bin/sh
# SPDX-License-Identifier: MIT
# The installed files and the Debian package, one check per call:
#
#   package_check.sh install BUILD STAGING APP_ID    cmake --install into STAGING (DESTDIR),
#                                                    then every file a desktop needs is there
#   package_check.sh desktop STAGING APP_ID          desktop-file-validate on the menu entry
#   package_check.sh metainfo STAGING APP_ID         appstreamcli on the metainfo and the tree
#   package_check.sh man PROGRAM PAGE.gz             each command, setting and option of --help
#                                                    is an item of the man page
#   package_check.sh deb CPACK_CONFIG DEB_DIR        cpack makes the one .deb in DEB_DIR
#   package_check.sh lintian DEB_DIR                 lintian finds no error (warnings shown)
#   package_check.sh run DEB_DIR VERSION             both programs, unpacked from the .deb, run
# CMAKE and CPACK name the build's cmake and cpack (default: from PATH).
set -u

fail() {
  echo "FAIL: $*"
  exit 1
}

# Sets deb to the one .deb in the folder $1.
find_deb() {
  set -- "$1"/*.deb
  [ $# -eq 1 ] && [ -f "$1" ] || fail "not exactly one .deb: $*"
  deb=$1
}

check=$1
shift
case "$check" in
install)
  build=$1 staging=$2 id=$3
  rm -rf "$staging"
  DESTDIR=$staging "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
  root=$staging/usr
  for f in bin/chazhaolan bin/chazhaolan-gen \
           share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
           share/icons/hicolor/scalable/apps/$id.svg \
           share/man/man1/chazhaolan.1.gz share/man/man1/chazhaolan-gen.1.gz \
           share/doc/chazhaolan/copyright; do
    [ -s "$root/$f" ] || fail "not installed: $f"
  done
  [ -x "$root/bin/chazhaolan" ] && [ -x "$root/bin/chazhaolan-gen" ] || fail "programs not executable"
  for size in 16 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
      fail "not a $size x $size PNG: $png ($(file -b "$png"))"
  done
  gzip -t "$root/share/man/man1/chazhaolan.1.gz" "$root/share/man/man1/chazhaolan-gen.1.gz" ||
    fail "man pages not gzip"
  ;;
desktop)
  staging=$1 id=$2
  desktop-file-validate "$staging/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
  ;;
metainfo)
  staging=$1 id=$2
  appstreamcli validate --no-net "$staging/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
  # The metainfo together with the desktop entry and the icons it points to.
  appstreamcli validate-tree --no-net "$staging" || fail "appstreamcli validate-tree"
  ;;
man)
  program=$1 page=$2
  help=$("$program" --help) || fail "$program --help"
  # The page as text lines: "\-" is "-", font changes dropped.
  text=$(gzip -dc "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g') ||
    fail "cannot read $page"
  # The commands (and the setting names): "  NAME  TEXT" lines of --help; the
  # page holds NAME and TEXT as lines of their own, Chinese text included.
  items=$(printf '%s\n' "$help" | sed -n 's/^  \([a-z][a-z0-9_-]*\)  *\(.*\)$/\1\n\2/p')
  options=$(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p')
  [ -n "$options" ] || fail "no options found in $program --help"
  [ -z "$items" ] || printf '%s\n' "$items" | while IFS= read -r line; do
    printf '%s\n' "$text" | grep -qxF -e "$line" || fail "'$line' is not a line of $page"
  done || exit 1
  for option in $options; do
    printf '%s\n' "$text" | grep -qE -e "^$option( |\$)" || fail "option $option is not an item of $page"
  done
  ;;
deb)
  config=$1 deb_dir=$2
  rm -rf "$deb_dir"
  mkdir -p "$deb_dir"
  "${CPACK:-cpack}" -G DEB --config "$config" -B "$deb_dir" >"$deb_dir/cpack.log" 2>&1 || {
    cat "$deb_dir/cpack.log"
    fail "cpack"
  }
  find_deb "$deb_dir"
  dpkg-deb --info "$deb"
  ;;
lintian)
  find_deb "$1"
  log=$1/lintian.log
  lintian --fail-on error "$deb" >"$log" 2>&1
  status=$?
  # Root is warned against, not refused; that line says nothing of the package.
  grep -v '^running with root privileges is not recommended!$' "$log"
  [ "$status" -eq 0 ] || fail "lintian found errors (exit status $status)"
  ;;
run)
  find_deb "$1"
  version=$2
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked" || fail "dpkg-deb -x"
  out=$("$unpacked/usr/bin/chazhaolan-gen" --version) || fail "chazhaolan-gen --version"
  [ "$out" = "chazhaolan-gen $version" ] || fail "chazhaolan-gen --version said '$out'"
  out=$(QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/chazhaolan" --version) || fail "chazhaolan --version"
  [ "$out" = "chazhaolan $version" ] || fail "chazhaolan --version said '$out'"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
exit 0
