#pragma once
// The 24 game: nine hands of four numbers; the player builds an expression of all four with the
// number, operator and parenthesis buttons (or the keyboard) and checks it once.
#include <array>
#include <random>

#include "games/arithmetic/play/play_layer.h"
#include "games/arithmetic/rules/hand24.h"

namespace stage {
class Button;
}

namespace susuan {

class CSusuanTwentyFourLayer : public CSusuanPlayLayer {
 public:
  static CSusuanTwentyFourLayer* create(int mode);
  bool init(int mode);

  // The buttons' tags: 0 pause, 1 to 6 + - × ÷ ( ), 7 take back, 8 to 11 the numbers, 12 check.
  void press(int tag);
  // Replaces the current hand (the driver, to play a known hand); false when it cannot make 24.
  bool setHand(const Hand& hand);
  std::string describeState() const override;

  static constexpr int kTakeBackTag = 7;
  static constexpr int kFirstNumberTag = 8;
  static constexpr int kCheckTag = 12;

 protected:
  void nextQ() override;
  void onKey(stage::Key key) override;
  bool keepsKey(stage::Key key) const override { return key == stage::Key::Enter; }

 private:
  void showHand();
  void showLine();
  void refuse();
  void pressNumber(int button);
  void setNumberButton(int button, bool used);
  void enableTools(bool on);
  bool lineFull() const;

  std::mt19937 random_;
  TwentyFourInput input_;
  DigitKeys digitKeys_;
  bool answered_ = false;
  std::array<stage::Sprite*, 4> faces_{};
  std::array<stage::Button*, 4> numbers_{};
  std::array<stage::Button*, 8> tools_{};  // tags 1 to 7 and 12
  stage::Sprite* inputPanel_ = nullptr;
  stage::Label* line_ = nullptr;
  stage::Sprite* error_ = nullptr;
};

}  // namespace susuan
