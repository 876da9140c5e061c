#pragma once
// The game clock: minutes and seconds (and hours from one hour on) drawn from a digit strip, with
// a colon picture between the fields.
#include <string>

#include "stage/char_map_label.h"
#include "stage/node.h"
#include "stage/sprite.h"

namespace shudu {

// "05:07" below an hour, "1:00:00" from then on.
std::string FormatClock(int seconds);

class CHmsLayout : public stage::Node {
 public:
  // digitPicture holds the glyphs '0'..'9' of charWidth by charHeight each.
  static CHmsLayout* create(int seconds, const std::string& digitPicture, int charWidth,
                            int charHeight, const std::string& colonPicture);
  bool init(int seconds, const std::string& digitPicture, int charWidth, int charHeight,
            const std::string& colonPicture);

  // Shows a new time (whole seconds); a negative time shows 0.
  void SetUseTm(int seconds);
  int GetUseTm() const { return seconds_; }
  bool ShowsHours() const { return hours_ != nullptr; }

  void describe(stage::NodeDescription& out) const override;

 private:
  void Relayout();
  stage::CharMapLabel* MakeField();
  stage::Sprite* MakeColon();

  std::string digitPicture_;
  std::string colonPicture_;
  int charWidth_ = 0;
  int charHeight_ = 0;
  int seconds_ = -1;
  stage::CharMapLabel* hours_ = nullptr;  // present only from one hour on
  stage::CharMapLabel* minutes_ = nullptr;
  stage::CharMapLabel* seconds_label_ = nullptr;
  stage::Sprite* colon1_ = nullptr;
  stage::Sprite* colon2_ = nullptr;  // between hours and minutes
};

}  // namespace shudu
