/*
 * Builds an error code in a category of its own, whose message is the same for every value.
 */
#include "file/file_io_error.h"

#include <string>

namespace {

class FileLayerCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "file"; }
  std::string message(int) const override { return "changed while being read"; }
};

}  // namespace

std::error_code ChangedWhileRead() {
  // Categories compare by address, so all calls must share this one object.
  static const FileLayerCategory category;
  // Nonzero, since an error_code of 0 tests as no error.
  return {1, category};
}
