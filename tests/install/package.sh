#!/usr/bin/env bash
# The Debian package that scripts/package makes: built twice from the sources, in two build
# folders, it is the same bytes; named and versioned as the project; lintian finds no error in
# it; it holds exactly what its build installs, every file with the same bytes and mode, owned
# by root; and each package it depends on is installed or can be.
#   package.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source=$1 work=$2 version=$3
fail() { echo "package.sh: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
export MIRUNE_JOBS=${MIRUNE_JOBS:-2}
arch=$(dpkg --print-architecture)
deb=mirune_${version}_$arch.deb

for n in 1 2; do
  MIRUNE_PACKAGE_BUILD_DIR=$work/build-$n "$source/scripts/package" "$work/out-$n" > "$work/package-$n.log" 2>&1 ||
    { tail -20 "$work/package-$n.log"; fail "scripts/package failed"; }
  [ -f "$work/out-$n/$deb" ] || fail "scripts/package made no $deb: $(ls "$work/out-$n")"
done
cmp "$work/out-1/$deb" "$work/out-2/$deb" || fail "two builds of one commit gave packages that differ"
package=$work/out-1/$deb

# Its name, version and what it says of itself.
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = mirune ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "the package is for $(field Architecture)"
[ "$(field Section)" = games ] || fail "the package's section is $(field Section)"

# lintian: no error (its warnings and notes are printed for the log).
status=0
lintian --fail-on error "$package" > "$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
[ "$status" = 0 ] || fail "lintian reports errors"

# The package's files are the installation of its build under /usr, byte for byte.
DESTDIR=$work/stage cmake --install "$work/build-1" --prefix /usr --strip > /dev/null
dpkg-deb -c "$package" | awk '{ sub("/$", "", $6); print $1, $2, $6 }' | sort > "$work/packaged.txt"
(cd "$work/stage" && find . -mindepth 1 -printf '%M root/root ./%P\n' | sort) > "$work/installed.txt"
diff -u "$work/installed.txt" "$work/packaged.txt" || fail "the package does not hold what the build installs"
dpkg-deb -e "$package" "$work/control"
(cd "$work/stage" && md5sum --quiet -c "$work/control/md5sums") || fail "packaged files differ from the installed ones"
[ "$(wc -l < "$work/control/md5sums")" = "$(cd "$work/stage" && find . -type f | wc -l)" ] ||
  fail "the package's md5sums leave out some files"
[ -x "$work/stage/usr/games/mirune" ] || fail "the package has no /usr/games/mirune"

# Its dependencies: the libraries the programs link (found by dpkg-shlibdeps) and the font, each
# installed or to be had in a version that satisfies it.
depends=$(field Depends)
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfreetype6 libpng16-16 fonts-ipafont-gothic; do
  [[ ", $depends," = *", $library"[\ ,]* ]] || fail "the package does not depend on $library: $depends"
done
IFS=, read -ra relations <<< "$depends"
for relation in "${relations[@]}"; do
  relation=${relation# }
  [[ $relation != *"|"* ]] || fail "an alternative among the dependencies: $relation"
  name=${relation%% *}
  available=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null || true)
  if [ -z "$available" ]; then
    available=$(apt-cache policy "$name" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [ "$available" != "(none)" ] || available=""
  fi
  [ -n "$available" ] || fail "no package $name is installed or available"
  if [[ $relation =~ \((\<\<|\<=|=|\>=|\>\>)\ (.*)\) ]]; then
    declare -A operators=(['<<']=lt ['<=']=le ['=']=eq ['>=']=ge ['>>']=gt)
    dpkg --compare-versions "$available" "${operators[${BASH_REMATCH[1]}]}" "${BASH_REMATCH[2]}" ||
      fail "$name is $available, not $relation"
  fi
done

echo "package.sh: $deb is reproducible, clean for lintian, the installation itself, and installable"
