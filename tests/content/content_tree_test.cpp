// The generated resource tree, as the app's code meets it: every name resolves in every
// language, strips and grids have the exact geometry the board code computes with, texts carry
// every key, layouts load, sounds play.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "stage/data/layout_file.h"
#include "tests/content/content_test_support.h"

using namespace contenttest;

namespace {

// Both paths are fixed when the tests are built: kRoot is the generated tree under test, kSource
// the source tree with the manifest, the layouts and the code that is searched for names.
const std::string kRoot = TESSERA_RESOURCE_DIR;
const std::string kSource = TESSERA_SOURCE_DIR;

std::string joinList(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += "\n  " + x;
  return s;
}

TEST(ContentTree, EveryManifestNameResolvesInEveryLanguage) {
  std::vector<std::string> names = readNameList(kSource + "/content/manifest.txt");
  // An unreadable manifest gives an empty list, with which the loop below would pass without
  // checking anything.
  ASSERT_GT(names.size(), 200u) << "the manifest did not load";
  std::vector<std::string> missing;
  for (const std::string& n : names)
    for (const Language& l : languages())
      if (resolve(kRoot, l, n).empty()) missing.push_back(std::string(l.name) + ": " + n);
  EXPECT_TRUE(missing.empty()) << "not found through the search list:" << joinList(missing);
}

TEST(ContentTree, TextsThatDifferByLanguageExistInEachLanguageFolder) {
  // A file in one language folder of a game must be in all of them, or one language would fall
  // back to another language's text.
  std::set<std::string> standIns;  // shared pictures placed where Japanese looks for them
  // Japanese does not search PublicRes, so pictures from there may lie in shudu_v4/ja as well.
  // Their relative names are collected here, to be recognised below.
  for (const char* sub : {"pub", "zh", "en"})
    for (const std::string& f : filesBelow(kRoot + "/PublicRes/" + sub)) standIns.insert(f);
  const std::vector<std::pair<std::string, std::vector<std::string>>> folders = {
      {"shudu_v4", {"zh", "en", "ja"}},   {"free_skin1", {"zh", "en", "ja"}},
      {"clik_addone", {"zh", "en", "ja"}}, {"star_skins", {"zh", "en", "ja"}},
      {"pjlbx_skin1", {"zh", "en", "ja"}}, {"susuan_v1", {"zh", "en", "ja"}},
      {"PublicRes", {"zh", "en"}},         {"logo", {"zh", "en", "ja"}}};
  std::vector<std::string> lonely;
  for (const auto& [folder, langs] : folders) {
    // Holds the union of the names over all languages of the folder. Each language is then held
    // against this union, so a file is reported whichever language lacks it, with no language
    // serving as the model.
    std::set<std::string> all;
    std::map<std::string, std::set<std::string>> per;
    for (const std::string& l : langs)
      for (const std::string& f : filesBelow(kRoot + "/" + folder + "/" + l)) {
        // Such a picture has its counterpart in PublicRes. Without this skip, the test would
        // demand copies in shudu_v4/zh and shudu_v4/en as well.
        if (folder == "shudu_v4" && l == "ja" && standIns.count(f)) continue;
        all.insert(f);
        per[l].insert(f);
      }
    for (const std::string& f : all)
      for (const std::string& l : langs)
        if (!per[l].count(f)) lonely.push_back(folder + "/" + l + "/" + f);
  }
  EXPECT_TRUE(lonely.empty()) << "missing in one language:" << joinList(lonely);
}

TEST(ContentTree, LanguageFormsOfAPictureAreDrawnInTheirLanguage) {
  // The same picture in Chinese and English must not come out alike: each carries its own text.
  std::vector<std::string> same;
  int compared = 0;
  for (const std::string& f : filesBelow(kRoot + "/shudu_v4/en")) {
    std::string en, zh;
    // Names without a Chinese counterpart are passed over here, since the test before this one
    // reports them.
    if (!readFile(kRoot + "/shudu_v4/en/" + f, en) || !readFile(kRoot + "/shudu_v4/zh/" + f, zh)) continue;
    ++compared;
    if (en == zh) same.push_back(f);
  }
  // Guards against an empty or misplaced tree, where no pair would be compared and the list of
  // equal pictures would stay empty.
  EXPECT_GT(compared, 100);
  EXPECT_TRUE(same.empty()) << "identical in Chinese and English:" << joinList(same);
}

// Strips out comments so that names in them (examples, notes) are not taken for requests.
std::string withoutComments(const std::string& src) {
  std::string out;
  out.reserve(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    char c = src[i];
    if (c == '"' || c == '\'') {
      char q = c;
      out += c;
      for (++i; i < src.size() && src[i] != q; ++i) {
        out += src[i];
        // A backslash takes the next character along, so an escaped quote does not end the literal
        // early.
        if (src[i] == '\\' && i + 1 < src.size()) out += src[++i];
      }
      if (i < src.size()) out += q;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      // The scan stopped on the newline, and the loop's own ++i steps over it, so it is put back
      // here. Without it, the next line would be joined to the code before the comment.
      out += '\n';
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      size_t end = src.find("*/", i + 2);
      i = end == std::string::npos ? src.size() : end + 1;
    } else {
      out += c;
    }
  }
  return out;
}

TEST(ContentTree, EveryResourceNameInTheCodeResolvesInEveryLanguage) {
  std::vector<std::string> ignoredList = readNameList(kSource + "/content/manifest-ignore.txt");
  std::set<std::string> ignored(ignoredList.begin(), ignoredList.end());
  // The first group is the name without its quotes. The character set has no %, so a format such
  // as "Ani_%d.png" is not matched as a whole and not looked up; the frames of the animations have
  // their own test.
  const std::regex literal(R"re("([A-Za-z0-9_./\- ]+\.(png|jpg|json|xml|mp3|wav|plist))")re");
  std::map<std::string, std::string> asked;  // name -> first file that names it
  for (const char* top : {"games", "shell", "framework", "platform"}) {
    std::string dir = kSource + "/" + top;
    for (const std::string& rel : filesBelow(dir)) {
      if (!std::regex_search(rel, std::regex(R"(\.(cpp|h|hpp|cc)$)"))) continue;
      std::string src;
      if (!readFile(dir + "/" + rel, src)) continue;
      src = withoutComments(src);
      for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it) {
        std::string name = (*it)[1];
        // A leading slash marks an absolute path, which is not looked up in the resource tree.
        if (name[0] == '/' || ignored.count(name)) continue;
        // emplace keeps the first entry, so a name used in many places is checked once and
        // reported with the first file that has it.
        asked.emplace(name, std::string(top) + "/" + rel);
      }
    }
  }
  // Code that builds a name from a folder and a file ("Main/g9/" + "InitGrid.png") holds only the
  // tail in a literal: a tail that ends some name of the tree is taken as such a part.
  std::vector<std::string> everything = filesBelow(kRoot);
  // The character before the tail must be a slash, so that only whole path parts count:
  // "InitGrid.png" matches ".../g9/InitGrid.png", but "Grid.png" does not. The size test comes
  // first because it keeps that index from falling below zero.
  auto isTail = [&](const std::string& part) {
    for (const std::string& f : everything)
      if (f.size() > part.size() && f.compare(f.size() - part.size(), part.size(), part) == 0 &&
          f[f.size() - part.size() - 1] == '/')
        return true;
    return false;
  };
  std::vector<std::string> missing;
  for (const auto& [name, where] : asked)
    for (const Language& l : languages())
      if (resolve(kRoot, l, name).empty() && !isTail(name))
        missing.push_back(std::string(l.name) + ": " + name + "  (named in " + where + ")");
  EXPECT_TRUE(missing.empty()) << "the code asks for names the tree lacks (add a recipe, or list a"
                                  " writable-directory name in content/manifest-ignore.txt):"
                               << joinList(missing);
}

