#include "games/arithmetic/rules/expression.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

namespace susuan {

namespace {

// Rows: the operator on top of the stack; columns: the incoming symbol; both in kOperatorSet order.
constexpr char kPrior[7][8] = {
    ">><<<>>",  // +
    ">><<<>>",  // -
    ">>>><>>",  // *
    ">>>><>>",  // /
    "<<<<<= ",  // (
    ">>>> >>",  // )
    "<<<<< =",  // end
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the syntax pass remembers of the previous character.
enum class Last { Nothing, Digit, Open, Close, Other };

// Characters, neighbours and nesting; the precedence walk below finds the rest.
ExpressionError CheckSyntax(std::string_view text) {
  Last last = Last::Nothing;
  int depth = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      if (last == Last::Close) return ExpressionError::DigitAfterClose;
      last = Last::Digit;
    } else if (c == '(') {
      if (last == Last::Digit || last == Last::Close) return ExpressionError::OpenAfterOperand;
      if (++depth > kMaxParenthesisDepth) return ExpressionError::TooDeep;
      last = Last::Open;
    } else if (c == ')') {
      if (last == Last::Open) return ExpressionError::EmptyParentheses;
      --depth;
      last = Last::Close;
    } else if (c == '.') {
      // Part of a number: a parenthesis may not open right after it either.
      if (last == Last::Close) return ExpressionError::DigitAfterClose;
      last = Last::Digit;
    } else if (c == '+' || c == '-' || c == '*' || c == '/') {
      last = Last::Other;
    } else {
      return ExpressionError::BadCharacter;
    }
  }
  return ExpressionError::None;
}

// Digits with at most one decimal point and at least one digit; converted without the locale.
bool ParseNumber(const std::string& digits, double& out) {
  if (digits.empty() || digits.size() > kMaxNumberLength) return false;
  int points = 0, figures = 0;
  for (char c : digits) (c == '.' ? points : figures) += 1;
  if (points > 1 || figures == 0) return false;
  std::string text = digits;
  if (text.front() == '.') text.insert(text.begin(), '0');
  if (text.back() == '.') text.pop_back();
#if defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
#else
  // The web build's C++ library reads no floating-point numbers with from_chars; the text is
  // plain digits and one point here, which strtod reads the same way in the "C" locale the
  // page runs in.
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
#endif
}

ExpressionResult Fail(ExpressionError error) { return ExpressionResult{kExpressionError, error}; }

}  // namespace

bool In(char c) {
  for (char op : kOperatorSet)
    if (c == op) return true;
  return false;
}

int ReturnOpOrd(char c) {
  for (int i = 0; i < 7; ++i)
    if (kOperatorSet[i] == c) return i;
  return 0;
}

char precede(char top, char incoming) { return kPrior[ReturnOpOrd(top)][ReturnOpOrd(incoming)]; }

double Operate(double a, char op, double b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    // Only '/' gets here from Evaluate: the table holds '>' solely in the rows of the four
    // arithmetic signs and of ')', and a ')' is never pushed.
    default: return a / b;
  }
}

ExpressionResult Evaluate(std::string_view text) {
  if (text.empty()) return Fail(ExpressionError::Empty);
  if (text.size() > kMaxExpressionLength) return Fail(ExpressionError::TooLong);
  if (ExpressionError e = CheckSyntax(text); e != ExpressionError::None) return Fail(e);

  // Past the last character reads as the end of text.
  auto at = [&text](size_t i) { return i < text.size() ? text[i] : '\0'; };
  // The end mark lies at the bottom of the stack, so back() is valid throughout, and the walk is
  // over when the mark meets the end of the text.
  std::vector<char> operators{'\0'};
  std::vector<double> operands;
  std::string number;
  size_t i = 0;
  char c = at(0);
  while (c != '\0' || operators.back() != '\0') {
    if (!In(c)) {
      number += c;
      c = at(++i);
      if (In(c)) {
        double value = 0;
        if (!ParseNumber(number, value)) return Fail(ExpressionError::BadNumber);
        operands.push_back(value);
        number.clear();
      }
      continue;
    }
    switch (precede(operators.back(), c)) {
      // The incoming symbol binds tighter, or a parenthesis opens, so it has to wait on the stack.
      // In "2+3*4" the '*' goes on top of the '+', and 3*4 is reduced to 12 before 2+12.
      case '<':
        operators.push_back(c);
        c = at(++i);
        break;
      case '=':
        operators.pop_back();
        c = at(++i);
        break;
      // c is not advanced: it is compared again with the next operator down. "8-3-2" thus reduces
      // 8-3 to 5 when the second '-' arrives, and ends with 3.
      case '>': {
        const char op = operators.back();
        operators.pop_back();
        if (operands.size() < 2) return Fail(ExpressionError::MissingOperand);
        // The right operand was pushed last, so it comes off first; swapping the two would turn
        // 8-3 into 3-8.
        const double b = operands.back();
        operands.pop_back();
        const double a = operands.back();
        operands.back() = Operate(a, op, b);
        break;
      }
      default:
        // A blank in the table: "(3" reaches the end of text with '(' on top, and "3)" brings a
        // ')' when none is open.
        return Fail(ExpressionError::Unbalanced);
    }
  }
  if (operands.empty()) return Fail(ExpressionError::MissingOperand);
  if (operands.size() > 1) return Fail(ExpressionError::MissingOperator);
  return ExpressionResult{operands.back(), ExpressionError::None};
}

double EvaluateExpression(std::string_view text) { return Evaluate(text).value; }

const char* ExpressionErrorName(ExpressionError error) {
  switch (error) {
    case ExpressionError::None: return "none";
    case ExpressionError::Empty: return "empty";
    case ExpressionError::TooLong: return "too long";
    case ExpressionError::BadCharacter: return "bad character";
    case ExpressionError::DigitAfterClose: return "digit after ')'";
    case ExpressionError::OpenAfterOperand: return "'(' after an operand";
    case ExpressionError::EmptyParentheses: return "empty parentheses";
    case ExpressionError::TooDeep: return "too deeply nested";
    case ExpressionError::BadNumber: return "bad number";
    case ExpressionError::MissingOperand: return "missing operand";
    case ExpressionError::MissingOperator: return "missing operator";
    case ExpressionError::Unbalanced: return "unbalanced parentheses";
  }
  return "unknown";
}

}  // namespace susuan
