#!/usr/bin/env bash
# Builds the program and starts it from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No screen: run on a virtual one so the program still starts.
    exec xvfb-run -a -s "-screen 0 1280x800x24" ./build/app/hechuan "$@"
fi
exec ./build/app/hechuan "$@"