// One strip picture: glyphs cells side by side in a single row, each glyphW by glyphH pixels. The
// colon is a strip of one cell.
struct Strip {
  const char* name;
  int glyphW, glyphH, glyphs;
};

// A glyph that spills into its neighbour's cell shows as a sliver next to the wrong digit.
TEST(ContentTree, DigitStripsHaveTheGlyphSizesAndStayInTheirCells) {
  const Strip strips[] = {
      {"Main/g9/OriginNumbers/OriginNum.png", 30, 43, 10}, {"Main/g9/EditNumbers/EditNum.png", 30, 43, 10},
      {"Main/g9/AnswerNumber/AnswerNum.png", 30, 43, 10},  {"Main/g9/ErrNumbers/ErrNum.png", 30, 43, 10},
      {"Main/g9/TipNumbers/TipNum.png", 15, 21, 10},       {"Main/g6/OriginNumbers/OriginNum.png", 45, 66, 10},
      {"Main/g6/EditNumbers/EditNum.png", 45, 66, 10},     {"Main/g6/AnswerNumber/AnswerNum.png", 45, 66, 10},
      {"Main/g6/ErrNumbers/ErrNum.png", 45, 66, 10},       {"Main/g6/TipNumbers/TipNum.png", 22, 32, 10},
      {"Main/g4/OriginNumbers/OriginNum.png", 68, 98, 10}, {"Main/g4/EditNumbers/EditNum.png", 68, 98, 10},
      {"Main/g4/AnswerNumber/AnswerNum.png", 68, 98, 10},  {"Main/g4/ErrNumbers/ErrNum.png", 68, 98, 10},
      {"Main/g4/TipNumbers/TipNum.png", 34, 49, 10},       {"Main/TickNumbers.png", 19, 29, 10},
      {"Main/GuanKaNumbers.png", 17, 26, 10},              {"SelectHurdleScene/LevelNumbers.png", 30, 43, 10},
      {"all/HourNumbers1.png", 16, 20, 10},                {"all/colon1.png", 16, 20, 1},
      {"OverLayer/CurTmNumbers.png", 32, 42, 10},          {"OverLayer/HisTmNumbers.png", 32, 42, 10},
  };
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.name);
    Picture p(resolve(kRoot, languages()[0], s.name));
    ASSERT_TRUE(p.ok());
    // The cells must fill the picture exactly, with no margin or gap: ten cells of 30 make 300.
    // This also keeps the pixel loops below inside the picture, at least when the test passes.
    EXPECT_EQ(p.width, s.glyphW * s.glyphs);
    EXPECT_EQ(p.height, s.glyphH);
    for (int g = 0; g < s.glyphs; ++g) {
      int inked = 0, edge = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = g * s.glyphW; x < (g + 1) * s.glyphW; ++x) {
          int r, gg, b, a;
          p.rgba(x, y, r, gg, b, a);
          // Fainter pixels are taken as soft edges of the drawing and not counted as ink.
          if (a > 40) {
            ++inked;
            // Only the first and last column of a cell are watched, since neighbours lie to the
            // left and right; ink may reach the top and bottom rows.
            if (x == g * s.glyphW || x == (g + 1) * s.glyphW - 1) ++edge;
          }
        }
      // The least amount of ink scales with the cell: for 30 by 43 it is 43 pixels, and more than
      // that are needed, so stray specks do not pass for a glyph.
      EXPECT_GT(inked, s.glyphW * s.glyphH / 30) << "glyph " << g << " is empty";
      EXPECT_EQ(edge, 0) << "glyph " << g << " touches the edge of its cell";
    }
  }
}

