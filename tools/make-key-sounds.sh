#!/usr/bin/env bash
# Makes the fifteen key-sound clips of the order entry window into resources/sounds/: the
# spoken Mandarin word for each character, from the Mandarin voice of the espeak-ng speech
# synthesiser, turned by sox into RIFF/PCM, one channel, 16000 samples per second, 16 bits, with
# the plain 44-byte header.
# Each clip is cut or padded to its set length. The clips are committed; the build never runs
# this. Needs the Debian packages espeak-ng and sox.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/sounds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# clip number, word, its pinyin (what the synthesiser reads: its Mandarin voice knows the
# syllables better than the characters), length in samples (the file is 44 + 2 × samples bytes)
clips=(
    "1 零 ling2 9112"   "2 一 yi1 3098"    "3 二 er4 4303"     "4 三 san1 6152"
    "5 四 si4 6650"     "6 五 wu3 5480"    "7 六 liu4 4563"    "8 七 qi1 4956"
    "9 八 ba1 4131"     "10 九 jiu3 7972"  "11 点 dian3 11766" "12 加 jia1 8993"
    "13 减 jian3 13416" "14 乘 cheng2 8597" "15 除 chu2 7811"
)

for entry in "${clips[@]}"; do
    read -r n word pinyin samples <<<"$entry"
    espeak-ng -v cmn-latn-pinyin -s 160 -w "$work/spoken.wav" "$pinyin"
    # 16 kHz mono 16-bit, the silence before and after the word removed.
    sox -V1 "$work/spoken.wav" -r 16000 -c 1 -b 16 -e signed-integer "$work/trimmed.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse gain -n -3
    have=$(soxi -s "$work/trimmed.wav")
    # Spoken a little faster or slower towards the set length, within what still sounds natural.
    factor=$(awk -v h="$have" -v w="$samples" \
        'BEGIN { f = h / (w * 0.9); if (f < 0.8) f = 0.8; if (f > 1.5) f = 1.5; printf "%.3f", f }')
    sox -V1 "$work/trimmed.wav" "$work/timed.wav" tempo -s "$factor" trim 0 "${samples}s"
    # Soft edges, then silence up to exactly the set length.
    sox -V1 "$work/timed.wav" "$work/faded.wav" fade t 0.005 -0 0.02
    rest=$((samples - $(soxi -s "$work/faded.wav")))
    sox -V1 -D "$work/faded.wav" -t wavpcm -r 16000 -c 1 -b 16 -e signed-integer "$out/$n.wav" \
        pad 0 "${rest}s"
    size=$(stat -c %s "$out/$n.wav")
    [ "$size" -eq $((44 + 2 * samples)) ] || { echo "clip $n: $size bytes" >&2; exit 1; }
    echo "clip $n ($word): $size bytes"
done
