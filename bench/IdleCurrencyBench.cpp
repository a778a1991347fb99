// The large-number type against the same work on plain doubles:
// add, multiply, compare and the short text.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "generic/IdleCurrency.h"

namespace {

constexpr int kCount = 1024;

// The sequence is the same on every call, so each pair of benchmarks works on equal inputs. It
// climbs by x * 7.31 + 3, from 1.5 to 13.965 to about 105.08, and restarts once it passes 1e12.
// The test comes before the next push, so no stored value exceeds 1e12, and a restart at 1.25 + i
// begins each climb from a different number.
std::vector<double> Doubles() {
  std::vector<double> v;
  v.reserve(kCount);
  double x = 1.5;
  for (int i = 0; i < kCount; ++i) {
    v.push_back(x);
    x = x * 7.31 + 3;
    if (x > 1e12) x = 1.25 + i;
  }
  return v;
}

std::vector<IdleCurrency> Currencies() {
  std::vector<IdleCurrency> v;
  for (double d : Doubles()) v.emplace_back(d);
  return v;
}

void BM_Add_IdleCurrency(benchmark::State& state) {
  const auto v = Currencies();
  for (auto _ : state) {
    // Neighbours are paired, so 1024 values give 1023 additions, which is the kCount - 1 counted
    // below. DoNotOptimize keeps the compiler from dropping a sum that nobody reads.
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] + v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
void BM_Add_Double(benchmark::State& state) {
  const auto v = Doubles();
  for (auto _ : state) {
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] + v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_Multiply_IdleCurrency(benchmark::State& state) {
  const auto v = Currencies();
  for (auto _ : state) {
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] * v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
void BM_Multiply_Double(benchmark::State& state) {
  const auto v = Doubles();
  for (auto _ : state) {
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] * v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_Compare_IdleCurrency(benchmark::State& state) {
  const auto v = Currencies();
  for (auto _ : state) {
    // Within a climb the left value is the smaller, so the result is true except where the
    // sequence restarts.
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] < v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}
void BM_Compare_Double(benchmark::State& state) {
  const auto v = Doubles();
  for (auto _ : state) {
    for (int i = 0; i + 1 < kCount; ++i) benchmark::DoNotOptimize(v[i] < v[i + 1]);
  }
  state.SetItemsProcessed(state.iterations() * (kCount - 1));
}

void BM_ToShortString_IdleCurrency(benchmark::State& state) {
  const auto v = Currencies();
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      // The copy is made inside the timed loop and is part of the figure, while v stays unchanged
      // for the next iteration.
      IdleCurrency c = v[i];  // the text replaces the value by its display form
      benchmark::DoNotOptimize(c.ToShortString("#.##"));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
// The plain-double counterpart: the number with at most two decimals into a string.
void BM_ToShortString_Double(benchmark::State& state) {
  const auto v = Doubles();
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      char buf[64];
      // Fixed format with precision 2 turns 1.5 into 1.50. The largest value possible, 1e12, needs
      // 16 characters, so the buffer cannot run out. to_chars writes no terminating zero, hence
      // the string is built from the pointer range.
      auto res = std::to_chars(buf, buf + sizeof buf, v[i], std::chars_format::fixed, 2);
      benchmark::DoNotOptimize(std::string(buf, res.ptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_Add_IdleCurrency);
BENCHMARK(BM_Add_Double);
BENCHMARK(BM_Multiply_IdleCurrency);
BENCHMARK(BM_Multiply_Double);
BENCHMARK(BM_Compare_IdleCurrency);
BENCHMARK(BM_Compare_Double);
BENCHMARK(BM_ToShortString_IdleCurrency);
BENCHMARK(BM_ToShortString_Double);

}  // namespace

BENCHMARK_MAIN();
