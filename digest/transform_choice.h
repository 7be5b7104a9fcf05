// Which block functions the engines use. They are chosen once, from what the
// processor offers; the program never changes that choice. Tests and
// `ulvo-hashfile --portable` force the portable functions, so that every
// path meets the same checks on any machine.
#pragma once

#include <string_view>

void UsePortableTransforms(bool portable);

// The SHA-1 block function that runs now: "sha-ni" or "portable".
std::string_view ActiveSha1PathName();
