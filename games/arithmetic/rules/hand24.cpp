/*
 * Deals hands that can make 24, keeps and judges the player's line, and maps digit keys to number
 * buttons. In TwentyFourInput the members typed_, used_ and lastWasNumber_ must stay in step:
 * typeNumber updates all three and takeBack undoes that. DigitKeys only reads the input; it
 * returns the buttons to press and leaves the pressing to its caller.
 */
#include "games/arithmetic/rules/hand24.h"

#include <algorithm>
#include <cmath>

#include "games/arithmetic/rules/expression.h"
#include "games/arithmetic/rules/modes.h"
#include "games/arithmetic/rules/solver24.h"

namespace susuan {

namespace {

bool IsSymbol(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The free button showing exactly this value, preferring the leftmost.
std::optional<int> FreeButtonOf(const std::string& text, const TwentyFourInput& input) {
  for (int b = 0; b < 4; ++b)
    if (!input.isUsed(b) && std::to_string(input.hand()[b]) == text) return b;
  return std::nullopt;
}

// Whether a free button's value is longer than text and starts with it.
bool FreeButtonExtends(const std::string& text, const TwentyFourInput& input) {
  for (int b = 0; b < 4; ++b) {
    const std::string v = std::to_string(input.hand()[b]);
    if (!input.isUsed(b) && v.size() > text.size() && v.compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

}  // namespace

Hand DealHand(int mode, std::mt19937& random) {
  const int high = mode == kTwentyFourSmall ? 9 : 13;
  std::uniform_int_distribution<int> draw(1, high);
  Hand hand{};
  do {
    for (int& v : hand) v = draw(random);
  } while (!canForm24(hand));
  std::sort(hand.begin(), hand.end());
  return hand;
}

bool TwentyFourInput::typeSymbol(char symbol, bool lineFull) {
  if (lineFull || !IsSymbol(symbol)) return false;
  typed_ += symbol;
  lastWasNumber_ = false;
  return true;
}

bool TwentyFourInput::typeNumber(int button, bool lineFull) {
  if (lineFull || lastWasNumber_ || button < 0 || button > 3 || isUsed(button)) return false;
  typed_ += std::to_string(hand_[button]);
  used_.push_back(button);
  lastWasNumber_ = true;
  return true;
}

std::optional<int> TwentyFourInput::takeBack() {
  if (typed_.empty()) return std::nullopt;
  std::optional<int> freed;
  if (!IsDigit(typed_.back())) {
    typed_.pop_back();
  } else {
    while (!typed_.empty() && IsDigit(typed_.back())) typed_.pop_back();
    // The digits just removed were one whole number, since typeNumber never lets two touch, so the
    // last entry of used_ is its button: "8+12" becomes "8+" and the button of 12 is free again.
    if (!used_.empty()) {
      freed = used_.back();
      used_.pop_back();
    }
  }
  // Taking back the '+' of "8+" leaves a number at the end, so typeNumber must refuse another one
  // directly after it.
  lastWasNumber_ = !typed_.empty() && IsDigit(typed_.back());
  return freed;
}

TwentyFourInput::Answer TwentyFourInput::check() const {
  const ExpressionResult r = Evaluate(typed_);
  if (!r.ok() || used_.size() != 4) return Answer::Refused;
  // Single precision absorbs the rounding of divisions such as 8 / (3 - 8 / 3).
  const float value = float(r.value);
  // A division by zero gives infinity or NaN; neither passes this comparison, so such a line is
  // Wrong, not Refused.
  return std::fabs(value - 24.0f) <= kTwentyFourTolerance ? Answer::Right : Answer::Wrong;
}

std::string TwentyFourInput::shown() const {
  std::string out;
  for (char c : typed_) {
    if (c == '*') out += "×";
    else if (c == '/') out += "÷";
    else out += c;
  }
  return out;
}

bool TwentyFourInput::isUsed(int button) const {
  return std::find(used_.begin(), used_.end(), button) != used_.end();
}

DigitKeys::Step DigitKeys::digit(int d, const TwentyFourInput& input) {
  Step step;
  const std::string text = pending_ + char('0' + d);
  // With 1 and 12 free, "1" waits here because 12 extends it; a 2 then makes "12", which no value
  // extends, and that button is pressed below.
  if (FreeButtonExtends(text, input)) {
    pending_ = text;
    return step;
  }
  if (auto b = FreeButtonOf(text, input)) {
    pending_.clear();
    step.buttons.push_back(*b);
    return step;
  }
  // The digit does not extend the waiting one: settle that, then take the digit afresh.
  step = other(input);
  // With 1, 5 and 12 free, the keys 1 and 5 end up here: the 1 is already settled, and 5 follows
  // as the second button. A second 1 instead of the 5 would wait again because of the 12.
  if (FreeButtonExtends(std::string(1, char('0' + d)), input)) {
    pending_ = std::string(1, char('0' + d));
  } else if (auto b = FreeButtonOf(std::string(1, char('0' + d)), input)) {
    step.buttons.push_back(*b);
  }
  return step;
}

DigitKeys::Step DigitKeys::other(const TwentyFourInput& input) {
  Step step;
  // Finds no button when nothing is waiting, or when "1" waits and 12 is free but no 1 is.
  if (auto b = FreeButtonOf(pending_, input)) step.buttons.push_back(*b);
  pending_.clear();
  return step;
}

}  // namespace susuan
