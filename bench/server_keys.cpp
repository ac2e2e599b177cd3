// The key step of choosing a server group (each server's highest ServerNameTable index by
// name) on a server list of 99 groups of 101 servers, against the reference: the linear
// scan of the whole 10,000-entry table per server. Both give the same keys (checked before
// timing); a frame has 30 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/Se_SelectServer.h"

namespace {

const TServerList& List() {
  static const TServerList list = [] {
    std::string ini;
    for (int g = 1; g <= 99; ++g) {
      ini += (g < 10 ? "0" : "") + std::to_string(g) + "[G" + std::to_string(g) + "]" +
             std::to_string(g) + "\r\n";
      for (int s = 1; s <= 101; ++s) {
        // Every tenth name repeats in every group, as shared server names do.
        const std::string name = s % 10 == 0 ? "shared" + std::to_string(s)
                                             : "g" + std::to_string(g) + "s" + std::to_string(s);
        ini += name + "*10.0." + std::to_string(g) + "." + std::to_string(s) + "\r\n";
      }
    }
    return ReadServerList(ini);
  }();
  return list;
}

uint16_t LinearKey(const std::string& name, uint16_t fallback) {
  for (size_t t = kServerNameSlots - 1; t >= 1; --t) {
    if (ServerNameTable[t] == name) return static_cast<uint16_t>(t);
  }
  return fallback;
}

template <typename KeyOf>
uint64_t AllKeys(KeyOf keyOf) {
  uint64_t sum = 0;
  for (const TServerGroup& group : List().Groups) {
    for (const std::string& name : group.Names) sum += keyOf(name, 0);
  }
  return sum;
}

void CheckSameKeys() {
  static const bool same = [] {
    for (const TServerGroup& group : List().Groups) {
      for (const std::string& name : group.Names) {
        if (ServerKeyOfName(name, 0) != LinearKey(name, 0)) return false;
      }
    }
    return true;
  }();
  if (!same) std::abort();
}

void BM_SelectGroupKeys(benchmark::State& state) {
  CheckSameKeys();
  for (auto _ : state) benchmark::DoNotOptimize(AllKeys(ServerKeyOfName));
  state.counters["servers"] =
      static_cast<double>(AllKeys([](const std::string&, uint16_t) { return 1; }));
}
BENCHMARK(BM_SelectGroupKeys)->Unit(benchmark::kMicrosecond);

void BM_ReferenceLinearScan(benchmark::State& state) {
  CheckSameKeys();
  for (auto _ : state) benchmark::DoNotOptimize(AllKeys(LinearKey));
}
BENCHMARK(BM_ReferenceLinearScan)->Unit(benchmark::kMicrosecond);

}  // namespace
