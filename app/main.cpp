// tiersync: converts the operator's PWRD file into LEVELLIM.LST, the level-limit list. One
// entry for every host: the host starts, and the run ends the process itself.
#include "app/run.hpp"
#include "host/seam/host.hpp"

int main(int argc, char** argv) {
  app::run_tool(host::start(argc, argv));
}
