/*
 * Plays the 24 game: the player builds an expression from four dealt numbers and has it checked.
 * Buttons and typed keys both end in press, which holds the test of whether input counts; onKey
 * mostly turns keys into the same tags. input_ holds the hand, the used numbers and the typed
 * line, and the widgets are redrawn from it after a change. Digits pass through digitKeys_ first,
 * since a number such as 12 takes two key strokes and the first may have to wait. A checked answer
 * locks the layer through answered_ until nextQ deals again.
 */
#include "games/arithmetic/play/twenty_four_layer.h"

#include <algorithm>

#include "games/arithmetic/frame/susuan_frame.h"
#include "games/arithmetic/frame/susuan_random.h"
#include "games/arithmetic/rules/solver24.h"
#include "stage/label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace susuan {

namespace {

constexpr stage::Color3B kInk(34, 48, 74);
constexpr float kFaceY = 950;
constexpr float kInputY = 760;
constexpr float kErrorY = 655;
constexpr float kNumberY = 560;
constexpr float kOperatorY = 430;
constexpr float kActionY = 300;
constexpr float kErrorSeconds = 0.5f;
constexpr const char* kErrorKey = "inputError";
// The order is shared: the symbol at index i has picture i in kToolPictures and button tag i + 1,
// and the tags in onKey follow it too. So '*' is index 2, picture mutil.png and tag 3.
constexpr const char* kSymbols = "+-*/()";
const char* const kToolPictures[] = {"susuan24/add.png",      "susuan24/sub.png",      "susuan24/mutil.png",
                                     "susuan24/div.png",      "susuan24/lbracket.png", "susuan24/rbracket.png",
                                     "susuan24/cancel.png",   "susuan24/equal.png"};

// Spreads four columns evenly about x 360: 112.5, 277.5, 442.5 and 607.5 for i from 0 to 3.
float Column(int i) { return 360 + (i - 1.5f) * 165; }

std::string NumberPicture(bool used, int value) {
  return std::string(used ? "susuan24/selbtnNum/" : "susuan24/unselbtnNum/") + std::to_string(value) + ".png";
}

}  // namespace

CSusuanTwentyFourLayer* CSusuanTwentyFourLayer::create(int mode) {
  return stage::makeAutoreleased<CSusuanTwentyFourLayer>(mode);
}

bool CSusuanTwentyFourLayer::init(int mode) {
  if (!IsTwentyFourMode(mode) || !initPlay(mode)) return false;
  setName("CSusuanTwentyFourLayer");
  random_.seed(NextGameSeed());
  auto handle = [this](int tag) { press(tag); };
  for (int i = 0; i < 4; ++i) {
    faces_[i] = AddPicture(this, "susuan24/numshow/1.png", {Column(i), kFaceY}, 2);
    faces_[i]->setName("face_" + std::to_string(i));
    numbers_[i] = AddButton(this, NumberPicture(false, 1), kFirstNumberTag + i, {Column(i), kNumberY}, handle);
    numbers_[i]->setName("num_" + std::to_string(i));
  }
  inputPanel_ = AddPicture(this, "susuan24/input_bg.png", {360, kInputY}, 1);
  inputPanel_->setName("inputPanel");
  line_ = AddLabel(this, "", 50, kInk, {360, kInputY});
  line_->setName("inputLine");
  error_ = AddPicture(this, "susuan24/wroinput.png", {360, kErrorY}, 6);
  error_->setName("inputError");
  error_->setVisible(false);
  placeMarks(640, kInputY + 60);
  for (int i = 0; i < 6; ++i) {
    // Six columns about the same centre, with x running from 90 to 630 in steps of 108.
    tools_[i] = AddButton(this, kToolPictures[i], i + 1, {360 + (i - 2.5f) * 108, kOperatorY}, handle);
    tools_[i]->setName(std::string("op_") + kSymbols[i]);
  }
  tools_[6] = AddButton(this, kToolPictures[6], kTakeBackTag, {205, kActionY}, handle);
  tools_[6]->setName("takeBack");
  tools_[7] = AddButton(this, kToolPictures[7], kCheckTag, {515, kActionY}, handle);
  tools_[7]->setName("check");
  return true;
}

void CSusuanTwentyFourLayer::nextQ() {
  if (round_.over()) {
    finishGame();
    return;
  }
  answered_ = false;
  digitKeys_.reset();
  hideMarks();
  enableTools(true);
  input_ = TwentyFourInput(DealHand(mode(), random_));
  showHand();
  showLine();
  showQuestionNumber();
  // Raised after the label is set, so while the label says 3, round_.question is already 4.
  ++round_.question;
}

bool CSusuanTwentyFourLayer::setHand(const Hand& hand) {
  for (int v : hand)
    if (v < 1 || v > 13) return false;
  // A hand with no solution is turned away, and so is any hand once the question is answered, as
  // the layer then waits for nextQ. An accepted hand also discards the typed line: 8, 3, 1, 6 can
  // be solved as 6 * (8 - 3 - 1) and is kept as 1, 3, 6, 8.
  if (!canForm24(hand) || answered_) return false;
  Hand sorted = hand;
  std::sort(sorted.begin(), sorted.end());
  input_ = TwentyFourInput(sorted);
  digitKeys_.reset();
  showHand();
  showLine();
  return true;
}

