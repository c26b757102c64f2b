#!/usr/bin/env bash
# check-package.sh PACKAGE.deb
# Unpacks the Debian package into a scratch root (nothing is installed on the
# machine) and runs it from there: both executables' --version, a sample
# installation made by the packaged dupwiz-vault, and a simulation on it by
# the packaged dupwiz. Checks the files and fields Debian asks for, that the
# shipped message files are the ones `init` writes, that the manual pages
# render cleanly, and that lintian reports no error (its warnings are shown).
set -euo pipefail

[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: check-package.sh PACKAGE.deb" >&2; exit 2; }
deb=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
passes=0 failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passes=$((passes + 1)); }

dpkg-deb -x "$deb" "$root"
name=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
share=$root/usr/share/$name
doc=$root/usr/share/doc/$name

missing=()
for file in usr/bin/dupwiz usr/bin/dupwiz-vault \
            usr/share/man/man1/dupwiz.1.gz usr/share/man/man1/dupwiz-vault.1.gz \
            "usr/share/doc/$name/copyright" "usr/share/doc/$name/changelog.Debian.gz" \
            "usr/share/doc/$name/README.md" "usr/share/doc/$name/cli.md" \
            "usr/share/$name/installation.toml" "usr/share/$name/velmora.msg"; do
  [ -f "$root/$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -eq 0 ]; then pass "the package holds the executables, manual pages, docs and message files"
else fail "missing from the package: ${missing[*]}"; fi

# dpkg-shlibdeps names the linked libraries; the SQLite driver is a plugin
# that only the package's own field can name.
depends=$(dpkg-deb -f "$deb" Depends)
absent=()
for needed in libqt6core6 libqt6sql6 libqt6widgets6 libqt6gui6 libqt6sql6-sqlite; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || absent+=("$needed")
done
if [ ${#absent[@]} -eq 0 ]; then pass "Depends: $depends"
else fail "Depends lacks ${absent[*]}: $depends"; fi

top=$(zcat "$doc/changelog.Debian.gz" | head -n 1)
if [[ $top == "$name ($version) "* ]]; then pass "the changelog's latest entry is $version"
else fail "the changelog's latest entry is \"$top\", the package is $version"; fi

# The runs see nothing of this machine's set-up: no installation variable, no
# display, a home of their own.
mkdir "$scratch/home"
run() { env -i PATH=/usr/bin:/bin HOME="$scratch/home" TMPDIR="$scratch/home" LC_ALL=C "$@"; }

for program in dupwiz dupwiz-vault; do
  shown=$(run "$root/usr/bin/$program" --version 2>&1) || true
  if [ "$shown" = "$program $upstream" ]; then pass "$program --version: $shown"
  else fail "$program --version shows \"$shown\", expected \"$program $upstream\""; fi
done

installation="$scratch/sample installation"
if run "$root/usr/bin/dupwiz-vault" init "$installation" --sample > "$scratch/init.out" 2>&1; then
  pass "dupwiz-vault init --sample: $(cat "$scratch/init.out")"
else
  fail "dupwiz-vault init --sample failed: $(cat "$scratch/init.out")"
fi

# The plan's page draws the icons with QtGui: it shows that the declared
# libraries suffice without a display.
status=0
run "$root/usr/bin/dupwiz" --installation "$installation" --select 1000 simulate --report "$scratch/plan.html" \
  > "$scratch/simulate.out" 2>&1 || status=$?
if [ $status -eq 0 ] && grep -q '^Documents to duplicate (12)$' "$scratch/simulate.out"; then
  pass "dupwiz simulate: $(sed -n 2p "$scratch/simulate.out")"
else
  fail "dupwiz simulate exited $status:"
  cat "$scratch/simulate.out"
fi
if [ -f "$scratch/plan.html" ] && grep -q 'data:image/png;base64,' "$scratch/plan.html"; then
  pass "dupwiz simulate --report wrote the plan's page with its icons"
else
  fail "dupwiz simulate --report wrote no page with icons"
fi

# The shipped message files are the ones init writes: one source, the code.
if diff -r "$share/LANG" "$installation/LANG" > /dev/null &&
   cmp -s "$share/velmora.msg" "$installation/velmora.msg" &&
   cmp -s "$share/VELMORA_CUSTOM.MSG" "$installation/VELMORA_CUSTOM.MSG" &&
   cmp -s "$share/installation.toml" "$installation/installation.toml"; then
  pass "the shipped message files and configuration are those init writes"
else
  fail "the files in /usr/share/$name differ from those init writes"
fi

for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null) || true
  if [ -z "$warnings" ]; then pass "$(basename "$page") renders without warnings"
  else fail "$(basename "$page"): $warnings"; fi
done

# The EXIT STATUS of each page names every status of every command.
exit_status() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man --nh --nj -E UTF-8 -l -Tutf8 "$1" 2>/dev/null | col -bx |
    sed -n '/^EXIT STATUS/,/^EXAMPLES/p' | tr -s ' \n' ' '
}
statuses=$(exit_status "$root/usr/share/man/man1/dupwiz.1.gz")
missing=""
for text in "state: the wizard opened" "gui: the window was closed" "simulate: the simulation succeeded" \
            "duplicate: the duplication succeeded" "simulate: the simulation failed" "or a copy was made but not registered" \
            "gui: a duplication in the window" "dupwiz: write error:" "No document with unique ID N"; do
  case "$statuses" in *"$text"*) ;; *) missing="$missing \"$text\"";; esac
done
statuses=$(exit_status "$root/usr/share/man/man1/dupwiz-vault.1.gz")
for text in "verify: problems were found" "recover: an interrupted duplication"; do
  case "$statuses" in *"$text"*) ;; *) missing="$missing \"$text\"";; esac
done
if [ -z "$missing" ]; then pass "the manual pages' EXIT STATUS names every status of every command"
else fail "the manual pages' EXIT STATUS lacks$missing"; fi

if lintian --fail-on error --tag-display-limit 0 "$deb" > "$scratch/lintian.out" 2>&1; then
  pass "lintian: no error ($(grep -c '^W: ' "$scratch/lintian.out" || true) warnings)"
else
  fail "lintian reports errors"
fi
sed 's/^/  /' "$scratch/lintian.out"

echo "package: $passes passed, $failures failed"
[ $failures -eq 0 ]
