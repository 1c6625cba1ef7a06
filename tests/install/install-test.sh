#!/usr/bin/env bash
# Installs a build with DESTDIR, moves the installed tree elsewhere and plays it there, with the source tree's
# assets out of its reach: the installed game must find its own assets, and refuse to start without them.
#   install-test.sh BUILD_DIR VERSION SOURCE_ASSETS_DIR
set -u
build=$1 version=$2 source_assets=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/tierfall-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
contains() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }

# Runs the installed game with TIERFALL_ASSETS unset and, where user namespaces allow it, with an empty folder
# mounted over the source tree's assets in a mount namespace of its own (no other process sees that mount).
hidden=no
if unshare --user --map-root-user --mount true 2>/dev/null; then hidden=yes; fi
run_installed() {  # run_installed OUTPUT_FILE ARGS...
    local out=$1
    shift
    if [ "$hidden" = yes ]; then
        env -u TIERFALL_ASSETS unshare --user --map-root-user --mount \
            sh -c 'mount -t tmpfs -o ro tierfall-hidden "$0" && exec "$@"' "$source_assets" "$@" >"$out" 2>&1
    else
        env -u TIERFALL_ASSETS "$@" >"$out" 2>&1
    fi
}

# Install, then move the whole prefix: neither the build tree nor the place it was installed to can be used.
if ! DESTDIR="$work/stage" cmake --install "$build" --prefix /usr --component game >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "0 passed, 1 failed"
    exit 1
fi
mkdir -p "$work/moved"
mv "$work/stage/usr" "$work/moved/usr"
prefix=$work/moved/usr
game=$prefix/bin/tierfall

for file in bin/tierfall share/tierfall/config/game_data.json share/tierfall/shaders/ball.frag \
    share/tierfall/icons/tierfall.png share/applications/org.tierfall.Tierfall.desktop \
    share/metainfo/org.tierfall.Tierfall.metainfo.xml share/icons/hicolor/256x256/apps/org.tierfall.Tierfall.png \
    share/icons/hicolor/scalable/apps/org.tierfall.Tierfall.svg share/man/man6/tierfall.6 share/doc/tierfall/LICENSE; do
    check "installed $file" test -s "$prefix/$file"
done
check "the desktop file is valid" desktop-file-validate "$prefix/share/applications/org.tierfall.Tierfall.desktop"
check "the AppStream metadata is valid" appstreamcli validate --no-net "$prefix/share/metainfo/org.tierfall.Tierfall.metainfo.xml"
if command -v groff >/dev/null; then
    groff -man -Tutf8 -ww -z "$prefix/share/man/man6/tierfall.6" >"$work/man.log" 2>&1
    check "the man page formats without warnings" test ! -s "$work/man.log"
fi

"$game" --version >"$work/version.txt" 2>&1
check "--version exits 0" test $? -eq 0
case "$(cat "$work/version.txt")" in "tierfall $version"|"tierfall $version (commit "*")") printed=yes ;; *) printed=no ;; esac
check "--version prints the version" test "$printed" = yes

# A short game from the moved tree: it uses the installed assets, logs no error and plays every shot.
mkdir -p "$work/data"
run_installed "$work/play.txt" "$game" --headless --autoplay --seed 7 --shots 20 --data-dir "$work/data"
status=$?
summary=$(grep '^{"shots":' "$work/play.txt" | tail -n 1)
check "the installed game exits 0 (status $status)" test $status -eq 0
check "the log names the installed assets" contains "$work/play.txt" "assets: $prefix/share/tierfall (beside the executable)"
check "the log never names the source tree's assets" lacks "$work/play.txt" "$source_assets"
check "the summary counts 20 shots" grep -q '"shots":20,' <<<"$summary"
check "the summary counts no error line" grep -q '"error_lines":0,' <<<"$summary"
check "the saves land in the data folder" test -s "$work/data/board_data.json"

# With a display, the same installed tree draws a few shots: the shaders and the icon come from it too.
if [ -n "${DISPLAY:-}" ]; then
    run_installed "$work/window.txt" timeout 300 "$game" --autoplay --shots 2 --data-dir "$work/data" \
        --screenshot "$work/window.png"
    status=$?
    check "the windowed installed game exits 0 (status $status)" test $status -eq 0
    check "the windowed game plays its shots" grep -q '^{"shots":2,' "$work/window.txt"
    check "the windowed game logs no error" grep -q '"error_lines":0,' "$work/window.txt"
    check "the windowed game logs no warning about its icon" lacks "$work/window.txt" "no window icon"
    check "the windowed game saved its screenshot" test -s "$work/window.png"
fi

# Asset folders the game cannot run on: each stops the start with one error naming what is missing, status 1.
mkdir -p "$work/empty" "$work/no-hud" "$work/no-shader"
cp -r "$prefix/share/tierfall/." "$work/no-hud/"
rm "$work/no-hud/config/ui_hud.json"
cp -r "$prefix/share/tierfall/." "$work/no-shader/"
rm "$work/no-shader/shaders/ball.frag"
while IFS='|' read -r name folder mode missing; do
    args=(--data-dir "$work/data" --frames 5)
    [ "$mode" = headless ] && args+=(--headless)
    TIERFALL_ASSETS=$folder "$game" "${args[@]}" >"$work/$name.txt" 2>&1
    status=$?
    check "$name: exit status 1 (got $status)" test $status -eq 1
    check "$name: one error line" test "$(grep -c ' error ' "$work/$name.txt")" -eq 1
    check "$name: the error names $missing" contains "$work/$name.txt" "$missing"
    check "$name: the error names the folder searched" contains "$work/$name.txt" "$folder (TIERFALL_ASSETS)"
    check "$name: no game was started" lacks "$work/$name.txt" "registry ready"
done <<LIST
empty|$work/empty|headless|config/game_data.json
nonexistent|$work/nowhere|headless|does not exist
no-hud|$work/no-hud|headless|config/ui_hud.json
no-shader|$work/no-shader|window|shaders/ball.frag
LIST
# Without a window the shaders are not needed.
TIERFALL_ASSETS=$work/no-shader "$game" --headless --frames 5 --data-dir "$work/data" >"$work/no-shader-headless.txt" 2>&1
check "a headless run needs no shaders" test $? -eq 0

if [ $failed -gt 0 ]; then
    for log in play window; do
        [ -f "$work/$log.txt" ] && { echo "--- $log:"; tail -n 40 "$work/$log.txt"; }
    done
fi
echo "source assets hidden from the installed game: $hidden"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
