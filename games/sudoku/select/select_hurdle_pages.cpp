// The pages of numbered levels: 24 to a page in 4 columns and 6 rows, filled only around the page
// shown, with a dot per page.
#include <algorithm>

#include "games/sudoku/board/hms_layout.h"
#include "games/sudoku/rules/level_list.h"
#include "games/sudoku/rules/play_times.h"
#include "games/sudoku/select/select_hurdle_layer.h"
#include "stage/actions.h"
#include "stage/char_map_label.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/page_view.h"

namespace shudu {

namespace {
// The page view covers the rows of buttons; button places are given in screen units.
constexpr float kPagesBottom = 150.f;
// With kPagesBottom this makes the page view 1085 - 150 = 935 units high.
constexpr float kPagesTop = 1085.f;
constexpr float kDotsY = 118.f;
constexpr float kDotStep = 34.f;
// Shares of the button's height: on a button 100 high the number is centred at 69 and the best
// time at 30.
constexpr float kNumberShare = 0.69f;
constexpr float kTimeShare = 0.3f;
constexpr float kOldPageFade = 0.15f;
// Equals the old page's fade in plus fade out (0.15 + 0.15), so the new page appears when the old
// one is gone.
constexpr float kNewPageHidden = 0.3f;
constexpr int kOldPageZ = 20;

constexpr const char* kCurPicture = "SelectHurdleScene/Cur.png";
constexpr const char* kPassedPicture = "SelectHurdleScene/Passed.png";
constexpr const char* kLockedPicture = "SelectHurdleScene/UnPassed.png";
}  // namespace

int CSelectHurdleLayer::ShownPage() const { return pageView_ ? pageView_->currentPage() : -1; }

// Takes down the page view, the dots and the record of filled pages together, leaving the members
// ready for ResetPageView to build afresh.
void CSelectHurdleLayer::RemovePages(bool fadeOldPage) {
  if (pageView_) {
    stage::Node* old = fadeOldPage ? pageView_->page(size_t(pageView_->currentPage())) : nullptr;
    if (old) {
      // The old page lingers above the new one and fades away, so the change reads as one.
      stage::RefPtr<stage::Node> keep(old);
      // The page becomes a child of the layer, so it takes the view's position to stay at the same
      // place on screen.
      const stage::Vec2 at = pageView_->position();
      // Here keep holds a reference, so the page survives between leaving the view and being added
      // to the layer. It must leave before the view is removed, or it would go with it.
      pageView_->removePage(old);
      // What fades away can no longer be played.
      for (stage::Node* child : old->children())
        if (auto* widget = dynamic_cast<stage::Widget*>(child)) widget->setEnabled(false);
      old->setPosition(at);
      addChild(old, kOldPageZ);
      old->runAction(stage::Sequence::create(
          {stage::FadeIn::create(kOldPageFade), stage::FadeOut::create(kOldPageFade), stage::RemoveSelf::create()}));
    }
    pageView_->removeFromParent();
    pageView_ = nullptr;
  }
  if (dots_) {
    dots_->removeFromParent();
    dots_ = nullptr;
  }
  // A page number left in here would make FillPage skip that page in the next view and leave it
  // empty.
  filledPages_.clear();
}

void CSelectHurdleLayer::ResetPageView(int page, int openCount) {
  // Read before RemovePages clears pageView_. On the first build nothing was shown, so there is no
  // fade and no delay.
  const bool wereShown = pageView_ != nullptr;
  RemovePages(wereShown);
  openCount_ = openCount;
  const int pageCount = PageCount(total_);
  if (pageCount <= 0) return;  // no levels could be counted: the list shows none
  // A remembered page can lie past the end if there are fewer levels now: page 7 of 3 becomes 2,
  // the last one.
  page = std::clamp(page, 0, pageCount - 1);

  const stage::Size visible = size();
  pageView_ = stage::PageView::create(stage::Size(visible.width, kPagesTop - kPagesBottom));
  pageView_->setName(kPagesName);
  pageView_->setPosition(0, kPagesBottom);
  // All sheets are added empty, so the view knows its full length at once; FillPage adds the
  // buttons when a page comes near.
  for (int p = 0; p < pageCount; ++p) {
    auto* sheet = stage::Widget::create();
    sheet->setName("Page_" + std::to_string(p));
    pageView_->addPage(sheet);
  }
  // Chosen before the page-turn handler is set, so the first page does not go through PageTurned;
  // the same three steps follow below, after BuildDots has made the dots MoveLightDot needs.
  pageView_->setCurrentPage(page);
  pageView_->setOnPageTurn([this](stage::PageView*, int turned) { PageTurned(turned); });
  addChild(pageView_, 1);
  if (wereShown) {
    pageView_->setVisible(false);
    pageView_->runAction(stage::Sequence::create({stage::DelayTime::create(kNewPageHidden), stage::Show::create()}));
  }
  BuildDots(pageCount);
  FillPagesAround(page);
  MoveLightDot(page);
  RememberPage(mode_, difficulty_, page);
}

void CSelectHurdleLayer::PageTurned(int page) {
  FillPagesAround(page);
  MoveLightDot(page);
  RememberPage(mode_, difficulty_, page);
}

// The neighbours are filled too, so a swipe brings in a finished page. Page -1 or one past the end
// is turned away by FillPage.
void CSelectHurdleLayer::FillPagesAround(int page) {
  for (int p = page - 1; p <= page + 1; ++p) FillPage(p);
}

void CSelectHurdleLayer::FillPage(int page) {
  if (!pageView_ || page < 0 || page >= int(pageView_->pageCount()) || filledPages_.count(page)) return;
  filledPages_.insert(page);
  stage::Node* sheet = pageView_->page(size_t(page));
  const int shownOpen = ShownOpenCount(openCount_);
  // Pages count from 0 and levels from 1: with 24 to a page, page 1 starts at level 25, and with
  // 30 levels in all it ends at 30.
  const int first = page * kLevelsPerPage + 1;
  const int last = std::min(total_, first + kLevelsPerPage - 1);
  for (int level = first; level <= last; ++level) {
    stage::Node* button = MakeLevelButton(level, shownOpen);
    const ButtonPosition at = LevelButtonPosition(level - first, size().width, button->size().height);
    // The place is in screen units but the sheet starts at kPagesBottom, so a y of 900 becomes 750
    // within it.
    button->setPosition(at.x, at.y - kPagesBottom);
    sheet->addChild(button);
  }
}

stage::Node* CSelectHurdleLayer::MakeLevelButton(int level, int shownOpenCount) {
  const LevelButtonKind kind = LevelButtonKindOf(level, shownOpenCount, curLevel_);
  const char* picture = kind == LevelButtonKind::kCurrent  ? kCurPicture
                        : kind == LevelButtonKind::kPassed ? kPassedPicture
                                                           : kLockedPicture;
  auto* button = stage::Button::create(picture);
  button->setAnchor(0.5f, 0.5f);
  button->setTag(level);
  button->setName(LevelButtonName(level));
  button->setOnClick([this](stage::Widget* w) { HandleLevel(w->tag()); });
  // A locked button has no number or time, but keeps its click handler, because HandleLevel may
  // answer with the rating dialog.
  if (kind == LevelButtonKind::kLocked) return button;

  const stage::Size s = button->size();
  auto* number = stage::CharMapLabel::create(std::to_string(level), "SelectHurdleScene/LevelNumbers.png", 30, 43, '0');
  number->setAnchor(0.5f, 0.5f);
  number->setPosition(s.width / 2, s.height * kNumberShare);
  number->setName("Number");
  button->addChild(number, 1);
  const int best = ReadBestTime(ProcessTimeStores(), mode_, difficulty_, level);
  // The tick goes with a recorded best time, not with the button's kind, so a playable level
  // without one shows only its number.
  if (best > 0) {
    CHmsLayout* time = CHmsLayout::create(best, "all/HourNumbers1.png", 16, 20, "all/colon1.png");
    time->setAnchor(0.5f, 0.5f);
    time->setPosition(s.width / 2, s.height * kTimeShare);
    time->setName("BestTime");
    button->addChild(time, 1);
    auto* tick = stage::Sprite::create("SelectHurdleScene/Gou.png");
    tick->setAnchor(0.5f, 0.5f);
    // The tick's centre lies a quarter of its size inside the top right corner, so a quarter of it
    // sticks out: at 40 wide, 10 units.
    tick->setPosition(s.width - tick->size().width / 4, s.height - tick->size().height / 4);
    tick->setName("Gou");
    button->addChild(tick, 2);
  }
  return button;
}

void CSelectHurdleLayer::BuildDots(int pageCount) {
  dots_ = stage::Node::create();
  dots_->setName("Dots");
  addChild(dots_, 3);
  // Centres the row: with 3 pages on a width of 720 the dots stand at 326, 360 and 394.
  const float firstX = size().width / 2 - (pageCount - 1) * kDotStep / 2;
  for (int p = 0; p < pageCount; ++p) {
    auto* dot = stage::Sprite::create("SelectHurdleScene/DarkDot.png");
    dot->setAnchor(0.5f, 0.5f);
    dot->setPosition(firstX + p * kDotStep, kDotsY);
    char name[32];
    // MoveLightDot builds the same name to find the dot, so the two formats must stay alike.
    std::snprintf(name, sizeof name, "%s_%d", kDarkDotName, p);
    dot->setName(name);
    dots_->addChild(dot, 0);
  }
  auto* light = stage::Sprite::create("SelectHurdleScene/LightDot.png");
  light->setAnchor(0.5f, 0.5f);
  light->setName(kLightDotName);
  // Drawn above the dark dots; it has no place of its own until MoveLightDot puts it on one.
  dots_->addChild(light, 1);
}

void CSelectHurdleLayer::MoveLightDot(int page) {
  if (!dots_) return;
  stage::Node* light = dots_->childByName(kLightDotName);
  char name[32];
  std::snprintf(name, sizeof name, "%s_%d", kDarkDotName, page);
  stage::Node* dot = dots_->childByName(name);
  // If no dot has that page's name, the light stays where it was.
  if (light && dot) light->setPosition(dot->position());
}

}  // namespace shudu
