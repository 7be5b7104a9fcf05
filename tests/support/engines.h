// The engines as the tests drive them: each with its oracle, pieces of any
// size, and every transform path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "digest/engines.h"
#include "digest/transform_choice.h"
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

// Runs check once with the portable transforms and once with the ones the
// processor allows, so that every path meets the same expectations.
template <typename Check>
void ForEachTransformChoice(Check check) {
  for (bool portable : {true, false}) {
    SCOPED_TRACE(portable ? "portable transforms" : "processor's transforms");
    UsePortableTransforms(portable);
    check();
  }
  UsePortableTransforms(false);
}
