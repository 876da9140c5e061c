#include "platform/desktop/toast_overlay.h"

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/overlay_shapes.h"
#include "stage/actions.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/label.h"

namespace platform::desktop {

namespace {
constexpr float kBottom = 170;
constexpr float kPaddingX = 36, kPaddingY = 22;
constexpr float kMaxTextWidth = 560;
constexpr float kFadeSeconds = 0.35f;
}  // namespace

void showToast(const std::string& text) {
  stage::Node* overlay = stage::Director::instance().overlay();
  overlay->removeChildByName(kToastNodeName);
  if (text.empty()) return;

  auto* label = centredText(text, 30, kMaxTextWidth);
  label->setName(kToastTextName);
  const stage::Size box(label->size().width + 2 * kPaddingX, label->size().height + 2 * kPaddingY);

  auto* toast = stage::Node::create();
  toast->setName(kToastNodeName);
  toast->setSize(box);
  toast->setAnchor(0.5f, 0.f);
  toast->setPosition(stage::kDesignWidth / 2, kBottom);
  toast->addChild(roundedBox(box, 24, stage::Color4B(32, 32, 40, 225)));
  label->setPosition(box.width / 2, box.height / 2);
  toast->addChild(label, 1);
  overlay->addChild(toast, 100);

  toast->runAction(stage::Sequence::create({stage::DelayTime::create(kDesktopToastSeconds),
                                            stage::FadeOut::create(kFadeSeconds), stage::RemoveSelf::create()}));
}

}  // namespace platform::desktop
