// The conversion from memory: the real record loop into the in-memory host, and the field
// reader alone on ordinary lines, quoted fields and long fields; in MB/s of input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "convert/field_reader.hpp"
#include "convert/list_writer.hpp"
#include "convert/path_resolver.hpp"
#include "convert/record_loop.hpp"
#include "memory_source.hpp"
#include "memory_system.hpp"

namespace {

// Hands out the input in 512-byte blocks, copied as a read would copy them. The input itself
// is not copied per run, so the figures are the reader's alone.
class BlockSource : public convert::ByteSource {
 public:
  explicit BlockSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t read_block(std::uint8_t* buf, std::size_t cap) override {
    const std::size_t n = std::min(cap, bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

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

// The record loop as the conversion runs it, with batch limits: from the reader's blocks into
// LEVELLIM.LST on the in-memory host.
void BM_ConvertRecords(benchmark::State& state) {
  const std::string input = ordinary_records(8 << 20);
  for (auto _ : state) {
    testing_support::MemorySystem sys;
    BlockSource src(input);
    convert::FieldReader reader(src);
    convert::ListWriter writer(sys);
    writer.open("LEVELLIM.LST");
    convert::convert_records(reader, writer, true);
    (void)writer.close();
    benchmark::DoNotOptimize(sys.files);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// Every field dropped: the cost of finding fields alone.
void BM_SkipEveryField(benchmark::State& state) {
  const std::string input = ordinary_records(8 << 20);
  for (auto _ : state) {
    BlockSource src(input);
    convert::FieldReader reader(src);
    while (reader.load_data()) reader.skip_fields(18);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_SkipEveryField);

// Every field's value taken.
void every_value(benchmark::State& state, const std::string& input) {
  for (auto _ : state) {
    BlockSource src(input);
    convert::FieldReader reader(src);
    while (reader.load_data()) benchmark::DoNotOptimize(testing_support::read_value(reader));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_EveryValueOrdinary(benchmark::State& state) {
  every_value(state, ordinary_records(8 << 20));
}
void BM_EveryValueQuoted(benchmark::State& state) {
  every_value(state, quoted_fields(8 << 20));
}
void BM_EveryValueLong(benchmark::State& state) {
  every_value(state, long_fields(8 << 20));
}

BENCHMARK(BM_ConvertRecords);
BENCHMARK(BM_EveryValueOrdinary);
BENCHMARK(BM_EveryValueQuoted);
BENCHMARK(BM_EveryValueLong);

}  // namespace

BENCHMARK_MAIN();