// Distinct kinds of digits must look distinct without colour: the hint and error strips carry
// a mark below the digit, givens are heavier than entries.
TEST(ContentTree, DigitKindsDifferInShapeNotOnlyInColour) {
  // Counts ink in the sixth cell of a strip, from row fromY down to the bottom. One cell is enough
  // to tell whether the strip carries a mark.
  auto inkBelow = [](const Picture& p, int glyphW, double fromY) {
    int n = 0;
    for (int y = static_cast<int>(fromY); y < p.height; ++y)
      for (int x = 5 * glyphW; x < 6 * glyphW; ++x) {
        int r, g, b, a;
        p.rgba(x, y, r, g, b, a);
        if (a > 60) ++n;
      }
    return n;
  };
  // Counts all ink of the ninth cell. The same cell is taken from both strips, so the difference
  // comes from the weight of the drawing and not from another shape.
  auto inkTotal = [](const Picture& p, int glyphW) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 8 * glyphW; x < 9 * glyphW; ++x) {
        int r, g, b, a;
        p.rgba(x, y, r, g, b, a);
        if (a > 60) ++n;
      }
    return n;
  };
  // The loop variable is a std::string and not a character pointer, so that "Main/" + g joins
  // text.
  for (const std::string g : {"g9", "g6", "g4"}) {
    SCOPED_TRACE(g);
    Picture given(resolve(kRoot, languages()[0], "Main/" + g + "/OriginNumbers/OriginNum.png"));
    Picture entry(resolve(kRoot, languages()[0], "Main/" + g + "/EditNumbers/EditNum.png"));
    Picture hint(resolve(kRoot, languages()[0], "Main/" + g + "/AnswerNumber/AnswerNum.png"));
    Picture err(resolve(kRoot, languages()[0], "Main/" + g + "/ErrNumbers/ErrNum.png"));
    ASSERT_TRUE(given.ok() && entry.ok() && hint.ok() && err.ok());
    // The cell width of the given digits is used for all four strips, which relies on their being
    // of equal size, as the strip test demands.
    int gw = given.width / 10;
    // For the 43 pixel strip this is 36.12, so the rows from 36 down are searched. Givens and
    // entries must be blank there, which is what makes ink in the hint and error strips count as a
    // mark.
    double below = given.height * 0.84;  // under every digit's ink
    EXPECT_EQ(inkBelow(given, gw, below), 0);
    EXPECT_EQ(inkBelow(entry, gw, below), 0);
    EXPECT_GT(inkBelow(hint, gw, below), 0) << "hint digits lack their mark";
    EXPECT_GT(inkBelow(err, gw, below), 0) << "error digits lack their mark";
    // Whole-number arithmetic for more than a tenth extra: if the entry has 100 inked pixels, the
    // given needs at least 111.
    EXPECT_GT(inkTotal(given, gw), inkTotal(entry, gw) * 11 / 10) << "givens are not heavier";
  }
}

