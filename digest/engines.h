// The two engines behind one shape, for code that drives either the same
// way: the whole-file digests, the tests, the fuzzer and the benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "digest/md5.h"
#include "digest/sha1.h"

struct Md5Engine {
  using Context = Md5Context;
  using Digest = Md5Digest;
  static void Start(Context& context) { Md5Start(context); }
  static void Feed(Context& context, const void* data, std::uint32_t count) { Md5Feed(context, data, count); }
  static void Finish(Context& context, Digest& digest) { Md5Finish(context, digest); }
  static std::string ToHex(const Digest& digest) { return Md5ToHex(digest); }
};

struct Sha1Engine {
  using Context = Sha1Context;
  using Digest = Sha1Digest;
  static void Start(Context& context) { Sha1Start(context); }
  static void Feed(Context& context, const void* data, std::uint32_t count) { Sha1Feed(context, data, count); }
  static void Finish(Context& context, Digest& digest) { Sha1Finish(context, digest); }
  static std::string ToHex(const Digest& digest) { return Sha1ToHex(digest); }
};

// Starts a context, hands `feedAll` a function that feeds it (data, count),
// then finishes the context and returns its digest.
template <typename Engine, typename FeedAll>
typename Engine::Digest DigestOf(FeedAll&& feedAll) {
  typename Engine::Context context;
  Engine::Start(context);
  feedAll([&context](const void* data, std::uint32_t count) { Engine::Feed(context, data, count); });
  typename Engine::Digest digest;
  Engine::Finish(context, digest);
  return digest;
}
