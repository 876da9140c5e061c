/*
 * Shows the quit question and turns taps and the back key into one answer. showExitConfirm opens
 * the modal layer and hangs the box and buttons on it; the tap handler compares positions with
 * those nodes, and every way out goes through answerExitConfirm, which clears the shared static
 * state.
 */
#include "platform/desktop/exit_confirm_overlay.h"

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/modal_overlay.h"
#include "platform/desktop/overlay_shapes.h"
#include "stage/application.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/label.h"

namespace platform::desktop {

namespace {
struct ExitState {
  ModalOverlay modal;
  stage::RefPtr<stage::Node> box, yes, no;
};

ExitState& state() {
  stage::Director::instance();  // made first, so it outlives this state
  static ExitState s;
  return s;
}
}  // namespace

void showExitConfirm(const std::string& locale) {
  auto& s = state();
  // open refuses while the dialog is showing, so a repeated request leaves the existing one as it
  // is.
  if (!s.modal.open(kExitOverlayName, stage::Color4B(0, 0, 0, 160), [](stage::Vec2 where) {
        auto& st = state();
        // The order matters: the buttons come before the box, so a tap inside the box but on
        // neither button does nothing, and one outside it counts as no.
        if (hits(st.yes.get(), where))
          answerExitConfirm(true);
        else if (hits(st.no.get(), where) || !hits(st.box.get(), where))
          answerExitConfirm(false);
      }, [] { answerExitConfirm(false); }))
    return;
  stage::Node* layer = s.modal.layer();
  const float w = stage::kDesignWidth, h = stage::kDesignHeight;

  auto* box = roundedBox(stage::Size(520, 300), 28, stage::Color4B(44, 48, 66, 250));
  box->setPosition(w / 2 - 260, h / 2 - 150);
  layer->addChild(box);
  s.box = box;

  auto* question = centredText(textForLocale(locale, "确定退出游戏吗？", "ゲームを終了しますか？", "Quit the game?"), 36, 460);
  question->setPosition(w / 2, h / 2 + 60);
  layer->addChild(question, 1);

  auto* yes = titledButton(textForLocale(locale, "退出", "終了", "Quit"), stage::Size(190, 80),
                           stage::Color4B(200, 80, 80, 255));
  yes->setName(kExitYesName);
  // Buttons are placed by their centres, 115 either side of the middle; at 190 wide that leaves a
  // gap of 40 between them.
  yes->setPosition(w / 2 - 115, h / 2 - 70);
  layer->addChild(yes, 1);
  s.yes = yes;

  auto* no = titledButton(textForLocale(locale, "取消", "キャンセル", "Cancel"), stage::Size(190, 80),
                          stage::Color4B(80, 130, 200, 255));
  no->setName(kExitNoName);
  no->setPosition(w / 2 + 115, h / 2 - 70);
  layer->addChild(no, 1);
  s.no = no;
}

bool isExitConfirmShowing() { return state().modal.isOpen(); }

void answerExitConfirm(bool quit) {
  auto& s = state();
  // A late or repeated answer finds the dialog closed and has no effect, not even quitting.
  if (!s.modal.isOpen()) return;
  s.modal.close();
  s.box.reset();
  s.yes.reset();
  s.no.reset();
  if (quit) stage::Application::instance().quit();
}

}  // namespace platform::desktop