// One board picture: n cells a side, each cell pixels square, grouped in boxes bw cells wide and
// bh cells high. The two differ on the six board, which makes its picture 692 by 694. extra is "x"
// or "p" for the boards with marked regions and empty for the others.
struct GridCase {
  const char* name;
  int n, cell, bw, bh, width, height;
  const char* extra;
};

// First pixel of cell i along one axis: 4 pixels of border, 2 after each cell and 2 more after
// each full box. For cell 74 and box 3 the cells start at 4, 80, 156 and then 234. The ninth
// starts at 616, ends at 690, and the 4 pixel border completes 694.
int cellStart(int i, int cell, int box) { return 4 + i * (cell + 2) + 2 * (i / box); }

// Mean red, green and blue of a rectangle whose y0 is counted from the top. Alpha is ignored, and
// the rectangle must lie inside the picture and not be empty.
void average(const Picture& p, int x0, int y0, int w, int h, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      int r, g, b, a;
      p.rgba(x, y, r, g, b, a);
      out[0] += r, out[1] += g, out[2] += b;
    }
  for (int i = 0; i < 3; ++i) out[i] /= double(w * h);
}

TEST(ContentTree, GridsAreDrawnFromTheCellPositions) {
  const GridCase grids[] = {
      {"Main/Grid9.png", 9, 74, 3, 3, 694, 694, ""},   {"Main/Grid9_X.png", 9, 74, 3, 3, 694, 694, "x"},
      {"Main/Grid9_P.png", 9, 74, 3, 3, 694, 694, "p"}, {"Main/Grid6.png", 6, 112, 3, 2, 692, 694, ""},
      {"Main/Grid4.png", 4, 169, 2, 2, 692, 692, ""},
  };
  for (const GridCase& gc : grids) {
    SCOPED_TRACE(gc.name);
    Picture p(resolve(kRoot, languages()[0], gc.name));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.width, gc.width);
    ASSERT_EQ(p.height, gc.height);
    // Takes y counted upwards from the bottom, as the cell positions are, while Picture counts
    // from the top. In a 694 pixel picture, yUp 4 is row 689.
    auto px = [&](int x, int yUp) {
      int r, g, b, a;
      p.rgba(x, p.height - 1 - yUp, r, g, b, a);
      return std::array<int, 4>{r, g, b, a};
    };
    // Reference colours: a cell's middle, a line inside a box, a line between boxes.
    int mid = gc.cell / 2;
    // On the nine board the samples are (83, 83) inside a cell, (78, 41) on a line within a box
    // and (231, 41) on a line between boxes. They come from the picture itself, so the palette can
    // change without touching the test.
    auto cellColour = px(cellStart(1, gc.cell, gc.bw) + 3, cellStart(1, gc.cell, gc.bh) + 3);
    auto thin = px(cellStart(0, gc.cell, gc.bw) + gc.cell, cellStart(0, gc.cell, gc.bh) + mid);
    auto thick = px(cellStart(gc.bw - 1, gc.cell, gc.bw) + gc.cell + 1, cellStart(0, gc.cell, gc.bh) + mid);
    EXPECT_NE(thin, cellColour);
    // These two checks carry the rest of the test: if the reference colours were alike, the
    // comparisons below could not tell the lines apart.
    EXPECT_NE(thick, thin);
    for (int i = 0; i + 1 < gc.n; ++i) {
      // the gap to the right of column i, and above row i, at the middle of a cell of the first
      // column or row
      bool boxV = (i + 1) % gc.bw == 0, boxH = (i + 1) % gc.bh == 0;
      // The first pixel after cell i, where the line begins. For i = 0 on the nine board it is 78,
      // with the next cell at 80; for i = 2 it is 230, with the next cell at 234.
      int gx = cellStart(i, gc.cell, gc.bw) + gc.cell;
      int gy = cellStart(i, gc.cell, gc.bh) + gc.cell;
      EXPECT_EQ(px(gx, cellStart(0, gc.cell, gc.bh) + mid), boxV ? thick : thin) << "column gap " << i;
      EXPECT_EQ(px(gx + 1, cellStart(0, gc.cell, gc.bh) + mid), boxV ? thick : thin) << "column gap " << i;
      // The third pixel belongs to the next cell after a thin line and to the line itself between
      // boxes, so no single colour fits both cases. It only has to be opaque.
      EXPECT_EQ(px(gx + 2, cellStart(0, gc.cell, gc.bh) + mid)[3], 255);
      EXPECT_EQ(px(cellStart(0, gc.cell, gc.bw) + mid, gy), boxH ? thick : thin) << "row gap " << i;
      if (boxV) {
        EXPECT_EQ(px(gx + 3, cellStart(0, gc.cell, gc.bh) + mid), thick) << "box line is 4 wide";
      }
    }
    // Each cell starts exactly where the formula puts it: its first pixel is not line.
    for (int x = 0; x < gc.n; ++x)
      for (int y = 0; y < gc.n; ++y) {
        // The lower left corner pixel of the cell. Together with the pixel just left of the cell,
        // it pins the edge to one exact column: a shift by a single pixel makes one of the checks
        // fail.
        auto first = px(cellStart(x, gc.cell, gc.bw), cellStart(y, gc.cell, gc.bh));
        auto before = px(cellStart(x, gc.cell, gc.bw) - 1, cellStart(y, gc.cell, gc.bh) + mid);
        EXPECT_NE(first, thin);
        EXPECT_NE(first, thick);
        // The first column has the outer border on its left instead of a line between cells, so
        // its colour is left open.
        EXPECT_TRUE(before == thin || before == thick || x == 0) << "cell " << x << "," << y;
      }
    // The extra regions of the X and P boards are marked.
    auto cellAverage = [&](int x, int y, double out[3]) {
      int cx = cellStart(x, gc.cell, gc.bw), cy = cellStart(y, gc.cell, gc.bh);
      // average counts from the top, so the cell's upper edge is needed: for the lowest row of the
      // nine board, 694 - 4 - 74 = 616, covering rows 616 to 689.
      average(p, cx, p.height - cy - gc.cell, gc.cell, gc.cell, out);
    };
    // A cell counts as marked when its mean colour differs from that of a plain cell by more than
    // 15, summed over the three channels. The mean smooths out small variations of shade within a
    // cell.
    auto marked = [&](int x, int y) {
      double a[3], plain[3];
      cellAverage(x, y, a);
      cellAverage(1, 0, plain);  // off the diagonals and the windows on every board
      return std::fabs(a[0] - plain[0]) + std::fabs(a[1] - plain[1]) + std::fabs(a[2] - plain[2]) > 15;
    };
    std::string extra = gc.extra;
    for (int x = 0; x < gc.n; ++x)
      for (int y = 0; y < gc.n; ++y) {
        // The X board marks both diagonals, the P board only the one rising from the lower left.
        // The 8 is the last index of a nine board, the only size that has these variants.
        bool diag = (extra == "x" && (x == y || x == 8 - y)) || (extra == "p" && x == y);
        // With y counted upwards, the windows are the 3 by 3 areas at the upper left and the lower
        // right. Neither meets the rising diagonal.
        bool window = extra == "p" && ((x >= 1 && x <= 3 && y >= 5 && y <= 7) || (x >= 5 && x <= 7 && y >= 1 && y <= 3));
        // Equality works in both directions: a region that lacks its mark fails, and so does a
        // plain cell that has one. On the boards with no extra, every cell must be plain.
        EXPECT_EQ(marked(x, y), diag || window) << "cell " << x << "," << y;
      }
  }
}

