#!/usr/bin/env bash
# The lobby's texts follow the locale variables, and --language overrides
# them. Each label logs the wording it takes.
source "$(dirname "$0")/lib.bash"
run() {  # run NAME LANG [flags...]: the lobby's log in $WORK/NAME.err
  local name="$1" lang="$2"
  shift 2
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" \
    "$GAME" --headless --frames 300 --data-dir "$WORK/data" "$@" 2>"$WORK/$name.err" >/dev/null ||
    fail "$name: the run exited with $?"
}
run spanish_locale es_ES.UTF-8
run forced_spanish C.UTF-8 --language Spanish
run forced_english es_ES.UTF-8 --language English
run french_locale fr_FR.UTF-8
for name in spanish_locale forced_spanish; do
  grep -qx "\[error\] TOCA Y MANTÉN" "$WORK/$name.err" || fail "$name: the lobby is not in Spanish"
  grep -qx "\[error\] TIENDA" "$WORK/$name.err" || fail "$name: the store button is not in Spanish"
done
for name in forced_english french_locale; do
  grep -qx "\[error\] HOLD TO PLAY" "$WORK/$name.err" || fail "$name: the lobby is not in English"
  ! grep -q "TIENDA" "$WORK/$name.err" || fail "$name: Spanish in an English lobby"
done
echo "language ok"
