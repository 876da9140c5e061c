// Redrawing only what changed: the damaged region keeps to the canvas, and a frame drawn from
// damage alone is, pixel for pixel, the frame drawn whole, through random sequences of changes
// to every kind of node (moves, turns, fades, tints, hiding, z-order, new and removed children,
// pictures, texts, shapes, masks, scrolling, pressed buttons, actions, fades between scenes).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "stage/actions.h"
#include "stage/canvas_renderer.h"
#include "stage/char_map_label.h"
#include "stage/clipping_node.h"
#include "stage/damage_region.h"
#include "stage/draw_node.h"
#include "stage/label.h"
#include "stage/pixel_blit.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/panel.h"
#include "stage/ui/scroll_view.h"
#include "stage/ui/text.h"
#include "ui_fixture.h"

namespace stagetest {
namespace {

using namespace stage;

TEST(DamageRegion, KeepsOnlyWhatLiesOnTheCanvas) {
  struct Case {
    PixelRect in;
    PixelRect kept;  // empty: nothing kept
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},
      {{-50, -50, 5, 6}, {0, 0, 5, 6}},              // reaching past the top-left corner
      {{700, 1270, 900, 2000}, {700, 1270, 720, 1280}},  // past the bottom-right corner
      {{-100, 0, -1, 50}, {}},                       // wholly left of the canvas
      {{0, 1280, 720, 1300}, {}},                    // wholly below
      {{30, 30, 30, 90}, {}},                        // no width
      {{40, 40, 10, 10}, {}},                        // negative size
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 720, 1280}},
  };
  for (const Case& c : cases) {
    DamageRegion region(720, 1280);
    region.add(c.in);
    std::vector<PixelRect> rects = region.rects(8);
    if (c.kept.empty()) {
      EXPECT_TRUE(region.empty()) << c.in.x0 << "," << c.in.y0 << "," << c.in.x1 << "," << c.in.y1;
      EXPECT_TRUE(rects.empty());
      continue;
    }
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], c.kept) << c.in.x0 << "," << c.in.y0 << "," << c.in.x1 << "," << c.in.y1;
  }
}

TEST(DamageRegion, MergesIntoAFewRectanglesThatCoverEverything) {
  DamageRegion region(720, 1280);
  std::mt19937 random(7);
  std::vector<PixelRect> added;
  for (int i = 0; i < 300; ++i) {
    int x = int(random() % 700), y = int(random() % 1260);
    PixelRect r{x, y, x + 1 + int(random() % 20), y + 1 + int(random() % 20)};
    added.push_back(r);
    region.add(r);
  }
  std::vector<PixelRect> rects = region.rects(4);
  ASSERT_FALSE(rects.empty());
  EXPECT_LE(rects.size(), 4u);
  for (const PixelRect& a : added) {
    // Every damaged pixel lies in some rectangle (corners checked: rectangles are merged whole).
    for (auto [px, py] : {std::pair{a.x0, a.y0}, {a.x1 - 1, a.y1 - 1}, {a.x0, a.y1 - 1}, {a.x1 - 1, a.y0}}) {
      bool covered = false;
      for (const PixelRect& r : rects) covered = covered || r.contains(PixelRect{px, py, px + 1, py + 1});
      EXPECT_TRUE(covered) << px << "," << py;
    }
  }
  for (const PixelRect& r : rects) EXPECT_TRUE(region.bounds().contains(r));

  DamageRegion two(720, 1280);
  two.add({0, 0, 10, 10});
  two.add({700, 1270, 720, 1280});
  EXPECT_EQ(two.rects(8).size(), 2u) << "far apart: two small passes, not one huge one";
  two.add({0, 0, 720, 900});
  EXPECT_TRUE(two.full()) << "most of the canvas: drawn whole";
}

