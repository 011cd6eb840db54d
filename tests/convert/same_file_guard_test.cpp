// The same-file guard over the in-memory disk: the list is refused when it would be the open
// PWRD file, by the host's name for PWRD and by the files' identities, also when the list's name
// comes to lead to PWRD only after the guard by name has looked.
#include <gtest/gtest.h>

#include <string>

#include "convert/conversion.hpp"
#include "memory_system.hpp"
#include "signalled.hpp"

namespace {

using core::Failure;
using core::FailureKind;
using core::Site;
using testing_support::MemorySystem;

const Failure kSameFile{FailureKind::kSameFile, Site::kSameFileGuard};

std::string record(const std::string& level) {
  std::string out;
  for (int f = 1; f <= 18; ++f) {
    out += f == 2 ? level : 'F' + std::to_string(f);
    out += "\r\n";
  }
  return out;
}

// Runs the conversion, and closes what is open as the ending does after a failure.
std::optional<Failure> run(MemorySystem& sys, const std::string& typed) {
  convert::Conversion conversion(sys);
  const std::optional<Failure> failure =
      testing_support::failure_of([&] { conversion.run(typed, false, true); });
  if (failure) (void)conversion.close_all();
  return failure;
}

// Another process makes the list's name a link to PWRD between the guard's look and the
// opening (with the list there before, and without it): the opened list is PWRD, so it is
// closed again, nothing is cut or written, and PWRD keeps its bytes.
TEST(SameFileGuard, AListThatBecomesPwrdAfterTheLookIsRefusedOnceOpen) {
  for (const bool list_before : {true, false}) {
    MemorySystem sys;
    sys.put("PWRD", record("10"));
    if (list_before) sys.put("LEVELLIM.LST", "old\r\n");
    sys.before_open_list = [&sys] { sys.link("PWRD", "LEVELLIM.LST"); };
    EXPECT_EQ(run(sys, "PWRD"), kSameFile) << list_before;
    EXPECT_EQ(sys.files.at("LEVELLIM.LST").bytes, record("10")) << list_before;
    EXPECT_EQ(sys.files.at("PWRD").bytes, record("10")) << list_before;
    EXPECT_TRUE(sys.write_sizes.empty()) << list_before;
    EXPECT_FALSE(sys.any_open()) << list_before;
  }
}

// A file system whose identities differ per spelling of one name (each spelling here is a file
// of its own): the host's name for PWRD that is the list's own name, in any letter case, is
// refused by name before the list is opened. The same name in another directory is not it.
TEST(SameFileGuard, TheListsOwnNameIsRefusedWhateverTheIdentities) {
  for (const std::string typed : {"levellim.lst", "LeVeLlIm.LsT", "Levellim.lst"}) {
    MemorySystem sys;
    sys.put("LEVELLIM.LST", "old\r\n");
    sys.put(typed, record("10"));
    EXPECT_EQ(run(sys, typed), kSameFile) << typed;
    EXPECT_EQ(sys.files.at("LEVELLIM.LST").bytes, "old\r\n") << typed;
    EXPECT_EQ(sys.files.at(typed).bytes, record("10")) << typed;
    EXPECT_EQ(sys.closes, 1) << typed;  // PWRD's; the list was never opened
  }
  MemorySystem sys;
  sys.put("LEVELLIM.LST", "old\r\n");
  sys.put("sub/levellim.lst", record("10"));
  EXPECT_EQ(run(sys, "sub/levellim.lst"), std::nullopt);
  EXPECT_EQ(sys.files.at("LEVELLIM.LST").bytes, "10            F6\r\n");
}

}  // namespace
