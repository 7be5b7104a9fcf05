#include "digest/mapped_view_posix.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

std::unique_ptr<MappedView> MappedView::Map(int fd, std::uint64_t offset, std::size_t size, Check check) {
  if (size == 0) return std::unique_ptr<MappedView>(new MappedView(nullptr, 0, nullptr, 0, std::move(check)));
  // A mapping starts on a page; the view starts where it was asked to.
  const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = offset & ~(pageSize - 1);
  const auto skip = static_cast<std::size_t>(offset - start);
  const std::size_t length = skip + size;
  // MAP_POPULATE reads the pages in here, on the reading thread, so that
  // the threads that digest them do not stop to fault them in.
  void* mapping = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, static_cast<off_t>(start));
  if (mapping == MAP_FAILED) return nullptr;
  std::unique_ptr<MappedView> view(
      new MappedView(mapping, length, static_cast<const std::uint8_t*>(mapping) + skip, size, std::move(check)));
  view->guard_ = std::make_unique<BusErrorGuard>(mapping, length);
  if (!view->guard_->Guarding()) return nullptr;
  return view;
}

MappedView::MappedView(void* mapping, std::size_t length, const std::uint8_t* data, std::size_t size, Check check)
    : mapping_(mapping), length_(length), data_(data), size_(size), check_(std::move(check)) {}

MappedView::~MappedView() {
  // Unguarded first: the range may be mapped again for something else at
  // once, and a bus error there is not this view's.
  guard_.reset();
  if (mapping_) ::munmap(mapping_, length_);
}