// The window's scaling: any part of the window comes out as the same pixels of the whole, and
// nothing outside the part is written.
TEST(WindowScaling, APartIsExactlyThatPartOfTheWhole) {
  std::mt19937 random(5);
  std::vector<uint32_t> canvas(720 * 1280);
  for (auto& p : canvas) p = 0xff000000u | (random() & 0xffffff);
  const pixels::View from{canvas.data(), 720, 1280, 720};
  for (auto [w, h] : {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {333, 517}}) {
    std::vector<uint32_t> whole(size_t(w) * size_t(h), 1), part(size_t(w) * size_t(h), 1);
    pixels::stretch(from, pixels::View{whole.data(), w, h, w}, PixelRect{0, 0, w, h});
    for (int i = 0; i < 20; ++i) {
      int x = int(random() % unsigned(w)), y = int(random() % unsigned(h));
      pixels::stretch(from, pixels::View{part.data(), w, h, w},
                      PixelRect{x, y, x + 1 + int(random() % 90), y + 1 + int(random() % 90)});
    }
    // Parts reaching past the window are cut at its edges.
    pixels::stretch(from, pixels::View{part.data(), w, h, w}, PixelRect{-40, h - 3, 30, h + 50});
    size_t written = 0;
    for (size_t i = 0; i < part.size(); ++i) {
      if (part[i] == 1) continue;  // never written
      ++written;
      ASSERT_EQ(part[i], whole[i]) << w << "x" << h << " at " << i % size_t(w) << "," << i / size_t(w);
    }
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, part.size() / 4) << "only the parts were written";
    if (w == 720) {
      EXPECT_EQ(whole, canvas) << "the same size is a plain copy";
    }
  }
}

// Rows are blended eight, four or one pixel at a time depending on where a clip cuts them: every
// way must give the same pixels, for plain, tinted, faded and additive pictures and fills.
TEST(PixelBlending, APixelComesOutTheSameWhereverTheRowIsCut) {
  std::mt19937 random(9);
  const int w = 61, h = 7;
  std::vector<uint32_t> src(size_t(w) * h), base(size_t(w) * h);
  for (auto& p : src) {
    uint32_t a = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 255 : random() & 255;
    uint32_t r = (random() & 255) * a / 255, g = (random() & 255) * a / 255, b = (random() & 255) * a / 255;
    p = a << 24 | r << 16 | g << 8 | b;
  }
  for (auto& p : base) p = 0xff000000u | (random() & 0xffffff);
  struct Mod {
    uint8_t r, g, b, a;
    bool additive;
  };
  for (const Mod m : {Mod{255, 255, 255, 255, false}, Mod{200, 90, 255, 255, false}, Mod{255, 255, 255, 77, false},
                      Mod{255, 255, 255, 255, true}, Mod{30, 200, 100, 140, true}}) {
    std::vector<uint32_t> whole = base;
    pixels::blendImage(pixels::View{whole.data(), w, h, w}, 0, 0, pixels::View{src.data(), w, h, w}, 0, 0, w, h, m.r,
                       m.g, m.b, m.a, m.additive);
    pixels::blendFill(pixels::View{whole.data(), w, h, w}, 3, 2, 50, 3, m.r, m.g, m.b, m.a, m.additive);
    for (int cut = 1; cut < w; cut += 3) {
      std::vector<uint32_t> parts = base;
      for (auto [x0, x1] : {std::pair{0, cut}, {cut, w}}) {
        pixels::View part{parts.data() + x0, x1 - x0, h, w};
        pixels::blendImage(part, 0, 0, pixels::View{src.data(), w, h, w}, x0, 0, x1 - x0, h, m.r, m.g, m.b, m.a,
                           m.additive);
        pixels::blendFill(part, 3 - x0, 2, 50, 3, m.r, m.g, m.b, m.a, m.additive);
      }
      ASSERT_EQ(parts, whole) << "cut at " << cut << ", alpha " << int(m.a) << (m.additive ? " additive" : "");
    }
  }
}

