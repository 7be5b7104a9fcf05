// Both digests of a whole file from one read: the file is read once, ahead,
// and every piece goes to MD5 and to SHA-1 at the same time, each on a
// thread of its own, so that the two describe the very same bytes and the
// slower engine alone sets the pace.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "digest/engines.h"
#include "file/file_pieces.h"

struct FileDigests {
  Md5Digest md5;
  Sha1Digest sha1;
};

class FileDigesting {
 public:
  // Opens `name` as ReadOnlyFile describes (throwing FileIoError at once
  // when it cannot) and starts reading it in pieces of pieceSize (at least
  // 1) and digesting it. `finished` is called, on one of its threads,
  // each time one of the two digests is done or has failed; it may be empty.
  FileDigesting(const std::string& name, std::uint32_t pieceSize, std::function<void()> finished);
  // The same over a file opened already (not null). The digesting holds it until
  // its last read has returned; whoever else holds it decides where it is
  // closed.
  FileDigesting(std::shared_ptr<ReadOnlyFile> file, std::uint32_t pieceSize, std::function<void()> finished);
  // Stops the digesting if it is still going and waits for its digests; a read
  // that does not come back is not waited for (see ReadAhead).
  ~FileDigesting();
  FileDigesting(const FileDigesting&) = delete;
  FileDigesting& operator=(const FileDigesting&) = delete;

  // How many bytes the file holds, where it says (not a pipe).
  std::optional<std::uint64_t> Size() const { return size_; }
  // How many bytes both digests have taken in so far.
  std::uint64_t BytesDigested() const;

  bool Md5Finished() const { return md5_.finished.load(std::memory_order_acquire); }
  bool Sha1Finished() const { return sha1_.finished.load(std::memory_order_acquire); }
  // Once finished: the digest, or whatever ended it (FileIoError for a
  // failed read, ReadingStopped after Stop) is thrown.
  Md5Digest Md5() const { return md5_.Result(); }
  Sha1Digest Sha1() const { return sha1_.Result(); }

  // Ends the digesting soon: the reading stops after the read it is in (a read
  // waiting on a pipe gives up) and both digests end with ReadingStopped.
  // May be called from any thread.
  void Stop() { ahead_.Stop(); }

  // Waits until both digests are finished. Only for its owner.
  void Wait();

 private:
  template <typename Engine>
  struct Lane {
    typename Engine::Digest digest{};
    std::exception_ptr failure;
    std::atomic<std::uint64_t> bytes = 0;
    std::atomic<bool> finished = false;
    std::jthread thread;

    typename Engine::Digest Result() const {
      if (failure) std::rethrow_exception(failure);
      return digest;
    }
  };

  template <typename Engine>
  void Start(Lane<Engine>& lane, int consumer);

  const std::uint32_t pieceSize_;
  const std::function<void()> finished_;
  const std::shared_ptr<ReadOnlyFile> file_;
  const std::optional<std::uint64_t> size_;
  ReadAhead ahead_;
  Lane<Md5Engine> md5_;
  Lane<Sha1Engine> sha1_;
};

// Both digests of the file, as a digesting computes them, waiting for them.
// Throws what ended the digesting (FileIoError when the file could not be opened
// or read).
FileDigests BothDigestsOfFile(const std::string& name, std::uint32_t pieceSize);
