/*
 * Runs the quiz one question at a time. nextQ makes an expression and four options and opens the
 * buttons; the first tap or key reaches answer, which marks the buttons, locks them and passes the
 * result to the base class, and that calls nextQ again after a delay. Once the round is over nextQ
 * opens the result instead. The index of the right option in options_ is shared by the marking,
 * the pointer and the state text, so it must belong to the question on screen.
 */
#include "games/arithmetic/play/asmd_layer.h"

#include <algorithm>
#include <cstdio>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/frame/susuan_random.h"
#include "games/arithmetic/rules/modes.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {

constexpr stage::Color3B kAnswerColour(191, 101, 19);
// A deeper cyan than the answers' amber, dark enough to read on the right answer's light green.
constexpr stage::Color3B kRightColour(0, 128, 132);
constexpr stage::Color3B kInk(34, 48, 74);
constexpr float kQuestionY = 850;
constexpr float kQuestionWidth = 600;
constexpr float kQuestionSize = 50;
constexpr float kFirstAnswerY = 560;
constexpr float kAnswerStep = 115;
constexpr const char* kLetters = "ABCD";

// An empty prefix gives the plain button, P the right answer and C a wrong choice. Picture("P", 2)
// is "susuan_asmd/PC.png" and Picture("C", 0) is "susuan_asmd/CA.png". The index must be 0 to 3.
std::string Picture(const char* prefix, int index) {
  return std::string("susuan_asmd/") + prefix + kLetters[index] + ".png";
}

}  // namespace

CSusuanASMDLayer* CSusuanASMDLayer::create(int mode) { return stage::makeAutoreleased<CSusuanASMDLayer>(mode); }

bool CSusuanASMDLayer::init(int mode) {
  // initPlay has to succeed before anything below runs: it builds the marks that placeMarks moves
  // and sets the size that the centre is taken from.
  if (!IsQuizMode(mode) || !initPlay(mode)) return false;
  setName("CSusuanASMDLayer");
  random_.seed(NextGameSeed());
  const float cx = size().width / 2;
  AddPicture(this, "susuan_asmd/qbg.png", {cx, kQuestionY}, 1)->setName("questionBox");
  questionText_ = AddLabel(this, "", kQuestionSize, kInk, {cx, kQuestionY});
  questionText_->setHAlign(stage::HAlign::Center);
  questionText_->setName("question");
  placeMarks(cx + 300, kQuestionY + 170);
  for (int i = 0; i < 4; ++i) {
    // The four rows lie at 560, 445, 330 and 215, A at the top.
    const float y = kFirstAnswerY - i * kAnswerStep;
    buttons_[i] = AddButton(this, Picture("", i), i + 1, {cx, y}, [this, i](int) { answer(i); });
    buttons_[i]->setName(std::string("answer_") + kLetters[i]);
    texts_[i] = AddLabel(this, "", 42, kAnswerColour, {cx, y});
    texts_[i]->setName(std::string("answerText_") + kLetters[i]);
  }
  pointer_ = AddPicture(this, "susuan_asmd/pointer.png", {0, 0}, 4);
  pointer_->setName("pointer");
  pointer_->setFlipX(true);
  pointer_->setVisible(false);
  return true;
}

void CSusuanASMDLayer::nextQ() {
  // Tested before anything is reset, so the last question's buttons stay as they were beneath the
  // result.
  if (round_.over()) {
    pointer_->setVisible(false);
    finishGame();
    return;
  }
  answered_ = false;
  chosen_ = 0;
  for (int i = 0; i < 4; ++i) {
    buttons_[i]->setNormalPicture(Picture("", i));
    buttons_[i]->setEnabled(true);
    texts_[i]->setColor(kAnswerColour);
  }
  hideMarks();
  pointer_->setVisible(false);
  // The options are made from the answer of this question, so the expression has to be drawn
  // first.
  question_ = SpawnExpression(mode(), random_);
  showQuestion(question_);
  options_ = SpawnOption(question_.answer, mode(), random_);
  for (int i = 0; i < 4; ++i) {
    char text[48];
    // The cast makes the value match %lld whatever integer type the options use. Letter, dot and
    // space take 3 characters and a 64-bit number at most 20, so the text fits well within 48.
    snprintf(text, sizeof text, "%c. %lld", kLetters[i], static_cast<long long>(options_.values[i]));
    texts_[i]->setText(text);
  }
  showQuestionNumber();
  // Raised only after the number is shown: while the label reads 3, round_.question already holds
  // 4 for the next call.
  ++round_.question;
}