// A clip's stencil: every premultiplied channel keeps (v * cover + 127) / 255 of itself, the cover
// being the stencil's alpha, all or nothing past a threshold, or the rest when inverted; the
// same wherever the row is cut (four pixels a turn or one).
TEST(PixelBlending, AStencilMasksEachPixelByItsCoverWhereverTheRowIsCut) {
  std::mt19937 random(11);
  const int n = 67;
  std::vector<uint32_t> content(n), stencil(n);
  for (int i = 0; i < n; ++i) {
    const uint32_t a = i % 9 == 0 ? 0 : i % 5 == 0 ? 255 : random() & 255;
    content[size_t(i)] = a << 24 | ((random() & 255) * a / 255) << 16 | ((random() & 255) * a / 255) << 8 |
                         ((random() & 255) * a / 255);
    const uint32_t sa = i % 7 == 0 ? 0 : i % 4 == 0 ? 255 : random() & 255;
    stencil[size_t(i)] = sa << 24 | (random() & 0xffffff);
  }
  for (const uint32_t cut : {0u, 1u, 128u, 254u}) {
    for (const bool inverted : {false, true}) {
      std::vector<uint32_t> want = content;
      for (int i = 0; i < n; ++i) {
        const uint32_t sa = stencil[size_t(i)] >> 24;
        uint32_t cover = cut > 0 ? (sa > cut ? 255u : 0u) : sa;
        if (inverted) cover = 255 - cover;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
          out |= ((content[size_t(i)] >> shift & 255) * cover + 127) / 255 << shift;
        want[size_t(i)] = out;
      }
      for (int at = 0; at <= n; at += 5) {
        std::vector<uint32_t> got = content;
        pixels::maskRow(got.data(), stencil.data(), at, cut, inverted);
        pixels::maskRow(got.data() + at, stencil.data() + at, n - at, cut, inverted);
        ASSERT_EQ(got, want) << "cut " << cut << (inverted ? " inverted" : "") << ", row cut at " << at;
      }
    }
  }
}

// A picture whose every texel differs, so that a misplaced or missing pixel shows.
void patternPicture(const std::string& name, int w, int h, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = (x + y) % 7 == 0 ? 0 : (x * 3 + y) % 5 == 0 ? 120 : 255;
      px[y * (s->pitch / 4) + x] = a << 24 | (random() & 0xffffff);
    }
  TextureCache::instance().add(name, Texture::createFromSurface(s, name));
}

class Redraw : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    patternPicture("r/a.png", 48, 36, 1);
    patternPicture("r/b.png", 30, 60, 2);
    patternPicture("r/digits.png", 120, 20, 3);
    whole_ = std::make_unique<CanvasRenderer>();
  }

  // Brings the canvas up to date from damage, draws the frame whole apart, and compares.
  // Returns false (after reporting) when they differ. partial counts frames drawn in parts.
  // whole: the canvas drawn whole (as `shot` draws it) instead of from damage.
  bool drawBothWays(const std::string& context, bool whole = false) {
    Director& d = Director::instance();
    if (whole)
      d.draw(d.canvas());
    else
      d.drawIfNeeded();
    std::vector<PixelRect> changed = d.takeCanvasChanges();
    bool all = changed.size() == 1 && changed[0] == PixelRect{0, 0, 720, 1280};
    if (!changed.empty() && !all) ++partial_;
    ++drawn_;
    d.draw(*whole_);
    SDL_Surface* a = d.canvas().frameSurface();
    SDL_Surface* b = whole_->frameSurface();
    for (int y = 0; y < a->h; ++y) {
      const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b->pixels) + y * b->pitch);
      if (std::memcmp(ra, rb, size_t(a->w) * 4) == 0) continue;
      int x = 0;
      while (ra[x] == rb[x]) ++x;
      ADD_FAILURE() << context << ": pixel (" << x << ", " << y << ") is " << std::hex << ra[x]
                    << " drawn from damage but " << rb[x] << " drawn whole";
      return false;
    }
    return true;
  }

  std::unique_ptr<CanvasRenderer> whole_;
  int partial_ = 0, drawn_ = 0;
};

