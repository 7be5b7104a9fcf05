// A stretch of a file's bytes seen where the system keeps them, mapped into
// memory instead of copied out: reading it ahead then costs the threads that
// digest it nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class FileView {
 public:
  virtual ~FileView() = default;

  virtual const std::uint8_t* Data() const = 0;
  virtual std::size_t Size() const = 0;

  // For each reader once it has read every byte of the view it will: throws
  // FileIoError when some of them were not the file's (a part of the file
  // cut off or unreadable while mapped reads as zeros instead of ending the
  // process) or, for the view that ends the file, when the file changed
  // while it was read. May be called from several threads at once.
  virtual void ThrowUnlessIntact() const = 0;
};
