#include "digest/transform_choice.h"

#include "digest/fastest_transforms.h"

namespace {

// Asks the processor once, on first use.
Sha1Path& Sha1Choice() {
  static Sha1Path choice = FastestSha1Path();
  return choice;
}

}  // namespace

Sha1BlockFunction ActiveSha1Blocks() { return Sha1Choice().blocks; }

std::string_view ActiveSha1PathName() { return Sha1Choice().name; }

void UsePortableTransforms(bool portable) {
  Sha1Choice() = portable ? kPortableSha1Path : FastestSha1Path();
}