// Every kind of node, nested: containers that move, fade and tint their children, masks whose
// stencil moves, a clipped scroll view and panel, buttons that zoom when pressed.
struct Playground {
  std::vector<RefPtr<Node>> nodes;       // everything that may be changed
  std::vector<RefPtr<Node>> containers;  // where nodes may be moved to
  std::vector<RefPtr<Node>> stencils;

  template <class T>
  T* keep(T* n, bool container = false) {
    nodes.emplace_back(n);
    if (container) containers.emplace_back(n);
    return n;
  }

  explicit Playground(Scene* scene) {
    containers.emplace_back(scene);
    scene->addChild(LayerColor::create(Color4B(240, 235, 220, 255)), -10);
    Node* group = keep(Node::create(), true);
    group->setPosition(100, 200);
    group->setColorCascades(true);
    scene->addChild(group);
    LayerColor* half = keep(LayerColor::create(Color4B(40, 120, 200, 128), Size(300, 200)), true);
    half->setPosition(200, 700);
    scene->addChild(half, 2);
    for (int i = 0; i < 6; ++i) {
      Sprite* s = keep(Sprite::create(i % 2 ? "r/a.png" : "r/b.png"));
      s->setPosition(60.f + float(i) * 100.f, 300.f + float(i % 3) * 150.f);
      if (i == 2) s->setRotation(30);
      if (i == 3) s->setScale(1.7f, 0.6f);
      if (i == 4) s->setFlipX(true);
      (i < 3 ? scene : group)->addChild(s, i % 3 - 1);
    }
    Sprite* additive = keep(Sprite::create("r/a.png"));
    additive->setBlendMode(BlendMode::Additive);
    additive->setPosition(220, 720);
    half->addChild(additive);
    Label* label = keep(Label::create("Score 120 分数", 30));
    label->setPosition(360, 1000);
    label->setOutline(Color4B(20, 20, 60, 255), 2);
    label->setColor(Color3B(250, 200, 40));
    scene->addChild(label, 3);
    Label* wrapped = keep(Label::create("A longer text that wraps 折り返し", 22, Size(200, 0), HAlign::Center));
    wrapped->setPosition(80, 60);
    group->addChild(wrapped);
    CharMapLabel* digits = keep(CharMapLabel::create("0123", "r/digits.png", 12, 20, '0'));
    digits->setPosition(600, 1200);
    scene->addChild(digits);
    DrawNode* shapes = keep(DrawNode::create());
    shapes->drawCircle(Vec2(0, 0), 40, Color4B(250, 120, 40, 200));
    shapes->drawPolygon({{50, 0}, {120, 30}, {80, 90}, {60, 40}}, Color4B(30, 160, 90, 255));
    shapes->setPosition(500, 500);
    scene->addChild(shapes, 1);

    // A dark mask with a round hole, over part of the screen.
    DrawNode* hole = DrawNode::create();
    hole->drawCircle(Vec2(0, 0), 60, Color4B(255, 255, 255, 255));
    hole->setPosition(150, 150);
    stencils.emplace_back(hole);
    nodes.emplace_back(hole);
    ClippingNode* mask = keep(ClippingNode::create(hole));
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(0, 0, 0, 150), Size(300, 300)));
    mask->setPosition(380, 100);
    scene->addChild(mask, 5);
    // A plain clip: a picture seen through a square.
    DrawNode* square = DrawNode::create();
    square->drawRect(Vec2(0, 0), Vec2(50, 50), Color4B(255, 255, 255, 255));
    stencils.emplace_back(square);
    nodes.emplace_back(square);
    ClippingNode* window = keep(ClippingNode::create(square), true);
    window->setPosition(600, 800);
    Sprite* seen = keep(Sprite::create("r/b.png"));
    seen->setPosition(25, 25);
    window->addChild(seen);
    scene->addChild(window);

    ScrollView* list = keep(ScrollView::create(Size(200, 240), Size(200, 600)));
    list->setPosition(40, 900);
    for (int i = 0; i < 6; ++i) {
      Sprite* row = keep(Sprite::create("r/a.png"));
      row->setPosition(100, 50.f + float(i) * 100.f);
      list->addContent(row);
    }
    scene->addChild(list, 4);
    Panel* panel = keep(Panel::create(Size(160, 120)), true);
    panel->setBackgroundColor(Color4B(200, 60, 90, 255));
    panel->setClipping(true);
    panel->setPosition(520, 300);
    scene->addChild(panel);
    Button* button = keep(Button::create("r/a.png"));
    button->setTitleText("OK");
    button->setPosition(80, 60);
    panel->addChild(button);
    Text* text = keep(Text::create("Level 3", 26));
    text->setPosition(360, 1120);
    scene->addChild(text);
    Sprite* toast = keep(Sprite::create("r/b.png"));
    toast->setPosition(360, 160);
    Director::instance().overlay()->addChild(toast);
  }
};

