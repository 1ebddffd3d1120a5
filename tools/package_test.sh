#!/usr/bin/env bash
# Tests Corvane as its Debian package installs it: builds the package (tools/package.sh, in
# $CORVANE_BUILD_DIR or build/), checks what it holds, installs it with dpkg (apt-get brings what
# it depends on), runs the installed /usr/bin/corvane on a private X server, where it must show
# the clipboard's text and open its help library from the installed folder on F1, ends it by
# SIGTERM, removes the package and checks that the file system is as it was before.
#
# The package is never left installed: whatever fails on the way, the exit removes it again.
# A corvane package installed before the test is not touched: the test refuses to run, except in
# CI (CI=true), whose machine may keep one from a run that was killed before it could clean up.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANE_BUILD_DIR:-$top/build}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# How long a loaded machine may take for any one step below.
patience=30
title="Corvane Clipboard extension"
help_title="Corvane Clipboard Extensions"

fail() {
    echo "package test: $*" >&2
    exit 1
}
installed() {
    dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q "install ok installed"
}
# Runs "$@" until it succeeds, for at most $patience seconds.
eventually() {
    local until=$((SECONDS + patience))
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.2
    done
}
# The files and folders that a package can put on the system or leave there.
system_files() {
    find /usr /etc /opt -xdev 2>/dev/null | LC_ALL=C sort
}

if installed; then
    [ "${CI:-}" = true ] || fail "a corvane package is installed already; remove it first (dpkg -r corvane)"
    echo "package test: removing the corvane package that an earlier run left"
    $sudo dpkg -r corvane
fi

work="$(mktemp -d)"
we_installed=0
pids=()
finish() {
    local status=$?
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$we_installed" = 1 ] && installed; then
        echo "package test: removing the package after a failure" >&2
        $sudo dpkg -r corvane >/dev/null || status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

echo "--- building the package"
deb="$(CORVANE_BUILD_DIR="$build" "$top/tools/package.sh" | tail -n 1)"
[ -f "$deb" ] || fail "no package made"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
app_id="$(sed -n 's/^set(CORVANE_APP_ID "\(.*\)")$/\1/p' "$top/CMakeLists.txt")"
[ "$(basename "$deb")" = "corvane_${version}_amd64.deb" ] || fail "package named $(basename "$deb")"

echo "--- what it holds"
dpkg-deb -c "$deb" | awk '{print $2, $1, $6}' | tee "$work/contents"
for path in usr/bin/corvane usr/libexec/corvane/corvane-clipboard-keeper \
    usr/share/corvane/TOVRAK.HLP "usr/share/applications/$app_id.desktop" \
    "usr/share/metainfo/$app_id.metainfo.xml" usr/share/man/man1/corvane.1.gz \
    usr/share/doc/corvane/copyright usr/share/doc/corvane/changelog.gz \
    usr/share/icons/hicolor/16x16/apps/corvane.png \
    usr/share/icons/hicolor/32x32/apps/corvane.png \
    usr/share/icons/hicolor/scalable/apps/corvane.svg; do
    grep -q " \./$path\$" "$work/contents" || fail "the package has no /$path"
done
# Owned by root and readable by all, whoever built it with whatever umask.
awk '$1 != "root/root" || ($2 !~ /^-rw-r--r--$|^-rwxr-xr-x$|^drwxr-xr-x$/)' "$work/contents" \
    >"$work/odd"
[ ! -s "$work/odd" ] || fail "files with other owners or modes: $(cat "$work/odd")"
# Nothing on the system autostarts it: that stays the user's choice.
! grep -q "autostart" "$work/contents" || fail "the package installs an autostart entry"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
case "$depends" in *libsdl2*) ;; *) fail "the dependencies miss the shared libraries" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree" || fail "the installed tree is not valid AppStream"
# The page as man shows it (from the package itself: a system may be set to leave manual pages
# out when it installs).
man --warnings -l "$work/tree/usr/share/man/man1/corvane.1.gz" >/dev/null 2>"$work/man"
[ ! -s "$work/man" ] || fail "the manual page renders with warnings: $(cat "$work/man")"

echo "--- installing"
system_files >"$work/before"
we_installed=1
if ! $sudo dpkg -i "$deb"; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -f install -y -qq
fi
installed || fail "the package did not install"
[ "$(command -v corvane)" = /usr/bin/corvane ] || fail "corvane is not /usr/bin/corvane on PATH"
/usr/bin/corvane --version | tee "$work/version"
grep -q "^corvane $version (" "$work/version" || fail "--version does not say $version"
if [ -e /usr/share/man/man1/corvane.1.gz ]; then
    [ "$(man -w corvane)" = /usr/share/man/man1/corvane.1.gz ] || fail "man corvane finds no page"
fi