TEST(ContentTree, CellPicturesFitTheirCells) {
  const std::pair<const char*, int> sizes[] = {{"g9", 74}, {"g6", 112}, {"g4", 169}};
  for (const auto& [g, cell] : sizes) {
    for (const char* n : {"InitGrid", "EditGrid", "Select1", "Select2"}) {
      Picture p(resolve(kRoot, languages()[0], std::string("Main/") + g + "/" + n + ".png"));
      ASSERT_TRUE(p.ok()) << g << "/" << n;
      EXPECT_EQ(p.width, cell) << g << "/" << n;
      EXPECT_EQ(p.height, cell) << g << "/" << n;
    }
  }
  // The flag is placed with its lower left corner at a fixed point of the cell: it must fit in
  // the corner that remains.
  const struct {
    const char* name;
    int cell, x, y;
  } flags[] = {{"Main/Flag9.png", 74, 53, 54}, {"Main/Flag6.png", 112, 84, 79}, {"Main/Flag4.png", 169, 137, 132}};
  for (const auto& f : flags) {
    Picture p(resolve(kRoot, languages()[0], f.name));
    ASSERT_TRUE(p.ok()) << f.name;
    // On the nine board the flag starts at 53 of 74 pixels, so it may be at most 21 wide, and from
    // 54 at most 20 high. A larger one would reach over the line into the next cell.
    EXPECT_LE(f.x + p.width, f.cell) << f.name;
    EXPECT_LE(f.y + p.height, f.cell) << f.name;
  }
}