// One random change to one node, described for the failure message.
std::string change(Playground& p, std::mt19937& random) {
  auto pick = [&](size_t n) { return size_t(random() % n); };
  auto coin = [&] { return random() % 2 == 0; };
  Node* n = p.nodes[pick(p.nodes.size())].get();
  NodeDescription d;
  n->describe(d);
  std::ostringstream what;
  what << d.kind << " " << static_cast<const void*>(n) << ": ";
  switch (pick(12)) {
    case 0: {
      // Anywhere, also partly or wholly off the canvas.
      Vec2 to(float(int(random() % 1100) - 200), float(int(random() % 1700) - 200));
      n->setPosition(to);
      what << "moved to " << to.x << "," << to.y;
      break;
    }
    case 1: {
      const float scales[] = {0.f, 0.5f, 1.f, 1.3f, 2.5f, -1.f};
      float s = scales[pick(6)];
      n->setScale(s, coin() ? s : 1.f);
      what << "scaled " << s;
      break;
    }
    case 2:
      n->setRotation(float(int(random() % 360)));
      what << "turned " << n->rotation();
      break;
    case 3: {
      const uint8_t ops[] = {0, 60, 128, 255};
      n->setOpacity(ops[pick(4)]);
      what << "opacity " << int(n->opacity());
      break;
    }
    case 4:
      n->setColor(Color3B(uint8_t(random()), uint8_t(random()), uint8_t(random())));
      what << "tinted";
      break;
    case 5:
      n->setVisible(!n->isVisible());
      what << (n->isVisible() ? "shown" : "hidden");
      break;
    case 6:
      n->setZ(int(random() % 7) - 3);
      what << "z " << n->z();
      break;
    case 7: {
      if (n->drawnBy()) {
        n->setPosition(n->position() + Vec2(float(int(random() % 60) - 30), float(int(random() % 60) - 30)));
        what << "stencil moved";
        break;
      }
      Node* to = p.containers[pick(p.containers.size())].get();
      bool loops = false;
      for (Node* a = to; a; a = a->parent()) loops = loops || a == n;
      if (loops) break;
      RefPtr<Node> keep(n);
      if (n->parent()) {
        n->removeFromParent(false);
        what << "removed";
      }
      if (coin()) {
        to->addChild(n, int(random() % 5) - 2);
        what << " added to a " << (to->parent() ? "container" : "scene");
      }
      break;
    }
    case 8:
      n->setAnchor(float(int(random() % 3)) / 2, float(int(random() % 3)) / 2);
      what << "anchor " << n->anchor().x << "," << n->anchor().y;
      break;
    case 9: {
      // A short animation, which the next frames play.
      FiniteAction* a = nullptr;
      switch (pick(5)) {
        case 0: a = MoveBy::create(0.1f, Vec2(float(int(random() % 200) - 100), 40)); break;
        case 1: a = RotateBy::create(0.1f, 45); break;
        case 2: a = FadeTo::create(0.1f, uint8_t(random())); break;
        case 3: a = TintTo::create(0.1f, Color3B(20, 200, 90)); break;
        default: a = ScaleTo::create(0.1f, 1.4f); break;
      }
      n->runAction(a);
      what << "animated";
      break;
    }
    default: {
      // What only this kind of node has.
      if (auto* s = dynamic_cast<Sprite*>(n)) {
        if (coin()) s->setFlipY(!s->flipY());
        else s->setPicture(s->picture() == "r/a.png" ? "r/b.png" : "r/a.png");
        what << "picture or flip";
      } else if (auto* l = dynamic_cast<Label*>(n)) {
        l->setText(coin() ? "Time 03:1" + std::to_string(random() % 10) : "時間");
        what << "text " << l->text();
      } else if (auto* c = dynamic_cast<CharMapLabel*>(n)) {
        c->setText(std::to_string(random() % 100000));
        what << "digits " << c->text();
      } else if (auto* shape = dynamic_cast<DrawNode*>(n)) {
        if (coin()) shape->clear();
        shape->drawCircle(Vec2(float(int(random() % 100)), 20), 25, Color4B(90, 40, 200, 255));
        what << "shapes";
      } else if (auto* clip = dynamic_cast<ClippingNode*>(n)) {
        clip->setInverted(!clip->inverted());
        what << "inverted";
      } else if (auto* list = dynamic_cast<ScrollView*>(n)) {
        list->setInnerPosition(Vec2(0, -float(random() % 400)));
        what << "scrolled";
      } else if (auto* b = dynamic_cast<Button*>(n)) {
        if (coin()) b->titleLabel()->setText(coin() ? "Play" : "Go on");
        else b->setBright(!b->isBright());
        what << "title or bright";
      } else if (auto* t = dynamic_cast<Text*>(n)) {
        t->label()->setOutline(Color4B(0, 0, 0, 255), int(random() % 3));
        what << "outline through label()";
      } else if (auto* layer = dynamic_cast<LayerColor*>(n)) {
        layer->setSize(Size(float(100 + random() % 400), float(50 + random() % 300)));
        what << "resized";
      } else {
        n->setSize(Size(float(random() % 300), float(random() % 300)));
        what << "sized";
      }
      break;
    }
  }
  return what.str();
}

