// A mapped file fails where its bytes are read: a page whose part of the
// file was cut off (another program truncated it) or cannot be read (a disk
// or network error) raises SIGBUS in the thread that touches it, which would
// end the whole program. While a range is guarded, such a page instead
// reads as zeros, and the range remembers that it failed, for its reader to
// refuse what it read.
#pragma once

#include <cstddef>

class BusErrorGuard {
 public:
  // Guards [begin, begin + size), a range of mapped pages. Installs the
  // program's SIGBUS handler the first time; a bus error anywhere else goes
  // on to the handler that was there before (by default, the end of the
  // process, as without the guard).
  BusErrorGuard(const void* begin, std::size_t size);
  // Stops guarding; the range must be unmapped only after this.
  ~BusErrorGuard();
  BusErrorGuard(const BusErrorGuard&) = delete;
  BusErrorGuard& operator=(const BusErrorGuard&) = delete;

  // Whether a guard could be set: only so many ranges can be guarded at
  // once, and a range that is not must be read another way.
  bool Guarding() const { return entry_ >= 0; }
  // Whether a page of the range failed and was read as zeros.
  bool Failed() const;

 private:
  int entry_;
};
