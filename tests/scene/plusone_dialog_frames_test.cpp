// Click plus one's dialogs as the player sees them: every button sits inside its panel, clear of
// the panel's edges, in each language.
#include "plusone_session.h"

namespace plusonetest {
namespace {

const rapidjson::Value* Under(const rapidjson::Value& tree, const std::string& scope, const std::string& name) {
  const rapidjson::Value* s = PlusOneSession::byName(tree, scope);
  return s ? PlusOneSession::byName(*s, name) : nullptr;
}

// Each named button of the dialog lies within its panel "img_box", at least kMargin units from
// the panel's left, right and bottom edges.
void ExpectButtonsClearOfTheEdges(PlusOneSession& s, const std::string& dialog, std::initializer_list<const char*> buttons) {
  constexpr float kMargin = 32;
  rapidjson::Document t = s.app().send("tree");
  ASSERT_TRUE(t.HasMember("tree"));
  const rapidjson::Value* box = Under(t["tree"], dialog, "img_box");
  ASSERT_NE(box, nullptr) << dialog;
  const auto& p = (*box)["box"];
  const float left = p[0].GetFloat(), bottom = p[1].GetFloat(), right = left + p[2].GetFloat();
  for (const char* name : buttons) {
    const rapidjson::Value* b = Under(t["tree"], dialog, name);
    ASSERT_NE(b, nullptr) << dialog << " " << name;
    const auto& q = (*b)["box"];
    EXPECT_GE(q[1].GetFloat() - bottom, kMargin) << dialog << " " << name << " sits on the bottom edge";
    EXPECT_GE(q[0].GetFloat() - left, kMargin) << dialog << " " << name;
    EXPECT_GE(right - (q[0].GetFloat() + q[2].GetFloat()), kMargin) << dialog << " " << name;
  }
}

TEST(PlusOneDialogs, ButtonsSitInsideTheirPanelsInEveryLanguage) {
  for (const char* locale : {"en_US", "zh_CN", "ja_JP"}) {
    SCOPED_TRACE(locale);
    PlusOneSession s(locale);
    s.openBoard(QuietBoard(1), 40);
    s.tap(628, 880, 0.3);  // the change item's dialog
    ExpectButtonsClearOfTheEdges(s, "N2048_GameItemUI", {"btn_ok", "btn_cancel"});
    s.tap(232, 412, 0.3);
    s.tap(470, 1210, 0.3);  // restart: the question
    ExpectButtonsClearOfTheEdges(s, "dl_restart", {"btn_ok", "btn_cancel"});
    s.tap(240, 535, 0.3);
    s.tapCell(0, 0, 0.3);  // the last life: the revive offer
    ExpectButtonsClearOfTheEdges(s, "dl_resurgence", {"btn_gold", "btn_cancel"});
    s.tap(360, 425, 1.5);  // declined: the result screen
    ExpectButtonsClearOfTheEdges(s, "N2048_OverScene", {"btn_restart", "btn_gohome", "btn_share"});
    EXPECT_EQ(s.finish(), 0);
  }
}

}  // namespace
}  // namespace plusonetest
