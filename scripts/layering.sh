#!/usr/bin/env bash
# Checks the order of the modules (cmake/layers.txt); --map prints the README's source tour.
set -euo pipefail
exec python3 "$(dirname "$0")/layering.py" "$@"
