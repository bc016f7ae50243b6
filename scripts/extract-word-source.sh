#!/usr/bin/env bash
# Refreshes content/fa_generic_words.txt, the recorded input of the word list:
# the generic Persian word list of Debian's aspell-fa, unpacked to one word a
# line. Fetches the package with apt-get and installs aspell (for precat) when missing.
# Afterwards rebuild with: zarnivan-tool words && zarnivan-tool build
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v precat >/dev/null; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq aspell >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get download aspell-fa >/dev/null
deb=$(ls aspell-fa_*.deb)
dpkg-deb -x "$deb" unpacked
zcat unpacked/usr/share/aspell/fa-generic.cwl.gz > fa-generic.cwl
precat fa-generic.cwl > "$root/content/fa_generic_words.txt"
echo "package: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)"
echo "sha256: $(sha256sum "$root/content/fa_generic_words.txt" | cut -d' ' -f1)  content/fa_generic_words.txt"
