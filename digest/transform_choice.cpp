/*
 * Holds the current MD5 and SHA-1 paths in function-local statics that the getters read and
 * UsePortableTransforms overwrites through the returned references.
 */
#include "digest/transform_choice.h"

#include "digest/fastest_transforms.h"

namespace {

// Each asks the processor once, on first use.
Md5Path& Md5Choice() {
  static Md5Path choice = FastestMd5Path();
  return choice;
}

Sha1Path& Sha1Choice() {
  static Sha1Path choice = FastestSha1Path();
  return choice;
}

}  // namespace

Md5BlockFunction ActiveMd5Blocks() { return Md5Choice().blocks; }
Sha1BlockFunction ActiveSha1Blocks() { return Sha1Choice().blocks; }

std::string_view ActiveMd5PathName() { return Md5Choice().name; }
std::string_view ActiveSha1PathName() { return Sha1Choice().name; }

// A function pointer fetched before this call keeps its old target; only later fetches see the
// change.
void UsePortableTransforms(bool portable) {
  Md5Choice() = portable ? kPortableMd5Path : FastestMd5Path();
  Sha1Choice() = portable ? kPortableSha1Path : FastestSha1Path();
}
