// The whole hash run without a window, as the window runs it: clears the
// fields, loads the reference, digests a cached file and forms the verdict.
// For small files this is mostly the cost of setting a run up (asking the
// clipboard, testing the name and opening the file each on a thread of its
// own, starting the reading threads), which a person pays on every check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "verify/verifier.h"

namespace {

class FixedClipboard : public ClipboardSource {
 public:
  std::string Text() const override { return "0123456789abcdef0123456789abcdef"; }
};

std::string CachedFile(std::size_t size) {
  const std::string name = "/tmp/ulvo-hash-run-bench-" + std::to_string(size);
  std::ofstream(name, std::ios::binary) << std::string(size, 'x');
  return name;
}

void HashRun(benchmark::State& state) {
  const std::string name = CachedFile(static_cast<std::size_t>(state.range(0)));
  MainWindowModel model;
  Verifier verifier(model, std::make_shared<FixedClipboard>());
  model.SetText(Field::FileField, name);
  for (auto _ : state) {
    verifier.CalcHashes();
    if (model.StatusText() != "File does not match either hash") state.SkipWithError("the run failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
  std::remove(name.c_str());
}

}  // namespace

BENCHMARK(HashRun)->Arg(1 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
