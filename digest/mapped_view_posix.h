// A FileView made by mapping a stretch of an open file, its pages read in at
// once by the thread that maps them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "digest/bus_error_guard_posix.h"
#include "digest/file_view.h"

class MappedView : public FileView {
 public:
  // Called by ThrowUnlessIntact with whether a page failed; throws what the
  // file's reading makes of that.
  using Check = std::function<void(bool failed)>;

  // The `size` bytes of the file open as `fd` from `offset`, mapped
  // read-only; nullptr when the system will not map them or they cannot be
  // guarded, and the file must be read instead.
  static std::unique_ptr<MappedView> Map(int fd, std::uint64_t offset, std::size_t size, Check check);
  ~MappedView() override;

  const std::uint8_t* Data() const override { return data_; }
  std::size_t Size() const override { return size_; }
  void ThrowUnlessIntact() const override { check_(guard_ && guard_->Failed()); }

 private:
  MappedView(void* mapping, std::size_t length, const std::uint8_t* data, std::size_t size, Check check);

  void* const mapping_;
  const std::size_t length_;
  const std::uint8_t* const data_;
  const std::size_t size_;
  const Check check_;
  std::unique_ptr<BusErrorGuard> guard_;
};
