#!/usr/bin/env bash
# Remakes the packaged fonts, icons, mascot pictures, proverb pictures and sounds
# under assets/. The results are committed, so neither the game nor CI needs npm;
# run this after changing tools/assetgen (its sources, SVG pictures or pinned npm
# packages) or content/pictures (the proverb pictures' kit and scenes).
#   scripts/make-assets.sh            everything
#   scripts/make-assets.sh sounds     only the synthesised sounds (needs no npm)
#   scripts/make-assets.sh pictures   only the proverb pictures (needs no npm)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gen_dir=$root/tools/assetgen
build=${ZARNIVAN_ASSETS_BUILD_DIR:-$root/build-assets}
what=${1:-all}

if [[ ! -f "$build/build.ninja" ]]; then
  # Only the generator is needed here: leave out the tests, the server and the benchmarks.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZARNIVAN_BUILD_TESTS=OFF -DZARNIVAN_BUILD_SERVER=OFF -DZARNIVAN_BUILD_BENCHMARKS=OFF
fi

if [[ "$what" == all || "$what" == pictures ]]; then
  cmake --build "$build" --target zarnivan-tool
  # One JPEG per scene of content/pictures/scenes, checked against the catalogue.
  (cd "$root" && QT_QPA_PLATFORM=offscreen "$build/tools/zarnivan-tool" pictures)
  [[ "$what" == pictures ]] && exit 0
fi

cmake --build "$build" --target zarnivan-assetgen
gen=$build/tools/assetgen/zarnivan-assetgen

if [[ "$what" == all ]]; then
  command -v npm > /dev/null || { echo "make-assets: npm is needed to fetch the fonts and icons" >&2; exit 1; }
  # The pinned packages of tools/assetgen/package-lock.json, exactly.
  (cd "$gen_dir" && npm ci --ignore-scripts --no-audit --no-fund)
  modules=$gen_dir/node_modules

  mkdir -p "$root/assets/fonts" "$root/assets/licenses"
  install -m 644 "$modules/vazirmatn/fonts/ttf/Vazirmatn-Regular.ttf" "$root/assets/fonts/"
  install -m 644 "$modules/vazirmatn/fonts/ttf/Vazirmatn-Bold.ttf" "$root/assets/fonts/"
  install -m 644 "$modules/@expo-google-fonts/noto-emoji/400Regular/NotoEmoji_400Regular.ttf" \
    "$root/assets/fonts/NotoEmoji-Regular.ttf"
  install -m 644 "$modules/vazirmatn/OFL.txt" "$root/assets/licenses/Vazirmatn-OFL.txt"
  install -m 644 "$modules/@expo-google-fonts/noto-emoji/LICENSE_FONT" "$root/assets/licenses/NotoEmoji-OFL.txt"
  install -m 644 "$modules/@tabler/icons/LICENSE" "$root/assets/licenses/TablerIcons-MIT.txt"

  rm -f "$root"/assets/icons/*.png
  "$gen" icons "$modules/@tabler/icons/icons/outline" "$root/assets/icons"
  "$gen" art "$gen_dir/art" "$root/assets/art"
fi

"$gen" sounds "$root/assets/sfx"
"$gen" check-sounds "$root/assets/sfx"