void CSusuanTwentyFourLayer::showHand() {
  for (int i = 0; i < 4; ++i) {
    const int v = input_.hand()[i];
    faces_[i]->setPicture("susuan24/numshow/" + std::to_string(v) + ".png");
    setNumberButton(i, input_.isUsed(i));
  }
}

void CSusuanTwentyFourLayer::setNumberButton(int button, bool used) {
  numbers_[button]->setNormalPicture(NumberPicture(used, input_.hand()[button]));
  numbers_[button]->setEnabled(!used);
}

void CSusuanTwentyFourLayer::enableTools(bool on) {
  // Dimmed as well as disabled: after an answer they must not look as if they still took input.
  for (auto* t : tools_) {
    t->setEnabled(on);
    t->setBright(on);
  }
}

void CSusuanTwentyFourLayer::showLine() { line_->setText(input_.shown()); }

bool CSusuanTwentyFourLayer::lineFull() const {
  // Measures the label as last drawn, before the next piece is added, so showLine must follow each
  // change of the line. With a panel 600 wide, a line of 570 is not yet full and one of 571 is.
  return line_->size().width > inputPanel_->size().width - 30;
}

void CSusuanTwentyFourLayer::refuse() {
  error_->setVisible(true);
  // Dropping the pending hide restarts the half second: refusals at 0 s and 0.3 s keep the picture
  // up until 0.8 s.
  unschedule(kErrorKey);
  scheduleOnce([this](float) { error_->setVisible(false); }, kErrorSeconds, kErrorKey);
}

void CSusuanTwentyFourLayer::pressNumber(int button) {
  if (!input_.typeNumber(button, lineFull())) {
    refuse();
    return;
  }
  setNumberButton(button, true);
  showLine();
}

void CSusuanTwentyFourLayer::press(int tag) {
  if (tag == kPauseTag) {
    pauseGame();
    return;
  }
  // answered_ is needed beside playing(), which stays true in the second before the next question.
  if (!playing() || answered_) return;
  if (tag >= 1 && tag <= 6) {
    if (input_.typeSymbol(kSymbols[tag - 1], lineFull())) showLine();
    else refuse();
  } else if (tag == kTakeBackTag) {
    // An empty result means no number was freed, so the number buttons stay as they are; otherwise
    // the freed one can be pressed again.
    if (auto freed = input_.takeBack()) setNumberButton(*freed, false);
    showLine();
  } else if (tag >= kFirstNumberTag && tag < kFirstNumberTag + 4) {
    pressNumber(tag - kFirstNumberTag);
  } else if (tag == kCheckTag) {
    const TwentyFourInput::Answer a = input_.check();
    // A refused line is no answer: nothing is counted and the player can go on editing it.
    if (a == TwentyFourInput::Answer::Refused) {
      refuse();
      return;
    }
    // Locked before the answer is counted. enableTools leaves the four number buttons alone, so
    // the answered_ test above is what makes them inert.
    answered_ = true;
    enableTools(false);
    countAnswer(a == TwentyFourInput::Answer::Right);
  }
}

void CSusuanTwentyFourLayer::onKey(stage::Key key) {
  using stage::Key;
  const int k = int(key);
  if (k >= int(Key::Num0) && k <= int(Key::Num9)) {
    const DigitKeys::Step step = digitKeys_.digit(k - int(Key::Num0), input_);
    // The take back goes first because it undoes the latest entry; after the presses it would
    // remove one of those instead.
    if (step.takeBack) press(kTakeBackTag);
    for (int b : step.buttons) press(kFirstNumberTag + b);
    return;
  }
  if (key == Key::Backspace && digitKeys_.waiting()) {
    digitKeys_.reset();  // the waiting digit was never typed: taking it back is forgetting it
    return;
  }
  int tag = -1;
  switch (key) {
    case Key::Plus: tag = 1; break;
    case Key::Minus: tag = 2; break;
    case Key::Multiply: tag = 3; break;
    case Key::Divide: tag = 4; break;
    case Key::LeftParen: tag = 5; break;
    case Key::RightParen: tag = 6; break;
    case Key::Backspace: tag = kTakeBackTag; break;
    case Key::Enter:
    case Key::Equals: tag = kCheckTag; break;
    // Unmapped keys leave before digitKeys_.other(), so they do not end a number in progress.
    default: return;
  }
  // Any other key ends the number being typed.
  digitKeys_.other();
  press(tag);
}

std::string CSusuanTwentyFourLayer::describeState() const {
  std::string out = CSusuanPlayLayer::describeState();
  out += ",\"hand\":[";
  for (int i = 0; i < 4; ++i) out += (i ? "," : "") + std::to_string(input_.hand()[i]);
  out += "],\"used\":[";
  // Runs to the list's own size, unlike the hand's fixed four, so with no number used the field is
  // an empty array.
  for (size_t i = 0; i < input_.used().size(); ++i) out += (i ? "," : "") + std::to_string(input_.used()[i]);
  out += "],\"typed\":\"" + input_.typed() + "\",\"answered\":" + (answered_ ? "true" : "false");
  return out;
}

}  // namespace susuan
