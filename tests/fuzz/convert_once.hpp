// Runs the real record loop over bytes held in memory, the way the conversion step does, and
// gives what LEVELLIM.LST holds afterwards.
#pragma once

#include <string>

#include "convert/field_reader.hpp"
#include "convert/list_writer.hpp"
#include "convert/record_loop.hpp"
#include "core/failure.hpp"
#include "memory_source.hpp"
#include "memory_system.hpp"
#include "reference/reference_list.hpp"
#include "signalled.hpp"

namespace testing_support {

inline reference::ListResult convert_once(const std::string& input, bool batch_limits,
                                          std::size_t chunk) {
  MemorySystem sys;
  MemorySource src(input, chunk);
  convert::FieldReader reader(src);
  convert::ListWriter writer(sys);
  writer.open("LEVELLIM.LST");
  const bool failed =
      failure_of([&] { convert::convert_records(reader, writer, batch_limits); }).has_value();
  (void)writer.close();
  return {sys.files.at("LEVELLIM.LST").bytes, failed};
}

}  // namespace testing_support
