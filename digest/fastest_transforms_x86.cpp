#include "digest/fastest_transforms.h"

#include "digest/sha1_shani.h"

Sha1Path FastestSha1Path() {
  return ProcessorHasShaExtensions() ? Sha1Path{Sha1BlocksShaNi, "sha-ni"} : kPortableSha1Path;
}
