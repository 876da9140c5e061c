// Click plus one's view against its rules: random taps made quickly, many of them while merges,
// falls and refills are still moving, and after each one, once the board is at rest, every cell
// on screen shows the block the rules hold (its number's picture, at its cell) and no other.
#include <random>

#include "plusone_session.h"

namespace plusonetest {
namespace {

struct Rules {
  std::vector<int> board;  // as the board text: row by row from the bottom
  int lives = 0, score = 0, game = 0;
  bool touch = false;
};

Rules ReadRules(PlusOneSession& s) {
  rapidjson::Document d = s.app().send("plusone-state");
  Rules r;
  if (!d.IsObject() || !d.HasMember("state")) return r;
  const auto& st = d["state"];
  for (const auto& v : st["board"].GetArray()) r.board.push_back(v.GetInt());
  r.lives = st["lives"].GetInt();
  r.score = st["score"].GetInt();
  r.game = st["game"].GetInt();
  r.touch = st["touch"].GetBool();
  return r;
}

void CollectBlocks(const rapidjson::Value& n, std::vector<const rapidjson::Value*>& out) {
  if (std::string(n["name"].GetString()).rfind("block_", 0) == 0) out.push_back(&n);
  for (const auto& c : n["children"].GetArray()) CollectBlocks(c, out);
}

// Every block node against the rules' board; answers the differences, one a line.
std::string Differences(PlusOneSession& s, const Rules& rules) {
  rapidjson::Document t = s.app().send("tree");
  std::vector<const rapidjson::Value*> blocks;
  CollectBlocks(t["tree"], blocks);
  std::string out;
  std::vector<int> shown(25, 0);
  for (const rapidjson::Value* b : blocks) {
    const std::string name = (*b)["name"].GetString();
    int c = -1, r = -1;
    if (sscanf(name.c_str(), "block_%d_%d", &c, &r) != 2 || c < 0 || c > 4 || r < 0 || r > 4) {
      out += "a block named " + name + "\n";
      continue;
    }
    const int i = r * 5 + c;
    if (++shown[i] > 1) out += name + " shown twice\n";
    const std::string want = "click+1/" + std::to_string(rules.board[i]) + ".png";
    if (rules.board[i] == 0) out += name + " shown on an empty cell\n";
    else if ((*b)["picture"].GetString() != want) out += name + " shows " + (*b)["picture"].GetString() + ", rules " + want + "\n";
    if (std::abs((*b)["x"].GetFloat() - CellX(c)) > 0.5f || std::abs((*b)["y"].GetFloat() - CellY(r)) > 0.5f)
      out += name + " is away from its cell\n";
    if (!(*b)["visible"].GetBool() || (*b)["opacity"].GetInt() != 255) out += name + " is not shown whole\n";
  }
  for (int i = 0; i < 25; ++i)
    if (rules.board[i] > 0 && shown[i] == 0) out += "cell " + std::to_string(i) + " shows no block\n";
  if (s.picture("lives") != "click+1/grid_" + std::to_string(rules.lives) + ".png") out += "lives shown wrong\n";
  if (s.text("txt_score_num") != std::to_string(rules.score)) out += "score shown " + s.text("txt_score_num") + "\n";
  return out;
}

// Runs frames until the board takes taps again (a chain ended) or waits for the revive offer;
// false when it never does. A chain of many merges plays for many seconds.
bool SettleForTaps(PlusOneSession& s) {
  for (int i = 0; i < 1000; ++i) {
    const Rules r = ReadRules(s);
    if (r.touch || r.game != 2 || r.lives == 0) return true;
    s.ok(i < 30 ? "frames 1" : "frames 10");
  }
  return false;
}

TEST(PlusOneView, RandomQuickTapsLeaveEveryCellShowingTheRulesBoard) {
  PlusOneSession s;
  s.ok("setkv bestScoreADDONE int 1");  // no first-visit guide
  s.ok("rating-mode 0");                 // no rating prompt over the results of the many games
  s.ok("plusone-open");
  s.ok("frames 2");
  std::mt19937 random(20270104);
  std::uniform_int_distribution<int> cell(0, 4);
  const int pauses[] = {0, 1, 2, 5, 12};
  std::uniform_int_distribution<int> pause(0, 4);
  int merges = 0, checked = 0;
  for (int move = 0; move < 400; ++move) {
    SCOPED_TRACE("move " + std::to_string(move));
    const Rules before = ReadRules(s);
    if (before.game == 5 || s.visible("dl_resurgence")) {
      // The end of lives: revive for gold, or after the one offer start again from the result.
      if (s.visible("dl_resurgence")) {
        s.tap(360, 618, 0.3);
        if (s.visible("dl_resurgence")) s.tap(360, 425, 0.3);  // out of gold: declined
      } else {
        s.ok("wait 1.2");
        s.tap(360, 500, 0.3);
      }
      continue;
    }
    s.ok("tap " + std::to_string(CellX(cell(random))) + " " + std::to_string(CellY(cell(random))));
    s.ok("frames " + std::to_string(pauses[pause(random)]));
    // Another tap at once, often in the middle of the animations: the rules refuse it then.
    s.ok("tap " + std::to_string(CellX(cell(random))) + " " + std::to_string(CellY(cell(random))));
    ASSERT_TRUE(SettleForTaps(s));
    const Rules after = ReadRules(s);
    if (after.score > before.score) ++merges;
    if (after.game != 2 || !after.touch) continue;
    const std::string diff = Differences(s, after);
    EXPECT_EQ(diff, "") << "after move " << move;
    ++checked;
    if (!diff.empty()) break;
  }
  EXPECT_GT(merges, 10) << "the moves must reach merges and chains";
  EXPECT_GT(checked, 120);
  EXPECT_EQ(s.finish(), 0);
}

TEST(PlusOneView, LeavingWhileAMergePlaysKeepsWhatTheMergeMade) {
  PlusOneSession s;
  s.openBoard(NineBoard(4), 0, 5);
  s.ok("plusone-next 6 6");
  s.ok("tap " + std::to_string(CellX(0)) + " " + std::to_string(CellY(0)));
  const Rules made = ReadRules(s);
  ASSERT_EQ(made.score, 9);
  s.ok("frames 3");  // the group is still flying
  s.ok("back");
  s.ok("frames 2");
  ASSERT_FALSE(s.exists("ClickMeAddOneLayer"));
  EXPECT_EQ(s.kv("bestScoreADDONE"), "9");
  s.ok("plusone-open");
  s.ok("wait 1.2");
  const Rules back = ReadRules(s);
  EXPECT_EQ(back.board, made.board);
  EXPECT_EQ(back.score, 9);
  EXPECT_EQ(back.lives, 4);
  EXPECT_EQ(Differences(s, back), "");
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
}  // namespace plusonetest
