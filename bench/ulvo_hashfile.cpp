// ulvo-hashfile [--floor] [--only md5|sha1] [--portable | --sha1-path NAME] FILE...
// ulvo-hashfile --sha1-paths
//
// For each file, the MD5 and SHA-1 digests exactly as the window computes
// them (one read in reads of FileReadPieceSize feeding both engines at once),
// printed as "<md5 hex> <sha1 hex> <name>". With --only, that digest alone
// (Md5OfFile or Sha1OfFile). With
// --portable, the portable paths even where the processor has faster
// ones; with --sha1-path, that SHA-1 path of those the processor runs, to
// time one against another on one machine. --sha1-paths lists the paths
// this processor runs, one a line, the portable one first and the fastest
// last. A file that fails is reported on standard error as
// "error: <name>: <reason>", and the exit code is then 1.
//
// With --floor, no file is read: each digest's block function runs over as
// many blocks as the file holds, of data already in the core's cache, one
// digest after the other, and prints "<md5|sha1> floor <seconds> <name>".
// Timed from outside as a process, like the digests of the file, it is what
// a lane would cost if reading the file cost nothing.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "digest/file_digest.h"
#include "digest/file_digesting.h"
#include "digest/fastest_paths.h"
#include "digest/path_choice.h"

namespace {

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--floor] [--only md5|sha1] [--portable | --sha1-path NAME] FILE...\n"
               "       %s --sha1-paths\n",
               program, program);
  return 2;
}

// Makes the SHA-1 path called `name` the one that runs, if this processor
// runs it.
bool UseSha1Path(const std::string& name) {
  for (const Sha1Path& path : Sha1PathsThisProcessorRuns()) {
    if (name != path.name) continue;
    UseSha1Path(path);
    return true;
  }
  return false;
}

// Seconds for `blocks` in a row to compress `count` 64-byte blocks, from a
// buffer small enough to stay in the core's first-level cache.
template <typename State, typename Blocks>
double FloorSeconds(Blocks blocks, std::uint64_t count) {
  constexpr std::size_t kBufferBlocks = 256;  // 16 KiB
  const std::vector<std::uint8_t> buffer(64 * kBufferBlocks, 0x5a);
  State state{};
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t done = 0; done < count; done += kBufferBlocks)
    blocks(state.data(), buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBlocks, count - done)));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The state is used, so the compression cannot be left out.
  volatile std::uint32_t sink = state[0];
  static_cast<void>(sink);
  return seconds;
}

void PrintFloors(bool md5, bool sha1, const std::string& name) {
  const std::uint64_t blocks = std::filesystem::file_size(name) / 64;
  if (md5)
    std::printf("md5 floor %.3f %s\n", FloorSeconds<std::array<std::uint32_t, 4>>(ActiveMd5Blocks(), blocks), name.c_str());
  if (sha1)
    std::printf("sha1 floor %.3f %s\n", FloorSeconds<std::array<std::uint32_t, 5>>(ActiveSha1Blocks(), blocks),
                name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--sha1-paths") == 0) {
    for (const Sha1Path& path : Sha1PathsThisProcessorRuns()) std::printf("%s\n", path.name);
    return 0;
  }
  bool md5 = true, sha1 = true, floor = false;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    const std::string option = argv[first];
    if (option == "--floor") {
      floor = true;
    } else if (option == "--portable") {
      UsePortablePaths(true);
    } else if (option == "--sha1-path" && first + 1 < argc) {
      if (!UseSha1Path(argv[++first])) return Usage(argv[0]);
    } else if (option == "--only" && first + 1 < argc) {
      const std::string which = argv[++first];
      if (which != "md5" && which != "sha1") return Usage(argv[0]);
      md5 = which == "md5";
      sha1 = which == "sha1";
    } else if (option == "--") {
      ++first;
      break;
    } else {
      return Usage(argv[0]);
    }
  }
  if (first >= argc) return Usage(argv[0]);
  if (floor) {
    for (int i = first; i < argc; ++i) PrintFloors(md5, sha1, argv[i]);
    return 0;
  }

  int exitCode = 0;
  for (int i = first; i < argc; ++i) {
    const std::string name = argv[i];
    try {
      std::string line;
      if (md5 && sha1) {
        const FileDigests both = BothDigestsOfFile(name, FileReadPieceSize);
        line = Md5ToHex(both.md5) + " " + Sha1ToHex(both.sha1) + " ";
      } else if (md5) {
        line = Md5ToHex(Md5OfFile(name, FileReadPieceSize)) + " ";
      } else {
        line = Sha1ToHex(Sha1OfFile(name, FileReadPieceSize)) + " ";
      }
      std::printf("%s%s\n", line.c_str(), name.c_str());
    } catch (const FileIoError& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "error: %s: %s\n", name.c_str(), error.code().message().c_str());
      exitCode = 1;
    }
  }
  return exitCode;
}
