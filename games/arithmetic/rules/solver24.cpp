#include "games/arithmetic/rules/solver24.h"

#include <cmath>

namespace susuan {

namespace {

// Combines two of the first n numbers into one, in every order and with every operator, and
// searches on with n - 1 numbers; stops at the first way to 24.
struct Search {
  double number[4];
  bool found = false;

  void run(int n) {
    if (n == 1) {
      if (std::fabs(number[0] - 24) <= kTwentyFourTolerance) found = true;
      return;
    }
    for (int i = 0; i < n && !found; ++i) {
      for (int j = i + 1; j < n && !found; ++j) {
        const double a = number[i], b = number[j];
        number[j] = number[n - 1];
        const double results[] = {a + b, a - b, b - a, a * b};
        for (double r : results) {
          number[i] = r;
          run(n - 1);
          if (found) return;
        }
        if (b != 0) {
          number[i] = a / b;
          run(n - 1);
        }
        if (!found && a != 0) {
          number[i] = b / a;
          run(n - 1);
        }
        number[i] = a;
        number[j] = b;
      }
    }
  }
};

}  // namespace

bool canForm24(const std::array<int, 4>& values) {
  Search s{{double(values[0]), double(values[1]), double(values[2]), double(values[3])}};
  s.run(4);
  return s.found;
}

}  // namespace susuan
