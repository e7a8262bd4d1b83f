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
#   package_check.sh filetype DEB_DIR TYPE APP_ID    the .deb unpacked into a scratch root gives
#                                                    design files the type TYPE (xdg-mime) and
#                                                    the desktop entry opens them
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
           share/mime/packages/$id.xml \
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
filetype)
  find_deb "$1"
  type=$2 id=$3
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
  share=$root/usr/share
  [ -s "$share/mime/packages/$id.xml" ] || fail "no file type in the package: usr/share/mime/packages/$id.xml"
  # The desktop entry hands the file to the program and names the type.
  entry=$share/applications/$id.desktop
  grep -qx 'Exec=chazhaolan %f' "$entry" || fail "the desktop entry takes no file: $(grep '^Exec=' "$entry")"
  grep -qx "MimeType=$type;" "$entry" || fail "the desktop entry opens no design: $(grep '^MimeType=' "$entry")"
  # The scratch root's types over the system's, and no user's own.
  mkdir -p "$root/home"
  export XDG_DATA_HOME="$root/home" XDG_DATA_DIRS="$share:/usr/share"
  # The database as shared-mime-info's trigger builds it on an installed
  # system; a complaint about the package is a fault.
  update-mime-database "$share/mime" >"$root/update.log" 2>&1 || { cat "$root/update.log"; fail "update-mime-database"; }
  [ ! -s "$root/update.log" ] || { cat "$root/update.log"; fail "update-mime-database complained"; }
  grep -qxF "50:$type:*.chazhaolan.json" "$share/mime/globs2" || fail "no glob *.chazhaolan.json for $type"

  # xdg-mime as a desktop asks it (GNOME's: gio).
  query() {
    XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$1"
  }
  files=$root/files
  mkdir -p "$files"
  # A design as the window saves it, under each name it may have.
  "$root/usr/bin/chazhaolan-gen" settings >"$files/design" || fail "chazhaolan-gen settings"
  cp "$files/design" "$files/我的 设计.chazhaolan.json"
  cp "$files/design" "$files/旧设计.json"
  printf '{"name": "shop", "version": "2"}\n' >"$files/other"
  cp "$files/other" "$files/other.json"
  # FILE|TYPE: what xdg-mime says of each.
  while IFS='|' read -r file expected; do
    got=$(query "$files/$file")
    [ "$got" = "$expected" ] || fail "xdg-mime query filetype '$file': '$got', not $expected"
  done <<END || exit 1
我的 设计.chazhaolan.json|$type
design|$type
旧设计.json|application/json
other.json|application/json
other|text/plain
END
  # Told by its content, a file that names any one setting.
  names=$(sed -n 's/^  "\([a-z]*\)": .*/\1/p' "$files/design")
  [ "$(printf '%s\n' "$names" | wc -l)" -gt 1 ] || fail "no setting names in chazhaolan-gen settings"
  for name in $names; do
    printf '{"%s": "x"}\n' "$name" >"$files/one"
    got=$(query "$files/one")
    [ "$got" = "$type" ] || fail "a file of the setting $name is '$got', not $type"
  done
  ;;
*)
  fail "unknown check $check"
  ;;
esac
exit 0