TEST(ContentTree, AnimationFramesMove) {
  const std::pair<const char*, int> anims[] = {
      {"all/Ani_Check/Ani_Check_%d.png", 9}, {"all/Ani_Over/Ani_Over_%d.png", 9},
      {"all/Ani_Blind/Ani_Blind_%d.png", 8}, {"all/Ani_Box/Shudu_Box_%d.png", 8}};
  for (const auto& [fmt, count] : anims) {
    std::string previous;
    for (int i = 1; i <= count; ++i) {
      char name[128];
      std::snprintf(name, sizeof name, fmt, i);
      std::string bytes;
      ASSERT_TRUE(readFile(resolve(kRoot, languages()[0], name), bytes)) << name;
      // Compares file bytes, so it catches a frame that was drawn without its number taking
      // effect. The first frame is held against an empty string, and so must only have content.
      // The last and first frames are not compared with each other.
      EXPECT_NE(bytes, previous) << name << " is the same as the frame before it";
      previous = bytes;
    }
  }
}

// Lists each % with the character after it, in the order of the text. Stepping over the second
// character keeps "%%" as one entry: "%% %d" gives "%%" and "%d".
std::vector<std::string> specifiers(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '%') {
      out.push_back(s.substr(i, 2));
      ++i;
    }
  return out;
}

// Reads the children of the root as key and text, with the element name as key. A file that cannot
// be parsed gives an empty map, an element without text an empty string, and of repeated keys the
// last one counts.
std::map<std::string, std::string> readKeyedTexts(const std::string& path) {
  std::map<std::string, std::string> out;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return out;
  for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    out[e->Name()] = e->GetText() ? e->GetText() : "";
  return out;
}

