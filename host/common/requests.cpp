// The run's request register.
#include "host/common/requests.hpp"

namespace host {

Requests& requests() {
  static constinit Requests register_;
  return register_;
}

}  // namespace host
