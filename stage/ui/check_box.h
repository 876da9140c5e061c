#pragma once
// A box that flips between off and on each time it is released on, and tells its owner the new
// state. Setting the state from code does not call the handler.
#include <functional>
#include <string>

#include "stage/sprite.h"
#include "stage/ui/widget.h"

namespace stage {

class CheckBox : public Widget {
 public:
  static CheckBox* create(const std::string& off, const std::string& on);
  bool init() override;
  bool init(const std::string& off, const std::string& on);

  void setPictures(const std::string& off, const std::string& on);
  const std::string& offPicture() const { return offName_; }
  const std::string& onPicture() const { return onName_; }

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  using ChangeHandler = std::function<void(CheckBox* sender, bool selected)>;
  void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

  void setSize(Size s) override;
  // The picture of the state shown (off or on).
  const std::string& shownPicture() const { return selected_ ? onName_ : offName_; }

  void draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) override;
  void describe(NodeDescription& out) const override;

 protected:
  void released() override;
  void stateChanged() override { changed(); }

 private:
  void fitSize();
  RefPtr<Sprite> off_, on_;
  std::string offName_, onName_;
  bool selected_ = false;
  bool explicitSize_ = false;
  ChangeHandler onChange_;
};

}  // namespace stage
