#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, one 1920x1080 screen), so
# that the tests on real windows can run side by side without taking each
# other's pointer and keys. Without Xvfb the command runs on the display it
# was given.
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$dir/display" 2>/dev/null &
server=$!
number=""
for _ in $(seq 400); do
  number=$(head -n 1 "$dir/display" 2>/dev/null)
  if [ -n "$number" ] || ! kill -0 "$server" 2>/dev/null; then
    break
  fi
  sleep 0.025
done
if [ -z "$number" ]; then
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exec "$@"
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
