/*
 * Holds the fastest path and the current choice for each hash, all initialised on first use. A
 * choice is a copy, so replacing the fastest paths leaves a choice already made as it was.
 */
#include "digest/path_choice.h"

#include <utility>

#include "digest/fastest_paths.h"
#include "digest/md5.h"
#include "digest/sha1.h"

namespace {

// The processor is asked once, on first use.
FastestPaths& Fastest() {
  static FastestPaths paths{FastestMd5Path(), FastestSha1Path()};
  return paths;
}

Md5Path& Md5Choice() {
  static Md5Path choice = Fastest().md5;
  return choice;
}

Sha1Path& Sha1Choice() {
  static Sha1Path choice = Fastest().sha1;
  return choice;
}

}  // namespace

Md5Blocks ActiveMd5Blocks() { return Md5Choice().blocks; }
Sha1Blocks ActiveSha1Blocks() { return Sha1Choice().blocks; }

std::string_view ActiveMd5PathName() { return Md5Choice().name; }
std::string_view ActiveSha1PathName() { return Sha1Choice().name; }

// Both hashes switch together. The assignments take no lock, so no other thread may be digesting
// meanwhile.
void UsePortablePaths(bool portable) {
  Md5Choice() = portable ? kPortableMd5Path : Fastest().md5;
  Sha1Choice() = portable ? kPortableSha1Path : Fastest().sha1;
}

void UseSha1Path(const Sha1Path& path) { Sha1Choice() = path; }

FastestPaths ReplaceFastestPaths(const FastestPaths& paths) { return std::exchange(Fastest(), paths); }
