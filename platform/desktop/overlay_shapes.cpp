#include "platform/desktop/overlay_shapes.h"

#include <cmath>
#include <vector>

#include "stage/draw_node.h"
#include "stage/geometry.h"
#include "stage/label.h"
#include "stage/node.h"

namespace platform::desktop {

stage::DrawNode* roundedBox(stage::Size size, float radius, stage::Color4B color) {
  auto* box = stage::DrawNode::create();
  radius = std::fmin(radius, std::fmin(size.width, size.height) / 2);
  constexpr int kSteps = 8;
  constexpr float kPi = 3.14159265f;
  // Corner centres counter-clockwise from the lower right, each swept through a quarter turn.
  const stage::Vec2 centres[4] = {{size.width - radius, radius},
                                  {size.width - radius, size.height - radius},
                                  {radius, size.height - radius},
                                  {radius, radius}};
  std::vector<stage::Vec2> points;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -kPi / 2 + corner * kPi / 2;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = start + (kPi / 2) * i / kSteps;
      points.emplace_back(centres[corner].x + radius * stage::cosOf(a), centres[corner].y + radius * stage::sinOf(a));
    }
  }
  box->drawPolygon(points, color);
  box->setSize(size);
  return box;
}

stage::Label* centredText(const std::string& text, float fontSize, float maxWidth) {
  auto* label = stage::Label::create(text, fontSize, stage::Size(), stage::HAlign::Center, stage::VAlign::Center);
  // Measured without a limit first, so short text keeps its natural width, which the toast uses to
  // size its box.
  if (label->size().width > maxWidth) label->setDimensions(stage::Size(maxWidth, 0));
  label->setAnchor(0.5f, 0.5f);
  label->setColor(stage::Color3B::white());
  return label;
}

stage::Node* titledButton(const std::string& title, stage::Size size, stage::Color4B color) {
  auto* button = stage::Node::create();
  button->setSize(size);
  button->setAnchor(0.5f, 0.5f);
  button->addChild(roundedBox(size, size.height / 2, color));
  // Leaves 8 units free at each side of the title.
  auto* label = centredText(title, 30, size.width - 16);
  label->setPosition(size.width / 2, size.height / 2);
  button->addChild(label, 1);
  return button;
}

const char* textForLocale(const std::string& locale, const char* zh, const char* ja, const char* en) {
  if (locale.rfind("zh", 0) == 0) return zh;
  if (locale.rfind("ja", 0) == 0) return ja;
  return en;
}

}  // namespace platform::desktop