echo "--- running the installed program on a private X server"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
eventually grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
text="text from another program, $RANDOM"
# -quiet keeps xclip in the foreground, serving the clipboard until another program takes it.
printf '%s' "$text" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
pids+=($!)
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
eventually clipboard_is "$text" || fail "xclip did not take the clipboard"

# The installed program as the desktop starts it: no help path of the build tree, a home and a
# profile of its own.
mkdir "$work/home"
env -i PATH=/usr/bin:/bin HOME="$work/home" USER_INI="$work/home/user-profile.ini" \
    DISPLAY="$DISPLAY" SDL_VIDEODRIVER=x11 CORVANE_SCALE=1 \
    /usr/bin/corvane >"$work/corvane.out" 2>"$work/corvane.err" &
corvane_pid=$!
pids+=("$corvane_pid")
window_named() { xdotool search --name "$1" 2>/dev/null | head -n 1; }
find_main() { main="$(window_named "^$title\$")" && [ -n "$main" ]; }
eventually find_main || fail "the window did not appear: $(cat "$work/corvane.err")"
# The desktop entry's StartupWMClass is the window's class, so docks match the two.
wm_class="$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")"
xprop -id "$main" WM_CLASS | grep -q "\"$wm_class\"\$" ||
    fail "the window's class is not the desktop entry's '$wm_class': $(xprop -id "$main" WM_CLASS)"
# Off the window: without a window manager the keyboard follows the pointer.
xdotool mousemove 0 0
keys() { xdotool windowfocus --sync "$main" key --delay 60 "$@"; }

# The view shows the clipboard's text: typed on at its end and saved back (the Clip menu's Save
# to clipboard), the clipboard holds that text with the addition. The view takes the text in as
# its message loop starts, so a first round may come before it and save it unchanged.
shown=0
for round in 1 2 3 4 5; do
    keys ctrl+End X F10 Down Down Down Return
    if patience=10 eventually clipboard_is "${text}X"; then
        shown=$round
        break
    fi
done
[ "$shown" != 0 ] || fail "the view did not show the clipboard's text; the clipboard holds" \
    "'$(xclip -selection clipboard -o 2>/dev/null)'"
echo "the view showed the clipboard's text (saved back with the addition in round $shown)"

# F1 in the main window: the help window opens with the library's title. The library can only
# be the installed one: nothing points elsewhere and nothing is beside the executable.
[ ! -e /usr/bin/TOVRAK.HLP ] || fail "a help library lies beside the executable"
keys F1
find_help() { [ -n "$(window_named "^$help_title")" ]; }
eventually find_help || fail "F1 opened no help window: $(cat "$work/corvane.err")"
echo "F1 opened the help window from /usr/share/corvane/TOVRAK.HLP"

kill -TERM "$corvane_pid"
# Ended once it is gone or a zombie that waits for the wait below.
ended() {
    local state
    state="$(ps -o stat= -p "$corvane_pid" 2>/dev/null || true)"
    [ -z "$state" ] || [[ "$state" == Z* ]]
}
eventually ended || fail "corvane still runs after SIGTERM"
code=0
wait "$corvane_pid" || code=$?
[ "$code" = 0 ] || fail "corvane ended with $code: $(cat "$work/corvane.err")"
echo "corvane ended on SIGTERM with 0"

# The saved text outlives the program: the installed keeper serves it now.
keeper=/usr/libexec/corvane/corvane-clipboard-keeper
keeper_pid() {
    local exe
    for exe in /proc/[0-9]*/exe; do
        if [ "$(readlink "$exe" 2>/dev/null)" = "$keeper" ]; then
            kept="${exe#/proc/}"
            kept="${kept%/exe}"
            return 0
        fi
    done
    return 1
}
eventually keeper_pid || fail "no $keeper runs after the end: $(cat "$work/corvane.err")"
pids+=("$kept")
clipboard_is "${text}X" || fail "the clipboard lost the saved text at the end"
echo "the installed keeper ($kept) serves the saved text"
# It ends with its display; the package goes only after it has.
kill "${pids[0]}"
keeper_gone() { ! keeper_pid; }
eventually keeper_gone || fail "the keeper outlived its display"

echo "--- removing"
$sudo dpkg -r corvane
installed && fail "the package is still installed"
! compgen -G "/var/lib/dpkg/info/corvane.*" >/dev/null || fail "dpkg still keeps corvane's records"
system_files >"$work/after"
# What is new must belong to another package (a dependency that apt-get brought in); nothing may
# be missing.
comm -13 "$work/before" "$work/after" >"$work/added"
comm -23 "$work/before" "$work/after" >"$work/removed"
left=()
while IFS= read -r path; do
    dpkg -S "$path" >/dev/null 2>&1 || left+=("$path")
done <"$work/added"
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
[ ! -s "$work/removed" ] || fail "removed with the package: $(cat "$work/removed")"
echo "package test: installed, ran, removed; no file left behind"
