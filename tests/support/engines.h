// The two digest engines behind one shape, so that one checker runs both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "digest/md5.h"
#include "digest/sha1.h"
#include "digest/transform_choice.h"
#include "tests/support/oracle.h"

struct Md5Engine {
  using Context = Md5Context;
  static constexpr OracleAlgorithm kOracle = OracleAlgorithm::Md5;
  static constexpr std::size_t kHexLength = 32;
  static void Start(Context& context) { Md5Start(context); }
  static void Feed(Context& context, const void* data, std::uint32_t count) {
    Md5Feed(context, data, count);
  }
  static std::string FinishHex(Context& context) {
    Md5Digest digest;
    Md5Finish(context, digest);
    return Md5ToHex(digest);
  }
};

struct Sha1Engine {
  using Context = Sha1Context;
  static constexpr OracleAlgorithm kOracle = OracleAlgorithm::Sha1;
  static constexpr std::size_t kHexLength = 40;
  static void Start(Context& context) { Sha1Start(context); }
  static void Feed(Context& context, const void* data, std::uint32_t count) {
    Sha1Feed(context, data, count);
  }
  static std::string FinishHex(Context& context) {
    Sha1Digest digest;
    Sha1Finish(context, digest);
    return Sha1ToHex(digest);
  }
};

// The digest text of `message` fed as consecutive pieces of the given sizes;
// whatever the sizes leave over is fed last in one piece.
template <typename Engine>
std::string DigestInPieces(std::string_view message, const std::vector<std::size_t>& sizes) {
  typename Engine::Context context;
  Engine::Start(context);
  std::size_t at = 0;
  for (std::size_t size : sizes) {
    Engine::Feed(context, message.data() + at, static_cast<std::uint32_t>(size));
    at += size;
  }
  Engine::Feed(context, message.data() + at, static_cast<std::uint32_t>(message.size() - at));
  return Engine::FinishHex(context);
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
