// tiersync: converts a host system's PWRD file into LEVELLIM.LST, the level-limit list.
#include "app/run.hpp"
#include "host/process.hpp"
#include "host/system.hpp"

int main(int argc, char** argv) {
  host::keep_standard_streams();
  return app::run_tool(host::command_tail(argc, argv), host::real_system(),
                       {host::standard_streams(), true});
}
