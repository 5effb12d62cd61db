#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine; skips what is already there.
# Further Debian packages named as arguments are installed the same way (the benchmarks' tools).
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libopenblas-dev xvfb xauth calculix-ccx calculix-ccx-test ccache python3)

# The X toolkit and the test extension the widget tests drive, and the fonts they measure.
packages+=(libx11-dev libxt-dev libxtst-dev xfonts-base xfonts-75dpi xfonts-100dpi)
# The PostScript output of the widgets is rendered once by the tests.
packages+=(ghostscript)
# The binary model file of the modeler is written through the RPC library's XDR routines.
packages+=(libtirpc-dev)
# The sources' layout is checked with the formatter's version 14 (another version lays out
# some constructs differently).
packages+=(clang-format-14)
# What the caller asks for besides.
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
