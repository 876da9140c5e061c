/*
 * Builds the demo's two screens in code and lets them replace each other with a fade. Each init()
 * fills its scene's node tree once; after that, clicks, page turns, a one-second timer and the
 * back key change it through the callbacks set there. The counters live in DemoScene, and each
 * switch creates a new scene, so coming back shows the first screen with its counts at zero.
 */
#include "desktop/demo_scene.h"

#include "desktop/demo_pictures.h"
#include "stage/actions.h"
#include "stage/application.h"
#include "stage/char_map_label.h"
#include "stage/director.h"
#include "stage/draw_node.h"
#include "stage/input.h"
#include "stage/label.h"
#include "stage/layer.h"
#include "stage/sprite.h"
#include "stage/ui/button.h"
#include "stage/ui/page_view.h"
#include "util/log.h"

namespace desktop {

using namespace stage;

namespace {
constexpr Color3B kFadeColor(30, 30, 30);

// Adds the label to parent and still returns it, so the caller can adjust it or keep the pointer
// for a callback.
Label* label(Node* parent, const std::string& text, float size, Vec2 at, const std::string& name,
             Color3B color = Color3B(255, 255, 255)) {
  Label* l = Label::create(text, size);
  l->setPosition(at);
  l->setName(name);
  l->setColor(color);
  parent->addChild(l);
  return l;
}
// Unlike label(), this does not attach the result: the caller must add the button to the scene
// itself. The centre anchor makes at the middle of the button.
Button* button(const std::string& title, Vec2 at, const std::string& name) {
  Button* b = Button::create("demo/button.png", "demo/button_down.png");
  b->setAnchor(Vec2(0.5f, 0.5f));
  b->setTitleText(title);
  b->setTitleFontSize(34);
  b->setPosition(at);
  b->setName(name);
  return b;
}
}  // namespace

DemoScene* DemoScene::create() { return makeAutoreleased<DemoScene>(); }

bool DemoScene::init() {
  Scene::init();
  setName("demo");
  // Order -10 keeps the backdrop behind the other children, which are added with the default order
  // or with 1.
  addChild(LayerColor::create(Color4B(245, 240, 230, 255)), -10);

  label(this, "Tessera engine demo", 44, Vec2(360, 1220), "title", Color3B(40, 40, 60));
  label(this, "你好，世界！中文标签", 38, Vec2(360, 1150), "chinese", Color3B(180, 40, 40));
  label(this, "こんにちは、日本語のラベル", 38, Vec2(360, 1090), "japanese", Color3B(40, 60, 160));
  Label* clock = label(this, "0 s", 26, Vec2(650, 1270), "clock", Color3B(90, 90, 90));
  // Anchored at its top right corner and moved to x = 700, the clock keeps its right edge in place
  // and grows to the left as the seconds gain digits.
  clock->setAnchor(Vec2(1, 1));
  clock->setPosition(700, 1270);

  LayerColor* band = LayerColor::create(Color4B(40, 120, 200, 128), Size(720, 260));
  band->setPosition(0, 770);
  band->setName("half_layer");
  addChild(band);

  Sprite* tile = Sprite::create("demo/tile.png");
  tile->setPosition(190, 900);
  tile->setRotation(30);
  tile->setScale(1.3f, 1.1f);
  tile->setName("tile");
  addChild(tile, 1);

  DrawNode* circle = DrawNode::create();
  circle->drawCircle(Vec2(0, 0), 95, Color4B(250, 150, 40, 255), 64);
  circle->drawCircle(Vec2(0, 0), 55, Color4B(255, 230, 120, 255), 48);
  circle->setPosition(530, 900);
  circle->setName("circle");
  addChild(circle, 1);

  // The last argument names the character in the strip's first cell, so '2' is found two cells
  // further on, 96 pixels in.
  CharMapLabel* number = CharMapLabel::create("2048", "demo/digits.png", kDigitWidth, kDigitHeight, '0');
  number->setPosition(360, 700);
  number->setName("number");
  addChild(number);

  Button* counter = button("Pressed 0 times", Vec2(360, 590), "count_button");
  addChild(counter);
  // The captured pointers stay good because the button is a child of this scene and holds the
  // callback itself. A count of 1 reads "1 time"; others read "times".
  counter->setOnClick([this, counter](Widget*) {
    ++presses_;
    counter->setTitleText("Pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times"));
  });

  PageView* pages = PageView::create(Size(600, 260));
  pages->setAnchor(Vec2(0.5f, 0.5f));
  pages->setPosition(360, 370);
  pages->setName("pages");
  // The page count 3 is also written in the loop below and in both indicator texts, so these have
  // to change together.
  const Color4B colors[3] = {Color4B(230, 90, 90, 255), Color4B(90, 180, 110, 255), Color4B(90, 120, 220, 255)};
  for (int i = 0; i < 3; ++i) {
    Node* page = Node::create();
    page->setSize(600, 260);
    page->setName("page" + std::to_string(i + 1));
    page->addChild(LayerColor::create(colors[i], Size(600, 260)));
    Label* t = Label::create("Page " + std::to_string(i + 1) + "  ·  第" + std::to_string(i + 1) + "页", 40);
    t->setPosition(300, 130);
    page->addChild(t);
    pages->addPage(page);
  }
  addChild(pages);
  Label* indicator = label(this, "page 1 of 3", 28, Vec2(360, 210), "page_indicator", Color3B(60, 60, 60));
  // The index counts from zero: turning to the second page passes 1 and shows "page 2 of 3".
  pages->setOnPageTurn([indicator](PageView*, int index) {
    indicator->setText("page " + std::to_string(index + 1) + " of 3");
  });

  Button* next = button("Next scene", Vec2(360, 100), "next_button");
  addChild(next);
  next->setOnClick([](Widget*) {
    Director::instance().replaceSceneWithFade(SecondDemoScene::create(), 0.6f, kFadeColor);
  });

  // The count goes up before it is shown, so the first tick replaces "0 s" with "1 s".
  schedule([this, clock](float) { clock->setText(std::to_string(++seconds_) + " s"); }, 1.0f, "clock");

  KeyListener* keys = listenKeys(this);
  // Back leaves the program from this screen, while on the second screen it returns here.
  keys->onReleased = [](Key k) {
    if (k == Key::Back) Application::instance().quit();
  };
  return true;
}

void DemoScene::onEnterBackground() { TLOGI("demo", "in the background"); }
void DemoScene::onEnterForeground() { TLOGI("demo", "back in the foreground"); }

SecondDemoScene* SecondDemoScene::create() { return makeAutoreleased<SecondDemoScene>(); }

bool SecondDemoScene::init() {
  Scene::init();
  setName("second");
  addChild(LayerColor::create(Color4B(40, 50, 70, 255)), -10);
  label(this, "Second scene", 56, Vec2(360, 800), "second_title");
  label(this, "第二个场景 · 二番目のシーン", 34, Vec2(360, 720), "second_subtitle", Color3B(200, 210, 255));
  // Shared by the button and the back key so both leave in the same way. It captures nothing, so
  // the copies held by the two callbacks depend on no object's lifetime.
  auto goBack = [] { Director::instance().replaceSceneWithFade(DemoScene::create(), 0.6f, kFadeColor); };
  Button* back = button("Back", Vec2(360, 400), "back_button");
  back->setOnClick([goBack](Widget*) { goBack(); });
  addChild(back);
  KeyListener* keys = listenKeys(this);
  keys->onReleased = [goBack](Key k) {
    if (k == Key::Back) goBack();
  };
  return true;
}

}  // namespace desktop
