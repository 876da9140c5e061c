// What the block puzzle's board shows is what its rules hold: once the effects of a move are
// over (ended, stopped or overtaken by the next move), every cell picture in the scene tree
// equals the colour of that cell in blocks-state, at full size, and no line sweep is left.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "blocks_session.h"
#include "games/blocks/rules/board.h"
#include "games/blocks/rules/shape_catalogue.h"

namespace {

using blockstest::BlocksSession;
using blockstest::Cells;
using blockstest::State;

struct CellLook {
  std::string picture;
  float width = -1;
  bool found = false;
};

struct Look {
  std::vector<CellLook> cells = std::vector<CellLook>(100);
  int sweeps = 0;
};

void Walk(const rapidjson::Value& node, Look& look) {
  const std::string name = node["name"].GetString();
  int row = -1, column = -1;
  if (std::sscanf(name.c_str(), "cell_%d_%d", &row, &column) == 2 && row >= 0 && row < 10 && column >= 0 &&
      column < 10) {
    CellLook& c = look.cells[size_t(row * 10 + column)];
    c.picture = node["picture"].GetString();
    c.width = node["box"][2].GetFloat();
    c.found = true;
  }
  if (name == "LineSweep" && node["visible"].GetBool()) ++look.sweeps;
  for (const auto& child : node["children"].GetArray()) Walk(child, look);
}

Look LookOf(BlocksSession& s) {
  rapidjson::Document tree = s.Ok("tree");
  Look look;
  if (tree.HasMember("tree")) Walk(tree["tree"], look);
  return look;
}

std::string Picture(int colour) { return "cell/" + std::to_string(colour) + ".png"; }

// Every cell as the rules hold it, at full size; no sweep left. `what` names the move.
void ExpectSettled(BlocksSession& s, const std::string& what) {
  const State st = s.Get();
  const Look look = LookOf(s);
  int wrong = 0;
  for (int i = 0; i < 100; ++i) {
    const CellLook& c = look.cells[size_t(i)];
    ASSERT_TRUE(c.found) << what << ": no picture for cell " << i;
    if (c.picture != Picture(st.board[size_t(i)]) || c.width < 62.5f || c.width > 63.5f) {
      if (++wrong <= 5)
        ADD_FAILURE() << what << ": cell (" << i / 10 << "," << i % 10 << ") shows " << c.picture << " at width "
                      << c.width << ", the rules hold colour " << st.board[size_t(i)];
    }
  }
  EXPECT_EQ(wrong, 0) << what;
  EXPECT_EQ(look.sweeps, 0) << what << ": a line sweep stayed";
}

// Cells the rules hold filled are drawn filled at once, whatever is still animating.
void ExpectFilledCellsShown(BlocksSession& s, const std::string& what) {
  const State st = s.Get();
  const Look look = LookOf(s);
  for (int i = 0; i < 100; ++i) {
    if (st.board[size_t(i)] != 0) {
      EXPECT_EQ(look.cells[size_t(i)].picture, Picture(st.board[size_t(i)]))
          << what << ": cell (" << i / 10 << "," << i % 10 << ")";
    }
  }
}

// A board given top row first (see Cells) with the marked cells filled.
struct Case {
  const char* what;
  std::vector<std::string> board;
  const char* tray;
  std::function<void(BlocksSession&)> play;
};

// Drops with no wait after them: the next command comes while the move's effects still run.
void QuickDrop(BlocksSession& s, int slot, int row, int column) {
  const State st = s.Get();
  const blockstest::Slot& p = st.slots[size_t(slot - 1)];
  const float band = float(slot - 1) * 240;
  const float startX = std::clamp(band + 20.f, p.x + 4, p.x + std::max(4.f, p.width - 4));
  const float grab = startX - p.x;
  const float nodeX = st.boardX + 2 + float((column - p.anchorCol) * blockstest::kPitch);
  const float nodeY = st.boardY + 2 + float((row - p.anchorRow) * blockstest::kPitch);
  char line[160];
  std::snprintf(line, sizeof line, "drag %.1f %.1f %.1f %.1f 4", startX, p.y + 6, nodeX + grab, nodeY - float(p.lift));
  s.Ok(line);
}

TEST(BlocksBoardView, TheBoardShowsTheRulesBoardOnceEveryEffectIsOver) {
  const std::vector<Case> cases = {
      {"a row and a column crossing at (0,0)",
       {"#.........", "#.........", "#.........", "#.........", "#.........", "#.........", "#.........",
        "#.........", "#.........", ".#########"},
       "1,35,35",
       [](BlocksSession& s) { s.Drop(1, 0, 0); }},
      {"a row and a column crossing at (4,4)",
       {"....#.....", "....#.....", "....#.....", "....#.....", "....#.....", "####.#####", "....#.....",
        "....#.....", "....#.....", "....#....."},
       "1,35,35",
       [](BlocksSession& s) { s.Drop(1, 4, 4); }},
      {"pieces dropped on a row while it is being cleared",
       {"", "", "", "", "", "", "", "", "", "#########."},
       "1,1,2",
       [](BlocksSession& s) {
         QuickDrop(s, 1, 0, 9);
         QuickDrop(s, 2, 0, 8);  // the chain reaches column 8 last but one
         ExpectFilledCellsShown(s, "while the row is cleared");
         QuickDrop(s, 3, 0, 0);  // a cell the chain has already emptied, and the one after it
         ExpectFilledCellsShown(s, "while the row is cleared");
         s.Ok("wait 0.5");
       }},
      {"a piece dropped on the crossing of two lines being cleared",
       {"#########.", ".........#", ".........#", ".........#", ".........#", ".........#", ".........#",
        ".........#", ".........#", ".........#"},
       "1,1,35",
       [](BlocksSession& s) {
         QuickDrop(s, 1, 9, 9);
         QuickDrop(s, 2, 9, 9);  // both chains reach the crossing last
         s.Ok("wait 0.5");
       }},
      {"an added cell completing a row and a column",
       {"....#.....", "....#.....", "....#.....", "....#.....", "....#.....", "####.#####", "....#.....",
        "....#.....", "....#.....", "....#....."},
       "35,35,35",
       [](BlocksSession& s) {
         ASSERT_TRUE(s.TapNode("BtnAddCell"));
         ASSERT_TRUE(s.TapNode("OfferSure"));
         s.TapCell(4, 4);  // both chains reach the crossing at once
         s.Ok("wait 0.8");
         EXPECT_EQ(s.Get().score, 30);
       }},
      {"a new game from the pause menu while lines are being cleared",
       {"#.........", "#.........", "#.........", "#.........", "#.........", "#.........", "#.........",
        "#.........", "#.........", ".#########"},
       "1,35,35",
       [](BlocksSession& s) {
         QuickDrop(s, 1, 0, 0);
         s.Ok("back");
         ASSERT_TRUE(s.Exists("PauseLayer"));
         s.TapNode("PauseReplay");
         s.Ok("wait 1.0");
         EXPECT_EQ(s.Get().filled(), 0);
         EXPECT_STREQ(s.Find("CurrentScore")["text"].GetString(), "0") << "no count-up of the last game";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlocksSession s;
    s.Ok("blocks-gold 500");
    s.OpenWith(0, 0, c.tray, Cells(c.board));
    c.play(s);
    s.Ok("wait 0.5");
    ExpectSettled(s, c.what);
    EXPECT_EQ(s.finish(), 0);
  }
}

// A dense board, no line full, as the 100 digits of blocks-save.
std::string DenseBoard(std::mt19937& rng) {
  std::string cells(100, '0');
  std::uniform_int_distribution<int> colour(1, 5), percent(0, 99);
  for (char& c : cells)
    if (percent(rng) < 62) c = char('0' + colour(rng));
  for (int line = 0; line < 10; ++line) {
    bool rowFull = true, columnFull = true;
    for (int k = 0; k < 10; ++k) {
      rowFull = rowFull && cells[size_t(line * 10 + k)] != '0';
      columnFull = columnFull && cells[size_t(k * 10 + line)] != '0';
    }
    if (rowFull) cells[size_t(line * 10 + int(rng() % 10))] = '0';
    if (columnFull) cells[size_t(int(rng() % 10) * 10 + line)] = '0';
  }
  return cells;
}

struct Move {
  int slot = 0;
  freeblock::Position at;
};

// Every placement of a tray piece that fits; those covering a cell of `prefer` first.
std::vector<Move> Moves(const State& st, const std::vector<int>& prefer, std::mt19937& rng) {
  freeblock::Board board;
  for (int i = 0; i < 100; ++i) board.setAt(i, st.board[size_t(i)]);
  std::vector<Move> preferred, others;
  for (int slot = 1; slot <= 3; ++slot) {
    const auto def = freeblock::ShapeById(st.tray[size_t(slot - 1)]);
    if (!def) continue;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) {
        const freeblock::Position pos{r, c};
        if (!freeblock::MoveIsSuccess(board, pos, *def)) continue;
        bool covers = false;
        for (const auto& cell : def->cells)
          for (int p : prefer) covers = covers || (r + cell.row) * 10 + (c + cell.column) == p;
        (covers ? preferred : others).push_back({slot, pos});
      }
  }
  std::shuffle(preferred.begin(), preferred.end(), rng);
  std::shuffle(others.begin(), others.end(), rng);
  preferred.insert(preferred.end(), others.begin(), others.end());
  return preferred;
}

// Drops the piece of the move so that its own origin lands on the move's cell.
void Play(BlocksSession& s, const State& st, const Move& m) {
  const blockstest::Slot& p = st.slots[size_t(m.slot - 1)];
  QuickDrop(s, m.slot, m.at.row + p.anchorRow, m.at.column + p.anchorCol);
}

std::vector<int> Emptied(const State& before, const State& after) {
  std::vector<int> out;
  for (int i = 0; i < 100; ++i)
    if (after.board[size_t(i)] == 0 && (before.board[size_t(i)] != 0)) out.push_back(i);
  return out;
}

// Random moves played fast on dense boards: a move that clears lines is followed at once by one
// onto the cells being cleared where one fits, and after each the board is compared.
TEST(BlocksBoardView, RandomQuickMovesLeaveTheBoardAsTheRulesHoldIt) {
  std::mt19937 rng(20270104);
  BlocksSession s;
  s.OpenWith(0, 0, "1,2,3", DenseBoard(rng));
  int moves = 0, clears = 0, overlaps = 0;
  while (moves < 300 && !::testing::Test::HasFailure()) {
    State st = s.Get();
    if (st.pending || st.gameOver) {
      s.OpenWith(0, 0, "1,2,3", DenseBoard(rng));
      continue;
    }
    if (st.busy) {
      s.Ok("wait 0.3");
      continue;
    }
    const std::vector<Move> options = Moves(st, {}, rng);
    ASSERT_FALSE(options.empty()) << "the game says a piece fits";
    Play(s, st, options.front());
    ++moves;
    State after = s.Get();
    ASSERT_NE(after.tray, st.tray) << "move " << moves << " was refused";
    ExpectFilledCellsShown(s, "move " + std::to_string(moves));
    const std::vector<int> emptied = Emptied(st, after);
    if (!emptied.empty()) {
      ++clears;
      if (!after.pending && !after.busy) {
        const std::vector<Move> follow = Moves(after, emptied, rng);
        if (!follow.empty()) {
          Play(s, after, follow.front());
          ++moves;
          ++overlaps;
          ExpectFilledCellsShown(s, "move " + std::to_string(moves) + " onto cleared cells");
        }
      }
    }
    s.Ok("wait 0.45");
    ExpectSettled(s, "after move " + std::to_string(moves));
  }
  EXPECT_GE(clears, 30) << "the boards are dense enough to clear lines often";
  EXPECT_GE(overlaps, 15) << "moves onto cells being cleared";
  std::printf("%d moves, %d clearing lines, %d onto cells being cleared\n", moves, clears, overlaps);
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
