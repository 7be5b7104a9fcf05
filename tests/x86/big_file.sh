# A file just past 4 GiB, sparse so that it takes no room, with bytes of its
# own at its start, across the 4 GiB mark and at its end, where a size or an
# offset cut to 32 bits would go wrong. Sourced by the 32-bit tests on both
# sides: the host digests it with coreutils, the emulated PC with the program.
#
# make_big_file PATH
big_file_size=$(((1 << 32) + 4099))
make_big_file() {
  rm -f "$1"
  truncate -s "$big_file_size" "$1"
  printf 'the first bytes' | dd of="$1" conv=notrunc status=none
  printf 'across the 4 GiB mark' | dd of="$1" bs=1 seek=$(((1 << 32) - 10)) conv=notrunc status=none
  printf 'the last bytes' | dd of="$1" bs=1 seek=$((big_file_size - 14)) conv=notrunc status=none
}