TEST_F(Redraw, RandomChangesDrawnFromDamageMatchTheWholeFrame) {
  for (uint32_t seed : {11u, 12u, 13u}) {
    Director::instance().reset();
    Scene* s = Scene::create();
    Director::instance().runWithScene(s);
    frames(1);
    Playground p(s);
    std::mt19937 random(seed);
    std::vector<std::string> log;
    ASSERT_TRUE(drawBothWays("first frame"));
    for (int step = 0; step < 120; ++step) {
      int count = 1 + int(random() % 3);
      for (int i = 0; i < count; ++i) log.push_back(change(p, random));
      // A finger on the button now and then: it zooms while pressed.
      if (step % 17 == 5) input().touchDown({600, 360});
      if (step % 17 == 9) input().touchUp({600, 360});
      frames(1);
      // Now and then frames pass undrawn, then the canvas is drawn whole or from what piled up.
      if (step % 7 == 3) {
        for (int i = 0; i < 2; ++i) {
          log.push_back(change(p, random));
          frames(1);
        }
      }
      std::ostringstream context;
      context << "seed " << seed << ", step " << step << " after";
      for (size_t i = log.size() > 6 ? log.size() - 6 : 0; i < log.size(); ++i) context << "\n  " << log[i];
      if (!drawBothWays(context.str(), step % 11 == 4)) return;
    }
  }
  // Most frames changed only part of the picture; drawing them whole would prove nothing.
  EXPECT_GT(partial_ * 2, drawn_) << partial_ << " of " << drawn_ << " frames were drawn in parts";
}

