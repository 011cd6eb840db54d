// Test names from a case's name field, so a failing row names itself.
#pragma once

#include <cctype>
#include <string>

namespace testing_support {

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& c : n) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
  }
};

}  // namespace testing_support
