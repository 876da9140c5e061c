#pragma once
// The hands of the 24 game and what the player types with them.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace susuan {

using Hand = std::array<int, 4>;

// Four numbers from 1 to 9 (mode 9) or 1 to 13 (any other mode), drawn again, all four, until
// they can make 24; ascending.
Hand DealHand(int mode, std::mt19937& random);

// What one hand's input line holds: the typed expression (digits and "+-*/()"), the number
// buttons used in the order they were pressed, and whether the last thing typed was a number.
class TwentyFourInput {
 public:
  enum class Answer { Refused, Right, Wrong };

  explicit TwentyFourInput(Hand hand = {1, 1, 1, 1}) : hand_(hand) {}

  // An operator or parenthesis: one of "+-*/()". Refused (false) when the line is full or the
  // character is none of them.
  bool typeSymbol(char symbol, bool lineFull);
  // Number button 0 to 3 (the hand's numbers in ascending order). Refused when the line is full,
  // when the last input was a number (two numbers may not touch) or the button is used.
  bool typeNumber(int button, bool lineFull);
  // Removes the last symbol, or the last number whole (freeing its button, which is answered).
  // Always allowed, so an overlong line can always be shortened. Nothing when the line is empty.
  std::optional<int> takeBack();
  // Evaluates the line: Refused when it is malformed or does not use all four numbers.
  Answer check() const;

  const Hand& hand() const { return hand_; }
  const std::string& typed() const { return typed_; }
  // The line as the player reads it: × and ÷ for * and /.
  std::string shown() const;
  bool lastWasNumber() const { return lastWasNumber_; }
  bool isUsed(int button) const;
  const std::vector<int>& used() const { return used_; }

 private:
  Hand hand_;
  std::string typed_;
  std::vector<int> used_;
  bool lastWasNumber_ = false;
};

// Digit keys on a keyboard pick number buttons by value. A digit that a free button shows is
// typed at once, so the line always shows what was typed; when a longer free number starts with
// it (1 with 12 free), the next digit may still make that number: "1" then "2" takes the 1 back
// and types 12. A digit no free button shows, but a longer one starts with (1 with only 12 free),
// waits for the next key.
class DigitKeys {
 public:
  struct Step {
    bool takeBack = false;     // take the last number back first
    std::vector<int> buttons;  // then press these buttons, in order (0 or 1 of them)
  };
  // A digit key; the free buttons are those the input has not used.
  Step digit(int d, const TwentyFourInput& input);
  // Any other key ends the number being typed (a digit that waits is typed nowhere).
  void other() { reset(); }
  // A digit waits that is typed nowhere yet.
  bool waiting() const { return !prefix_.empty() && !typed_; }
  void reset() {
    prefix_.clear();
    typed_.reset();
  }

 private:
  std::string prefix_;        // the digits of the number being typed
  std::optional<int> typed_;  // the button that shows prefix_, once it was pressed
};

}  // namespace susuan
