#include "shell/keys_hint.h"

#include "shell/xml_file_unit.h"
#include "stage/label.h"

namespace shell {

stage::Label* AddKeysHint(stage::Node* parent, const std::string& textsFile, float x, float y, float width,
                          stage::Color3B colour) {
  if (!parent) return nullptr;
  XMLFileUnit texts;
  if (!texts.init(textsFile)) return nullptr;
  const std::string text = texts.getStringByKey(kKeysHintKey);
  if (text.empty()) return nullptr;
  auto* label = stage::Label::create(text, 24, stage::Size(width, 0), stage::HAlign::Center);
  label->setName(kKeysHintName);
  label->setAnchor(0.5f, 0.5f);
  label->setPosition(x, y);
  label->setColor(colour);
  parent->addChild(label, 10);
  return label;
}

}  // namespace shell
