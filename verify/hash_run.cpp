// The hash run over the file named in FileField.
#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "digest/file_digest.h"
#include "verify/system_encoding.h"
#include "verify/verifier.h"

namespace {

// What the file system says of a path; nothing when it says nothing.
std::optional<struct stat> AttributesOf(const std::optional<std::string>& systemName) {
  struct stat attributes;
  if (!systemName || ::stat(systemName->c_str(), &attributes) != 0) return std::nullopt;
  return attributes;
}

// What tells one version of a file from another.
struct FileVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  time_t seconds;
  long nanoseconds;
  bool operator==(const FileVersion&) const = default;
};

std::optional<FileVersion> VersionOf(const std::optional<struct stat>& attributes) {
  if (!attributes) return std::nullopt;
  return FileVersion{attributes->st_dev, attributes->st_ino, attributes->st_size,
                     attributes->st_mtim.tv_sec, attributes->st_mtim.tv_nsec};
}

}  // namespace

void Verifier::CalcHashes() {
  // The name is used exactly as the field holds it, spaces and all.
  const std::string name = model_.Text(Field::FileField);
  const std::optional<std::string> systemName = ToSystemEncoding(name);

  model_.SetText(Field::md5sum, "");
  model_.SetText(Field::sha1, "");
  model_.SetMatchStatusCaption("");
  model_.SetMatchStatusColor(clNone);

  // Replaces whatever was typed into Clipfield; with md5sum empty the change
  // handler leaves the verdict alone.
  GetTextFromClipboard();

  if (name.empty()) {
    model_.SetStatusText("Browse to a file");
    return;
  }
  // Anything that exists and is not a directory passes: a FIFO, a device or
  // a socket is left for the open to accept or refuse.
  const std::optional<struct stat> attributes = AttributesOf(systemName);
  if (!attributes || S_ISDIR(attributes->st_mode)) {
    model_.SetStatusText("That file doesn't exist");
    return;
  }

  try {
    model_.SetStatusText("Generating MD5 sum...");
    model_.RepaintNow();
    model_.SetText(Field::md5sum, Md5ToHex(Md5OfFile(*systemName, FileReadBlockSize)));
    model_.RepaintNow();
    model_.SetStatusText("Generating SHA-1 hash...");
    model_.RepaintNow();
    const std::string sha1 = Sha1ToHex(Sha1OfFile(*systemName, FileReadBlockSize));
    // The two digests must describe the same file: one replaced or rewritten
    // between the two reads would get a digest of each version.
    if (VersionOf(AttributesOf(systemName)) != VersionOf(attributes))
      throw std::runtime_error("the file changed during the run");
    model_.SetText(Field::sha1, sha1);
    model_.SetStatusText("Done");
    UpdateStatus();
  } catch (...) {
    // Whatever went wrong while digesting, the user learns only that this
    // file could not be read; everything written before stays as it is.
    model_.SetStatusText("Error opening file: " + name);
  }
}
