// The engines as the tests drive them: each with its oracle, pieces of any
// size, and every path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "digest/engines.h"
#include "digest/fastest_paths.h"
#include "digest/path_choice.h"
#include "tests/support/oracle.h"

template <typename Engine>
constexpr OracleAlgorithm kOracleOf = std::is_same_v<Engine, Md5Engine> ? OracleAlgorithm::Md5 : OracleAlgorithm::Sha1;

// Finishes a context the test has fed and gives the digest text.
template <typename Engine>
std::string FinishHex(typename Engine::Context& context) {
  typename Engine::Digest digest;
  Engine::Finish(context, digest);
  return Engine::ToHex(digest);
}

// The digest text of `message` fed as consecutive pieces of the given sizes;
// whatever the sizes leave over is fed last in one piece.
template <typename Engine>
std::string DigestInPieces(std::string_view message, const std::vector<std::size_t>& sizes) {
  return Engine::ToHex(DigestOf<Engine>([&](const auto& feed) {
    std::size_t at = 0;
    for (std::size_t size : sizes) {
      feed(message.data() + at, static_cast<std::uint32_t>(size));
      at += size;
    }
    feed(message.data() + at, static_cast<std::uint32_t>(message.size() - at));
  }));
}

// Runs check once with the portable paths, then with the processor's
// MD5 path and each SHA-1 path the processor runs in turn, the one the
// program runs last, so that every path meets the same expectations.
template <typename Check>
void ForEachPath(Check check) {
  {
    SCOPED_TRACE("portable paths");
    UsePortablePaths(true);
    check();
  }
  for (const Sha1Path& sha1 : Sha1PathsThisProcessorRuns()) {
    SCOPED_TRACE(std::string("processor's paths, SHA-1 on ") + sha1.name);
    UsePortablePaths(false);
    UseSha1Path(sha1);
    check();
  }
  UsePortablePaths(false);
}
