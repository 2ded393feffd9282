// Parse throughput of a large code-built database and of a large map, each
// beside a plain pass over the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/support/BenchMain.h"
#include "database/DataBase.h"
#include "maps/Map.h"
#include "tools/fixture/GameBuilder.h"

namespace quorin {

// The parse has no vector code.
const char* bench::VectorPath() {
  return "none (plain C++)";
}

}  // namespace quorin

namespace {

using namespace quorin;

// One megabyte of a large game's database, the part-th of several: actors,
// items and switch names, and common events whose command lists carry text
// and parameters. Every megabyte holds the same mix, so a database of n parts
// asks n times the work of one.
void AddMegabyte(fixture::TGameBuilder& b, int32_t part, int32_t events) {
  TLcfDataBase& db = b.Database();
  for (int32_t id = part * 50 + 1; id <= part * 50 + 50; ++id)
    b.Record(db.Player, id).Name = "Actor " + std::to_string(id);
  for (int32_t id = part * 150 + 1; id <= part * 150 + 150; ++id) {
    b.Record(db.Item, id).Name = "Item " + std::to_string(id);
    b.Record(db.Item, id).Description = "A thing that does something useful in a fight.";
  }
  for (int32_t id = part * 100 + 1; id <= part * 100 + 100; ++id)
    b.SwitchName(id, "Switch " + std::to_string(id));
  for (int32_t id = part * events + 1; id <= part * events + events; ++id) {
    fixture::TScript script(b.CommonEvent(id).Commands);
    b.CommonEvent(id).Name = "Common event " + std::to_string(id);
    for (int line = 0; line < 100; ++line) {
      if (line % 3 == 0)
        script.Line(10110, {}, "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd, traveller.");
      else
        script.Line(10220, {0, line, line + 1, 1, -1, 500});
    }
  }
}

// The fewest common events (in steps of 20) that make one part 1 MB.
int32_t EventsPerMegabyte() {
  static const int32_t events = [] {
    for (int32_t n = 20;; n += 20) {
      fixture::TGameBuilder b;
      AddMegabyte(b, 0, n);
      if (b.DatabaseBytes().size() >= 1000 * 1000) return n;
    }
  }();
  return events;
}

TBytes BuildDataBase(int megabytes) {
  fixture::TGameBuilder b;
  for (int32_t part = 0; part < megabytes; ++part) AddMegabyte(b, part, EventsPerMegabyte());
  return b.DatabaseBytes();
}

TBytes BuildMap() {
  fixture::TGameBuilder b;
  fixture::TMapBuilder& m = b.Map(1, 500, 500).FillLower(5001).FillUpper(10000);
  for (int32_t e = 1; e <= 300; ++e) {
    auto event = m.Event(e, e % 500, e / 2);
    for (int32_t p = 1; p <= 3; ++p) {
      fixture::TScript script(event.Page(p).Commands);
      for (int line = 0; line < 30; ++line) script.Line(10110, {line, -1}, "A line of text");
      fixture::Route(event.Page(p), {fixture::Move(1), fixture::Move(2), fixture::Move(32, 4)});
    }
  }
  return b.MapBytes(1);
}

// A plain pass: every byte read once, as cheap a look at the data as any.
void PlainPass(benchmark::State& state, const TBytes& bytes) {
  for (auto _ : state) {
    uint64_t sum = 0;
    for (uint8_t byte : bytes) sum += byte & 0x7F;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

const TBytes& DataBaseBytes(int megabytes) {
  static std::map<int, TBytes> built;
  auto [it, added] = built.try_emplace(megabytes);
  if (added) it->second = BuildDataBase(megabytes);
  return it->second;
}

const TBytes& MapBytes() {
  static TBytes bytes = BuildMap();
  return bytes;
}

void BM_ParseDataBase(benchmark::State& state) {
  const TBytes& bytes = DataBaseBytes(static_cast<int>(state.range(0)));
  auto db = std::make_unique<TLcfDataBase>();
  for (auto _ : state) {
    db->Reset();
    db->ParseDatabase(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_PlainPassDataBase(benchmark::State& state) {
  PlainPass(state, DataBaseBytes(static_cast<int>(state.range(0))));
}

void BM_ParseMap(benchmark::State& state) {
  const TBytes& bytes = MapBytes();
  auto map = std::make_unique<TLcfMap>();
  for (auto _ : state) map->Parse(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_PlainPassMap(benchmark::State& state) {
  PlainPass(state, MapBytes());
}

// Targets: the 1 MB database parses in under 10 ms; the parse grows
// linearly (4 MB within 4.5 times the 1 MB time).
BENCHMARK(BM_ParseDataBase)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassDataBase)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPassMap)->Unit(benchmark::kMillisecond);

}  // namespace
