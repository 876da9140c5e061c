// Expressions typed by the player reach the evaluator as they are; a hostile one must neither
// crash it nor read outside the text, and nesting may not grow its stacks without bound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/arithmetic/rules/expression.h"
#include "games/arithmetic/rules/hand24.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's length, so a read past the end is caught by the sanitizer.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const susuan::ExpressionResult r = susuan::Evaluate(std::string_view(text.data(), text.size()));
  if (!r.ok() && r.value != susuan::kExpressionError) __builtin_trap();
  if (r.ok() && text.size() > susuan::kMaxExpressionLength) __builtin_trap();
  if (susuan::EvaluateExpression(text) != r.value && !std::isnan(r.value)) __builtin_trap();

  // The same bytes typed on the 24 game's line, symbol by symbol, then taken back whole.
  susuan::TwentyFourInput line({1, 2, 12, 13});
  for (char c : text) {
    if (c >= '0' && c <= '3') line.typeNumber(c - '0', false);
    else line.typeSymbol(c, false);
  }
  (void)line.check();
  while (!line.typed().empty()) line.takeBack();
  if (!line.used().empty() || line.lastWasNumber()) __builtin_trap();
  return 0;
}
