/*
 * Deals solvable hands, keeps the player's line and turns digit keys into button presses.
 * TwentyFourInput holds the text and the pressed buttons in step, one used_ entry for each number
 * in typed_, which takeBack relies on. DigitKeys only reads that input and returns a Step; the
 * caller must carry it out before the next digit, because the next call compares its memory with
 * the line.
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
  // Sorted only once the hand is accepted, so button 0 shows the smallest number.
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
  // Refusing a number straight after a number also keeps their digits from merging into one run,
  // which takeBack would remove as a single number.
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
    if (!used_.empty()) {
      freed = used_.back();
      used_.pop_back();
    }
  }
  // Read from the text again, since removing a symbol can expose a number: "12+" becomes "12", and
  // another number must then be refused.
  lastWasNumber_ = !typed_.empty() && IsDigit(typed_.back());
  return freed;
}

TwentyFourInput::Answer TwentyFourInput::check() const {
  const ExpressionResult r = Evaluate(typed_);
  // A button enters used_ once at most, so four entries mean the whole hand; "12+12" is worth 24
  // but is refused with two.
  if (!r.ok() || used_.size() != 4) return Answer::Refused;
  // Single precision absorbs the rounding of divisions such as 8 / (3 - 8 / 3).
  const float value = float(r.value);
  // Division by zero gives infinity or NaN, which fails this comparison and counts as Wrong.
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
  const std::string alone(1, char('0' + d));
  if (!prefix_.empty()) {
    // The number typed for the prefix must still be the last thing on the line: a tap on a
    // button or a refused press in between ends it.
    const bool stillLast = !typed_ || (input.lastWasNumber() && !input.used().empty() && input.used().back() == *typed_);
    const std::string longer = prefix_ + alone;
    if (stillLast) {
      if (auto b = FreeButtonOf(longer, input)) {
        // A prefix that was only waiting put nothing on the line, so there is nothing to take
        // back.
        step.takeBack = typed_.has_value();
        step.buttons.push_back(*b);
        prefix_ = longer;
        typed_ = *b;
        if (!FreeButtonExtends(longer, input)) reset();
        return step;
      }
      // Reached only when a free number has three digits or more; the shorter number stays on the
      // line and typed_ still remembers it.
      if (FreeButtonExtends(longer, input)) {
        prefix_ = longer;
        return step;
      }
    }
    // The digit does not continue the prefix, so it starts a new number: with 1, 5 and 12 free,
    // "1" then "5" looks up 5 alone.
    reset();
  }
  if (auto b = FreeButtonOf(alone, input)) {
    step.buttons.push_back(*b);
    if (FreeButtonExtends(alone, input)) {
      prefix_ = alone;
      typed_ = *b;
    }
    return step;
  }
  // typed_ stays empty here, which is what makes waiting() true.
  if (FreeButtonExtends(alone, input)) prefix_ = alone;
  return step;
}

}  // namespace susuan
