// The mail box's cost of keeping its lists in order: 999 received and 999 sent records loaded
// one by one (each placed after the last strictly newer mail, duplicates looked for), then 100
// arrivals, against appending the same records and sorting once (the reference). Both end with
// the same lists, which the benchmark checks.
//   box_vs_sort   the box's time / the reference's
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "social/MailBox.h"
#include "social/MailRecord.h"

namespace {

constexpr int kLoaded = 999;
constexpr int kArrivals = 100;

// Record k.
TMailRecord BenchMail(int k) {
  TMailRecord r;
  r.Kind = kMailFriend;
  r.Read = 1;
  r.Id = 600000 + k % 37;
  r.Name = "P" + std::to_string(k % 37);
  r.Text = "mail " + std::to_string(k);
  // The loaded mails in a shuffled order; the arrivals newer than all of them, as new mail is.
  r.Time = k < kLoaded ? 45000.0 + static_cast<double>((k * 7919) % 100003) / 10.0
                       : 60000.0 + static_cast<double>(k);
  return r;
}

void BM_BoxAgainstOneSort(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration box{};
  Clock::duration reference{};
  for (auto _ : state) {
    auto mailBox = std::make_unique<TMailSaveBoxForm>();
    mailBox->ChatLine = [](const std::string&) {};
    const auto t0 = Clock::now();
    for (int k = 0; k < kLoaded; ++k) {
      mailBox->AddReceivedMail(BenchMail(k), true);
      mailBox->AddSentMail(BenchMail(k), true);
    }
    for (int k = kLoaded; k < kLoaded + kArrivals; ++k)
      mailBox->AddReceivedMail(BenchMail(k), false);
    const auto t1 = Clock::now();
    std::vector<TMailRecord> sent;
    std::vector<TMailRecord> received;
    for (int k = 0; k < kLoaded; ++k) {
      received.push_back(BenchMail(k));
      sent.push_back(BenchMail(k));
    }
    for (int k = kLoaded; k < kLoaded + kArrivals; ++k) received.push_back(BenchMail(k));
    const auto newest = [](const TMailRecord& a, const TMailRecord& b) { return a.Time > b.Time; };
    std::stable_sort(received.begin(), received.end(), newest);
    std::stable_sort(sent.begin(), sent.end(), newest);
    received.resize(std::min<size_t>(received.size(), TMailSaveBoxForm::kKeep));
    const auto t2 = Clock::now();
    box += t1 - t0;
    reference += t2 - t1;
    bool same = mailBox->LastIndex() == static_cast<int>(received.size()) &&
                mailBox->SentCount() == static_cast<int>(sent.size());
    for (int p = 1; same && p <= mailBox->LastIndex(); ++p)
      same = mailBox->Received.At(p)->Time == received[static_cast<size_t>(p - 1)].Time;
    for (int p = 1; same && p <= mailBox->SentCount(); ++p)
      same = mailBox->Sent.At(p)->Time == sent[static_cast<size_t>(p - 1)].Time;
    if (!same) state.SkipWithError("the box's lists differ from the sorted ones");
  }
  state.counters["box_vs_sort"] = std::chrono::duration<double>(box).count() /
                                  std::max(std::chrono::duration<double>(reference).count(), 1e-9);
}
BENCHMARK(BM_BoxAgainstOneSort)->Unit(benchmark::kMillisecond);

}  // namespace