TEST_F(Redraw, FadesAndSceneChangesStillDrawTheWholeFrame) {
  Playground p(scene());
  ASSERT_TRUE(drawBothWays("first"));
  Scene* next = Scene::create();
  next->addChild(LayerColor::create(Color4B(20, 90, 40, 255)));
  Sprite* mover = Sprite::create("r/a.png");
  mover->setPosition(100, 100);
  mover->runAction(MoveBy::create(1.f, Vec2(400, 0)));
  next->addChild(mover);
  Director::instance().replaceSceneWithFade(next, 0.4f, Color3B(255, 255, 255));
  for (int i = 0; i < 40; ++i) {
    frames(1);
    ASSERT_TRUE(drawBothWays("fade frame " + std::to_string(i)));
  }
  Director::instance().replaceScene(Scene::create());
  frames(1);
  ASSERT_TRUE(drawBothWays("after a direct replacement"));
}

// A whole draw (a screenshot) after frames that were not drawn: whatever was drawn where before,
// nothing is left out, also inside clipping views whose content moved meanwhile.
TEST_F(Redraw, AWholeDrawAfterUndrawnChangesShowsThemAll) {
  Playground p(scene());
  ASSERT_TRUE(drawBothWays("first"));
  for (auto& n : p.nodes)
    if (auto* list = dynamic_cast<ScrollView*>(n.get())) list->setInnerPosition(Vec2(0, 0));
  frames(3);
  ASSERT_TRUE(drawBothWays("scrolled, drawn whole", true));
  for (auto& n : p.nodes)
    if (auto* list = dynamic_cast<ScrollView*>(n.get())) list->setInnerPosition(Vec2(0, -360));
  frames(3);
  ASSERT_TRUE(drawBothWays("scrolled back, drawn from damage"));
}

// A node whose visit draws its children in a transform of its own: the engine cannot know where
// its children go until it draws them, and must still leave no old pixels behind.
class Shifted : public Node {
 public:
  static Shifted* create() { return makeAutoreleased<Shifted>(); }
  void visit(Renderer& r, const Affine& parentWorld, uint8_t opacity, Color3B color) override {
    Node::visit(r, parentWorld * Affine::translation(200, 50), opacity, color);
  }
};

TEST_F(Redraw, ChildrenDrawnInAContextOfTheirOwnLeaveNothingBehind) {
  Playground p(scene());
  Shifted* shifted = Shifted::create();
  scene()->addChild(shifted, 6);
  Sprite* child = Sprite::create("r/a.png");
  child->setPosition(100, 600);
  shifted->addChild(child);
  ASSERT_TRUE(drawBothWays("first"));
  for (int i = 0; i < 5; ++i) {
    child->setPosition(child->position() + Vec2(37, -21));
    child->setRotation(float(i) * 20);
    frames(1);
    ASSERT_TRUE(drawBothWays("move " + std::to_string(i)));
  }
}

TEST_F(Redraw, ASmallChangeRedrawsASmallPartAndAnIdleFrameNothing) {
  Playground p(scene());
  Label* clock = Label::create("00:00", 24);
  clock->setPosition(650, 40);
  scene()->addChild(clock, 9);
  Director& d = Director::instance();
  d.drawIfNeeded();
  d.takeCanvasChanges();
  frames(2);
  EXPECT_FALSE(d.drawIfNeeded()) << "nothing changed";
  EXPECT_TRUE(d.takeCanvasChanges().empty());

  clock->setText("00:01");
  frames(1);
  EXPECT_TRUE(d.drawIfNeeded());
  int64_t area = 0;
  for (const PixelRect& r : d.takeCanvasChanges()) area += r.area();
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 720 * 1280 / 100) << "a clock tick redraws about the clock, not the screen";

  // Nodes that are not on screen change nothing there.
  Sprite* loose = Sprite::create("r/a.png");
  loose->setPosition(10, 10);
  Node* hiddenGroup = Node::create();
  hiddenGroup->setVisible(false);
  scene()->addChild(hiddenGroup);
  d.drawIfNeeded();
  d.takeCanvasChanges();
  Sprite* inside = Sprite::create("r/b.png");
  hiddenGroup->addChild(inside);
  inside->setPosition(300, 300);
  loose->setRotation(45);
  EXPECT_FALSE(d.needsDraw());
}

}  // namespace
}  // namespace stagetest
