#pragma once
// The arithmetic quiz: nine questions of one mode, four answers A to D each, one tap (or key 1 to
// 4, A to D) per question.
#include <array>

#include "games/arithmetic/play/play_layer.h"
#include "games/arithmetic/rules/quiz.h"

namespace stage {
class Button;
}

namespace susuan {

class CSusuanASMDLayer : public CSusuanPlayLayer {
 public:
  static CSusuanASMDLayer* create(int mode);
  bool init(int mode);

  // Answer button 0 to 3 ('A' to 'D'); ignored once the question is answered.
  void answer(int index);
  std::string describeState() const override;

 protected:
  void nextQ() override;
  void onKey(stage::Key key) override;

 private:
  void showQuestion(const Question& q);
  void placePointer();

  Random random_;
  Question question_;
  Options options_;
  bool answered_ = false;
  char chosen_ = 0;
  stage::Label* questionText_ = nullptr;
  std::array<stage::Button*, 4> buttons_{};
  std::array<stage::Label*, 4> texts_{};
  stage::Sprite* pointer_ = nullptr;
};

}  // namespace susuan