TEST(ContentTree, KeyedTextsHaveEveryKeyInEveryLanguageWithTheSameFormats) {
  const std::vector<std::string> sudokuKeys = {"DiXGuan", "TaskRewardDecs"};
  const std::vector<std::string> blockKeys = {
      "Ln_MagicClolrName", "Ln_MagicClolrInfo", "Ln_LuckyName", "Ln_LuckyInfo", "Ln_ResetName",
      "Ln_ResetInfo", "Ln_UndoName", "Ln_UndoInfo", "Ln_HammerName", "Ln_HammerInfo",
      "Ln_RetryName", "Ln_RetryInfo", "Ln_RefreshBlockName", "Ln_RefreshBlockInfo",
      "Ln_AddBlockName", "Ln_AddBlockInfo", "Ln_HexAddBlockInfo", "Ln_DeleteBlockName",
      "Ln_DeleteBlockInfo", "Ln_HexDeleteBlockInfo", "Ln_BlockAliveName", "Ln_BlockAliveInfo",
      "Ln_PopAliveName", "Ln_PopALiveInfo", "Ln_GameItemMemo", "Ln_GameOver_Hint",
      "Ln_GetScore_Hint", "Ln_NoGold"};
  const std::pair<std::string, const std::vector<std::string>*> files[] = {
      {"shudu.xml", &sudokuKeys}, {"TetrisContent.xml", &blockKeys}};
  for (const auto& [file, keys] : files) {
    std::map<std::string, std::map<std::string, std::string>> byLang;
    for (const Language& l : languages()) {
      std::string path = resolve(kRoot, l, file);
      ASSERT_FALSE(path.empty()) << l.name << " " << file;
      // Japanese and English also search the Chinese folder, so resolve alone would accept a
      // missing translation. The path itself has to contain the language's folder.
      EXPECT_NE(path.find(std::string("/") + l.name + "/"), std::string::npos)
          << file << " for " << l.name << " comes from another language: " << path;
      byLang[l.name] = readKeyedTexts(path);
      // Indexing the map adds an empty text for a missing key, so a key that is absent and one
      // that is blank fail alike.
      for (const std::string& k : *keys) EXPECT_FALSE(byLang[l.name][k].empty()) << l.name << " " << file << " " << k;
    }
    for (const auto& [key, en] : byLang["en"])
      for (const char* l : {"zh", "ja"}) {
        ASSERT_TRUE(byLang[l].count(key)) << l << " " << file << " lacks " << key;
        // The order counts as well as the kind, because the arguments are passed in a fixed order
        // whatever the language: a translation that swaps two different specifiers would receive
        // the wrong values.
        EXPECT_EQ(specifiers(byLang[l][key]), specifiers(en)) << l << " " << file << " " << key;
      }
    // The loop above goes only through the English keys. Equal sizes then rule out a key that
    // another language has and English lacks.
    EXPECT_EQ(byLang["zh"].size(), byLang["en"].size()) << file;
    EXPECT_EQ(byLang["ja"].size(), byLang["en"].size()) << file;
  }
  // the formats the Sudoku screens fill with a number
  for (const Language& l : languages()) {
    auto texts = readKeyedTexts(resolve(kRoot, l, "shudu.xml"));
    EXPECT_EQ(specifiers(texts["DiXGuan"]), std::vector<std::string>{"%d"}) << l.name;
    EXPECT_EQ(specifiers(texts["TaskRewardDecs"]), std::vector<std::string>{"%d"}) << l.name;
  }
}

