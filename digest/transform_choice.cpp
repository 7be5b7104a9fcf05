#include "digest/transform_choice.h"

#include "digest/transforms.h"

namespace {

Sha1BlockFunction FastestSha1() {
  return ProcessorHasShaExtensions() ? Sha1BlocksShaNi : Sha1BlocksPortable;
}

// Asks the processor once, on first use.
Sha1BlockFunction& Sha1Choice() {
  static Sha1BlockFunction choice = FastestSha1();
  return choice;
}

}  // namespace

Sha1BlockFunction ActiveSha1Blocks() { return Sha1Choice(); }

void UsePortableTransforms(bool portable) {
  Sha1Choice() = portable ? Sha1BlocksPortable : FastestSha1();
}
