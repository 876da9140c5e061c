#pragma once
// The operator-precedence evaluator shared by the quiz (which builds its questions with it) and the
// 24 game (which checks what the player typed with it).
//
// Texts are non-negative decimal numbers joined by + - * / with parentheses, no spaces and no
// unary minus. Evaluation is a two-stack shift-reduce walk over a precedence table; it never
// recurses, and nesting and length are bounded so that no text, however hostile, costs more than
// a few kilobytes. Division by zero is not an error: it gives an infinite or undefined value, which
// is simply not the number the player was after.
#include <string_view>

namespace susuan {

// The value every malformed text evaluates to.
inline constexpr double kExpressionError = -100000.0;

// Longest text and deepest nesting accepted; far beyond anything a player types or the quiz
// builds (ten four-digit numbers: 49 characters).
inline constexpr size_t kMaxExpressionLength = 1024;
inline constexpr int kMaxParenthesisDepth = 64;
// A number longer than this is refused rather than cut short.
inline constexpr size_t kMaxNumberLength = 19;

enum class ExpressionError {
  None,
  Empty,              // nothing to evaluate
  TooLong,            // more than kMaxExpressionLength characters
  BadCharacter,       // anything but digits, '.', + - * / ( )
  DigitAfterClose,    // "(1+2)3"
  OpenAfterOperand,   // "3(1+2)" or "(1)(2)"
  EmptyParentheses,   // "()"
  TooDeep,            // more than kMaxParenthesisDepth open parentheses at once
  BadNumber,          // "1.2.3", "." or a number longer than kMaxNumberLength
  MissingOperand,     // "-3", "3+", "3*-2": an operator without both operands
  MissingOperator,    // two operands that no operator joins (a guard: the syntax pass refuses them)
  Unbalanced,         // "(3" or "3)"
};

struct ExpressionResult {
  double value = kExpressionError;
  ExpressionError error = ExpressionError::None;
  bool ok() const { return error == ExpressionError::None; }
};

// The value and, for a malformed text, what is wrong with it.
ExpressionResult Evaluate(std::string_view text);

// The value, or kExpressionError for a malformed text.
double EvaluateExpression(std::string_view text);

// A short English name of the error, for logs and test messages.
const char* ExpressionErrorName(ExpressionError error);

// The pieces of the evaluator, exposed for their own tests.
// The operator characters, in the order of the precedence table; '\0' stands for the end of text.
inline constexpr char kOperatorSet[7] = {'+', '-', '*', '/', '(', ')', '\0'};
// Whether c is one of the seven (the end of text included).
bool In(char c);
// The position of c in kOperatorSet (0 when absent).
int ReturnOpOrd(char c);
// '<', '=', '>' or ' ' (no relation: an error) for the operator on top of the stack and the
// incoming symbol.
char precede(char top, char incoming);
// a op b in double precision; op is one of + - * /.
double Operate(double a, char op, double b);

}  // namespace susuan
