// The field reader alone, fed from memory: ordinary lines, quoted fields and long fields, in
// MB/s of input.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "convert/field_reader.hpp"
#include "memory_source.hpp"

namespace {

std::string ordinary_records(std::size_t bytes) {
  std::mt19937 rng(1);
  std::string out;
  const char* words[] = {"NEWUSER", "VERIFIED", "REGULAR", "PATRON", "SYSOP", "GUEST"};
  while (out.size() < bytes) {
    out += words[rng() % 6];
    out += "\r\n";
    for (int f = 2; f <= 18; ++f) {
      out += std::to_string(f <= 6 ? rng() % 1000 : rng() % 2);
      out += "\r\n";
    }
  }
  return out;
}

std::string quoted_fields(std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += "\"Quoted, value\",\"  12  \"\r\n";
  return out;
}

std::string long_fields(std::size_t bytes) {
  std::string out;
  const std::string line(1000, 'x');
  while (out.size() < bytes) out += line + "\r\n";
  return out;
}

// As the record loop reads: fields 2 and 6 of each record taken, the others dropped.
void BM_RecordLoopReading(benchmark::State& state) {
  const std::string input = ordinary_records(8 << 20);
  std::string value;
  for (auto _ : state) {
    testing_support::MemorySource src(input);
    convert::FieldReader reader(src);
    while (!reader.at_end()) {
      reader.skip_fields(1);
      reader.next_field(value);
      reader.skip_fields(3);
      reader.next_field(value);
      reader.skip_fields(12);
    }
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// Every field dropped: the cost of finding fields alone.
void BM_SkipEveryField(benchmark::State& state) {
  const std::string input = ordinary_records(8 << 20);
  for (auto _ : state) {
    testing_support::MemorySource src(input);
    convert::FieldReader reader(src);
    while (!reader.at_end()) reader.skip_fields(18);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_SkipEveryField);

// Every field's value taken.
void every_value(benchmark::State& state, const std::string& input) {
  std::string value;
  for (auto _ : state) {
    testing_support::MemorySource src(input);
    convert::FieldReader reader(src);
    while (!reader.at_end()) reader.next_field(value);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_EveryValueOrdinary(benchmark::State& state) { every_value(state, ordinary_records(8 << 20)); }
void BM_EveryValueQuoted(benchmark::State& state) { every_value(state, quoted_fields(8 << 20)); }
void BM_EveryValueLong(benchmark::State& state) { every_value(state, long_fields(8 << 20)); }

BENCHMARK(BM_RecordLoopReading);
BENCHMARK(BM_EveryValueOrdinary);
BENCHMARK(BM_EveryValueQuoted);
BENCHMARK(BM_EveryValueLong);

}  // namespace

BENCHMARK_MAIN();
