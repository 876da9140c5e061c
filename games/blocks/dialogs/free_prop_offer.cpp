/*
 * Builds the confirmation dialog for one of three props and turns its buttons into an answer. init
 * picks name, icon and texts by kind and lays them out; the sure button then answers with the
 * number codeOf gives for the stored kind, while cancel just closes. The gold label reads 0 until
 * setGold is called.
 */
#include "games/blocks/dialogs/free_prop_offer.h"

#include <string>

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
}  // namespace

CFreePropOffer* CFreePropOffer::create(PropOffer kind, int zOrder) {
  auto* d = new CFreePropOffer();
  if (d->init(kind, zOrder)) {
    d->autorelease();
    return d;
  }
  // A failed init happens before autorelease, so no pool holds the object and it is deleted here.
  delete d;
  return nullptr;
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
  const float w = 580, h = 620;
  addText(Text(look.title), 36, w / 2, h - 60, 500, "OfferTitle")->setBold(true);
  addPicture(look.icon, w / 2, h - 190);
  addText(Text(look.info), 32, w / 2, h - 320, 480, "OfferInfo");
  addText(Text(&N2048_Ln_PopALiveInfo), 26, w / 2, 222, 480, "OfferLine");
  addPicture("main/ico_gold.png", w / 2 - 50, 160);
  // Kept so that setGold can rewrite the number; until then the pointer is null and setGold does
  // nothing.
  gold_ = addText("0", 36, w / 2 + 30, 160, 0, "OfferGold");
  addButton("main/ico_cancel.png", kCancelTag, 150, 72, "OfferCancel");
  addButton("main/ico_sure.png", kSureTag, w - 150, 72, "OfferSure");
  return true;
}

void CFreePropOffer::setGold(int gold) {
  if (gold_) gold_->setText(std::to_string(gold));
}

void CFreePropOffer::onButton(int tag) {
  if (tag == kSureTag)
    answer(codeOf(kind_));
  else if (tag == kCancelTag)
    close();
}

}  // namespace freeblock
