#pragma once
// The dialog that offers a level pack: "now" downloads it with a turning spinner until the
// checker reports the result (a success or a failure picture), "later" closes it. A tap anywhere
// after a success closes it with kResultInstalled; after a failure it takes the result away and
// offers the choice again.
//
// A full-screen layer named "CUpdateLevels", dimmed black (opacity 192), that swallows every touch
// beneath it. Pictures "update_levels/bg.png", "update_levels/title.png", the buttons
// "update_levels/now.png" (tag 1) and "update_levels/later.png" (tag 2), the spinner
// "update_levels/process.png" and the results "update_levels/success.png" and
// "update_levels/fail.png".
#include <functional>
#include <string>

#include "stage/layer.h"

namespace stage {
class Sprite;
}

namespace ns_common {

class CUpdateLevels : public stage::Layer {
 public:
  static constexpr int kResultInstalled = 0x1001;
  static constexpr int kResultLater = 0x1002;
  static constexpr int kTagNow = 1;
  static constexpr int kTagLater = 2;
  static constexpr const char* kName = "CUpdateLevels";

  // The callback hears (the dialog, the result code) once, as the dialog closes.
  using Callback = std::function<void(stage::Node*, int*)>;

  // Opens the dialog above parent at that z-order; null when it cannot be made.
  static CUpdateLevels* create(int zOrder, stage::Node* parent, const std::string& updateName, Callback callback);
  // The same with a member function of target as the callback.
  template <class T>
  static CUpdateLevels* create(int zOrder, stage::Node* parent, const std::string& updateName, T* target,
                               void (T::*member)(stage::Node*, int*)) {
    return create(zOrder, parent, updateName,
                  [target, member](stage::Node* node, int* result) { (target->*member)(node, result); });
  }

  bool init(const std::string& updateName, Callback callback);
  void update(float dt) override;

 private:
  void OnButton(int tag);
  void OnTapAnywhere();
  void StartWaiting();
  void ShowResult(const char* picture);
  void ClearResult();
  void Finish(int result);

  std::string updateName_;
  Callback callback_;
  stage::Sprite* bg_ = nullptr;
  stage::Sprite* spinner_ = nullptr;
  stage::Sprite* result_ = nullptr;
  bool checking_ = false;
  bool done_ = false;
};

}  // namespace ns_common
