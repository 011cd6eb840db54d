// tiersync: converts a host system's PWRD file into LEVELLIM.LST, the level-limit list.
#include <string>
#include <vector>

#include "app/run.hpp"
#include "host/system.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  return app::run_tool(words, host::real_system());
}
