#include "games/blocks/dialogs/free_prop_offer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "games/blocks/rules/game_rules.h"
#include "shell/language.h"
#include "shell/tetris_free_dict.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"

namespace freeblock {

namespace {
struct OfferLook {
  const char* name;
  const char* icon;
  // Address of the global text pointer, so the text is read when init runs Text on it.
  const char* const* title;
  const char* const* info;
};

OfferLook LookOf(PropOffer kind) {
  switch (kind) {
    case PropOffer::AddCell:
      return {"AddCellLayer", "main/ico_add_cell.png", &N2048_Ln_AddBlockName, &N2048_Ln_AddBlockInfo};
    case PropOffer::DelCell:
      return {"DelCellLayer", "main/ico_del_cell.png", &N2048_Ln_DeleteBlockName, &N2048_Ln_DeleteBlockInfo};
    case PropOffer::Refresh:
    // An unknown kind gets the refresh look, matching the default in codeOf, so picture and answer
    // agree.
    default:
      return {"RefreshLayer", "main/ico_reset_controller.png", &N2048_Ln_RefreshBlockName,
              &N2048_Ln_RefreshBlockInfo};
  }
}

// Texts that were never loaded are "" anyway; this keeps a null from ever reaching a label.
std::string Text(const char* const* text) { return (text && *text) ? *text : ""; }

const stage::Color3B kInkSoft(0x5B, 0x67, 0x81);
const stage::Color3B kShort(0xC0, 0x3A, 0x24);  // a balance below the price
constexpr float kCoinSide = 52;
constexpr float kBoxWidth = 580, kBoxHeight = 620;

// Wraps a centred text into lines of about equal width instead of a full first line and a lone
// word (or a lone kana) on the last: the narrowest width up to maxWidth that keeps the number of
// lines the full width needs.
void WrapBalanced(stage::Label* label, float maxWidth) {
  label->setDimensions(stage::Size());
  const float oneLine = label->size().width, lineHeight = label->size().height;
  label->setDimensions(stage::Size(maxWidth, 0));
  if (oneLine <= maxWidth || lineHeight <= 0) return;
  const float height = label->size().height;
  const float lines = std::round(height / lineHeight);
  for (float width = std::ceil(oneLine / lines); width < maxWidth; width += 8) {
    label->setDimensions(stage::Size(width, 0));
    if (label->size().height <= height) return;
  }
  label->setDimensions(stage::Size(maxWidth, 0));
}
}  // namespace

CFreePropOffer* CFreePropOffer::create(PropOffer kind, int zOrder) {
  return stage::makeAutoreleased<CFreePropOffer>(kind, zOrder);
}

int CFreePropOffer::codeOf(PropOffer kind) {
  switch (kind) {
    case PropOffer::AddCell:
      return 3;
    case PropOffer::DelCell:
      return 4;
    case PropOffer::Refresh:
    default:
      return 2;
  }
}

bool CFreePropOffer::init(PropOffer kind, int zOrder) {
  kind_ = kind;
  const OfferLook look = LookOf(kind);
  if (!initDialog(look.name, zOrder, "main/ico_dialogBg.png")) return false;
  const float w = kBoxWidth, h = kBoxHeight;
  addText(Text(look.title), 36, w / 2, h - 60, 500, "OfferTitle")->setBold(true);
  addPicture(look.icon, w / 2, h - 190);
  WrapBalanced(addText(Text(look.info), 32, w / 2, h - 320, 480, "OfferInfo"), 480);
  addText(Text(&N2048_Ln_PopALiveInfo), 26, w / 2, 222, 480, "OfferLine");
  const int variant = shell::getLanguageVariant();
  const Amount price = addAmount(shell::textForVariant(variant, "价格", "価格", "Price"), w / 4 + 10, "OfferPrice");
  setAmount(price, kPropPrice);
  balance_ = addAmount(shell::textForVariant(variant, "余额", "所持", "You have"), w * 3 / 4 - 10, "OfferGold");
  setGold(0);
  addButton("main/ico_cancel.png", kCancelTag, 150, 72, "OfferCancel");
  addButton("main/ico_sure.png", kSureTag, w - 150, 72, "OfferSure");
  return true;
}

CFreePropOffer::Amount CFreePropOffer::addAmount(const std::string& caption, float centreX, const std::string& name) {
  constexpr float y = 160;
  Amount row;
  row.centreX = centreX;
  row.caption = addText(caption, 24, 0, y, 0, name + "Caption");
  row.caption->setColor(kInkSoft);
  row.caption->setAnchor(0, 0.5f);
  row.coin = addPicture("main/ico_gold.png", 0, y);
  row.amount = addText("0", 36, 0, y, 0, name);
  row.amount->setBold(true);
  row.amount->setAnchor(0, 0.5f);
  return row;
}

void CFreePropOffer::setAmount(const Amount& row, int value) {
  constexpr float gap = 8, margin = 24;
  row.amount->setText(std::to_string(value));
  // Caption, coin and amount centred as one group, kept inside the box however long the amount.
  const float width = row.caption->size().width + gap + kCoinSide + gap + row.amount->size().width;
  float x = std::max(margin, std::min(row.centreX - width / 2, kBoxWidth - margin - width));
  row.caption->setPosition(x, row.caption->y());
  x += row.caption->size().width + gap;
  row.coin->setPosition(x + kCoinSide / 2, row.coin->y());
  row.amount->setPosition(x + kCoinSide + gap, row.amount->y());
}

void CFreePropOffer::setGold(int gold) {
  if (!balance_.amount) return;
  setAmount(balance_, gold);
  balance_.amount->setColor(CanAfford(gold, kPropPrice) ? stage::Color3B(0x22, 0x30, 0x4A) : kShort);
}

void CFreePropOffer::onButton(int tag) {
  if (tag == kSureTag)
    answer(codeOf(kind_));
  else if (tag == kCancelTag)
    close();
}

// The offer is declined, as its cancel button does.
bool CFreePropOffer::answerBackKey() {
  if (closing()) return false;
  onButton(kCancelTag);
  return true;
}

}  // namespace freeblock