TEST(ContentTree, LayoutFilesLoadAndTheirPicturesExist) {
  // The list comes from the sources but the text is read from the generated tree, so a layout that
  // the generator failed to copy is noticed.
  std::vector<std::string> layouts = filesBelow(kSource + "/content/layouts");
  ASSERT_FALSE(layouts.empty());
  for (const std::string& rel : layouts) {
    if (rel.size() < 5 || rel.substr(rel.size() - 5) != ".json") continue;
    SCOPED_TRACE(rel);
    std::string text, error;
    ASSERT_TRUE(readFile(kRoot + "/" + rel, text)) << "not copied into the tree";
    stage::LayoutFile layout;
    ASSERT_TRUE(stage::parseLayout(text, rel, layout, &error)) << error;
    // A stack of widgets still to visit, which avoids recursion. The pointers lead into layout,
    // which must stay alive and unchanged until the walk is over.
    std::vector<const stage::LayoutWidget*> todo = {&layout.root};
    while (!todo.empty()) {
      const stage::LayoutWidget* w = todo.back();
      todo.pop_back();
      // An empty name means that the widget has no picture for that state, and is no fault.
      for (const std::string* pic : {&w->picture, &w->normal, &w->pressed, &w->disabled, &w->boxOff, &w->boxOn})
        if (!pic->empty()) {
          for (const Language& l : languages()) {
            EXPECT_FALSE(resolve(kRoot, l, *pic).empty()) << l.name << " " << *pic;
          }
        }
      for (const auto& c : w->children) todo.push_back(&c);
    }
  }
  stage::LayoutFile task;
  std::string text;
  ASSERT_TRUE(readFile(resolve(kRoot, languages()[0], "Shudu_Task.json"), text));
  ASSERT_TRUE(stage::parseLayout(text, "Shudu_Task.json", task));
  // These widgets are looked for by name, so renaming one in the layout has to be done here as
  // well.
  for (const char* w : {"Image_RumenDecs", "Image_ZhongDecs", "Image_DashiDecs", "Button_Close"})
    EXPECT_NE(stage::findLayoutWidget(task.root, w), nullptr) << w;
}

// Reads four bytes, lowest first: 24 08 00 00 in hex gives 2084. The casts to uint8_t keep bytes
// above 127 from turning negative, and the top byte is widened before its shift so that it cannot
// run into the sign of an int. The caller makes sure that at + 3 is inside the string.
uint32_t le32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

TEST(ContentTree, SoundsAreWellFormed) {
  for (const std::string& name : readNameList(kSource + "/content/manifest.txt")) {
    bool wav = name.size() > 4 && name.substr(name.size() - 4) == ".wav";
    bool mp3 = name.size() > 4 && name.substr(name.size() - 4) == ".mp3";
    if (!wav && !mp3) continue;
    SCOPED_TRACE(name);
    std::string b;
    ASSERT_TRUE(readFile(resolve(kRoot, languages()[0], name), b));
    if (wav) {
      // Stops the test before the fixed offsets below are read from a file too short to hold them.
      ASSERT_GT(b.size(), 44u);
      EXPECT_EQ(b.substr(0, 4), "RIFF");
      EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
      // The RIFF size leaves out the first 8 bytes, the tag and the size field itself.
      EXPECT_EQ(le32(b, 4), b.size() - 8);
      EXPECT_EQ(uint8_t(b[20]), 1);  // PCM
      EXPECT_EQ(uint8_t(b[22]), 1);  // mono
      EXPECT_EQ(uint8_t(b[34]), 16);
      // The sample data must follow the format block directly, which fixes the header at 44 bytes.
      // A file with a further block in between is refused, even though the format allows it.
      EXPECT_EQ(b.substr(36, 4), "data");
      uint32_t rate = le32(b, 24), bytes = le32(b, 40);
      EXPECT_EQ(bytes, b.size() - 44);
      // A mono 16 bit sample takes 2 bytes, so 88200 bytes at a rate of 44100 last one second.
      double seconds = bytes / 2.0 / rate;
      EXPECT_GT(seconds, 0.05);
      if (name.find("bg_music") != std::string::npos) {
        EXPECT_GT(seconds, 10) << "the loop is too short";
      }
    } else {
      ASSERT_GT(b.size(), 1000u);
      bool id3 = b.substr(0, 3) == "ID3";
      // An MPEG audio frame starts with eleven set bits: a byte of ff and the top three bits of
      // the next. ff fb passes, since fb & e0 is e0. A file may begin with an ID3 tag instead, so
      // either start is accepted.
      bool sync = uint8_t(b[0]) == 0xff && (uint8_t(b[1]) & 0xe0) == 0xe0;
      EXPECT_TRUE(id3 || sync) << "not an MP3 stream";
    }
  }
}

}  // namespace
