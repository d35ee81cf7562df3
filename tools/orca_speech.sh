#!/usr/bin/env bash
# Prints what the Orca screen reader says while the built reader is used
# from the keyboard, on a virtual display of its own, without sound: Orca
# logs each utterance ("SPEECH OUTPUT") whether or not a speech server
# answers. The keys go through the X server (XTEST): go to 2:255, read the
# Arabic pane and the translation pane line by line, open the search window,
# search and choose the first result with Enter.
#
#   tools/orca_speech.sh [build-dir]      (default: build-test)
#
# Needs orca, openbox, xvfb, dbus-daemon and libxtst-dev; the automated tests
# check the same facts through AT-SPI and do not need Orca.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program="$root/${1:-build-test}/src/kelvanta"
[[ -x "$program" ]] || { echo "orca_speech: no program at $program" >&2; exit 1; }
command -v orca >/dev/null || { echo "orca_speech: orca is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/home"
for name in quran-surah.txt quran-text.txt indonesian.txt; do
  ln -s "$root/data/$name" "$work/data/$name"
done

# Presses the keys named by its arguments (X keysym names; "S-" adds
# Shift), KEY_DELAY_MS apart (default 800) so that Orca speaks each in turn.
cat >"$work/keys.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  const char* delay = getenv("KEY_DELAY_MS");
  const int ms = delay != NULL ? atoi(delay) : 800;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    const int shifted = strncmp(name, "S-", 2) == 0;
    if (shifted) name += 2;
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name));
    if (key == 0) continue;
    if (shifted) XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    if (shifted) XTestFakeKeyEvent(display, shift, False, 0);
    XFlush(display);
    usleep(ms * 1000);
  }
  XCloseDisplay(display);
  return 0;
}
EOF
cc "$work/keys.c" -o "$work/keys" -lX11 -lXtst

cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
set -u
cd "$WORK"
openbox --sm-disable & wm=$!
sleep 1
HOME="$WORK/home" GSETTINGS_BACKEND=memory LANG=C.UTF-8 LANGUAGE= \
  orca --debug-file="$WORK/orca.out" >/dev/null 2>&1 & orca=$!
sleep 4
(cd data && exec env GTK_MODULES=gail:atk-bridge "$PROGRAM" >/dev/null 2>"$WORK/program.err") &
reader=$!
sleep 5
tabs=(Tab Tab Tab Tab Tab Tab Tab Tab Tab)
back=(S-Tab S-Tab S-Tab S-Tab S-Tab S-Tab)
down=(Down Down Down Down Down Down Down Down)
./keys "${tabs[@]}" 2 Tab 2 5 5 Tab space "${back[@]}" "${down[@]}" Tab "${down[@]}" \
  S-Tab S-Tab S-Tab S-Tab space
sleep 2
./keys Return
sleep 1
./keys Tab Return
sleep 3
kill $reader $orca $wm 2>/dev/null
wait 2>/dev/null
EOF
chmod +x "$work/session.sh"

WORK="$work" PROGRAM="$program" \
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$work/session.sh"
sed -n "s/.*SPEECH OUTPUT: '\(.*\)'[ ]*{.*/\1/p" "$work/orca.out"
if [[ -s "$work/program.err" ]]; then
  echo "== the reader's standard error:"
  cat "$work/program.err"
fi