void CSusuanASMDLayer::showQuestion(const Question& q) {
  std::string text = q.shown;
  if (IsAddSubtractMode(mode())) {
    // Measured in the question's own font, so the lines break where the screen would overflow.
    stage::Label* probe = stage::Label::create("", kQuestionSize);
    // The probe is not added to the layer; it only tells WrapChain how wide a piece of text would
    // be against the limit of 600.
    text = WrapChain(text, kQuestionWidth, [probe](const std::string& piece) {
      probe->setText(piece);
      return probe->size().width;
    });
  }
  questionText_->setText(text + "=?");
  // The "=?" was not part of the measured text and can make the last line longer, so the fit comes
  // after the final text is set and allows 20 units more than the wrapping did.
  FitWidth(questionText_, kQuestionWidth + 20);
}

void CSusuanASMDLayer::answer(int index) {
  // Keys come here without passing through the buttons, so disabling those is not enough:
  // answered_ is what drops a second answer in the delay before the next question. The range test
  // protects the lookups below from an outside caller.
  if (!playing() || answered_ || index < 0 || index > 3) return;
  answered_ = true;
  chosen_ = kLetters[index];
  const int right = options_.right;
  texts_[right]->setColor(kRightColour);
  placePointer();
  if (index == right) {
    buttons_[index]->setNormalPicture(Picture("P", index));
  } else {
    // With B chosen and D right, B gets the C picture and D the P picture, so the player sees
    // both.
    buttons_[index]->setNormalPicture(Picture("C", index));
    buttons_[right]->setNormalPicture(Picture("P", right));
  }
  for (auto* b : buttons_) b->setEnabled(false);
  countAnswer(index == right);
}

void CSusuanASMDLayer::placePointer() {
  float widest = 0;
  for (auto* t : texts_) widest = std::max(widest, t->size().width);
  // The height is that of the right answer, but the distance to the left is the same in every row.
  // With the texts centred on 360 and the widest 120 wide, the pointer goes to 360 - 60 - 70 =
  // 230.
  const stage::Vec2 line = texts_[options_.right]->position();
  // Left of the widest answer, so it never covers the button's own mark on the right.
  pointer_->setPosition(line.x - widest / 2 - 70, line.y);
  pointer_->setVisible(true);
}

void CSusuanASMDLayer::onKey(stage::Key key) {
  const int k = int(key);
  // Subtracting the first key of a run gives the index, so Num3 and C both give 2. This relies on
  // each run of four keys having consecutive values.
  if (k >= int(stage::Key::Num1) && k <= int(stage::Key::Num4)) answer(k - int(stage::Key::Num1));
  else if (k >= int(stage::Key::A) && k <= int(stage::Key::D)) answer(k - int(stage::Key::A));
}

// Adds to the base fields, so each piece starts with a comma. chosen_ is 0 until the question is
// answered and then comes out as an empty string, not as a zero character inside the text.
std::string CSusuanASMDLayer::describeState() const {
  std::string out = CSusuanPlayLayer::describeState();
  out += ",\"answer\":\"" + std::string(1, kLetters[options_.right]) + "\",\"answered\":" +
         (answered_ ? "true" : "false") + ",\"chosen\":\"" + (chosen_ ? std::string(1, chosen_) : "") + "\"";
  out += ",\"expression\":\"" + question_.evaluated + "\",\"value\":" + std::to_string(question_.answer);
  return out;
}

}  // namespace susuan
