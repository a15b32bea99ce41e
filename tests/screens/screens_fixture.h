#pragma once
// The whole game on the headless driver, started on any screen with the records a test needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/custom_figure.h"
#include "board/game_node.h"
#include "board/pointer.h"
#include "figures/custom_figure.h"
#include "figures/figure_table.h"
#include "platform/core/storage.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "records/record_files.h"
#include "text/translator.h"

namespace screens_test {

struct GameSetup {
  std::string room = "Room_Menu";
  std::string os = "linux";
  std::string config;
  int level = 1;
  int progress = 0;           // completed levels on record; 0 writes no record
  bool languageAsked = true;  // the first-start chooser has been shown before
  std::string language;       // a stored language; "" leaves English
  bool draw = false;
  std::string dataDir;                 // "" keeps the records in memory
  nlohmann::json gameOptions;          // a stored game options record; null writes none
  int windowW = 1080, windowH = 1920;  // the host's size in pixels
  std::string figure;                  // a custom figure's text to play before the first screen starts
};

class Game {
 public:
  explicit Game(GameSetup s = {}) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.os = s.os;
    o.config = s.config;
    o.draw = s.draw;
    o.dataDir = s.dataDir;
    o.windowW = s.windowW;
    o.windowH = s.windowH;
    driver_ = std::make_unique<HeadlessDriver>(o, registerScreens, "");
    Storage& st = driver_->storage();
    if (s.languageAsked) st.saveMap(kLanguageAskedFile, nlohmann::json::object());
    if (s.progress > 0) st.saveMap(kProgressFile, {{kProgressKey, s.progress}});
    if (!s.gameOptions.is_null()) st.saveMap(kGameOptionsFile, s.gameOptions);
    Translator_init();
    if (!s.language.empty()) Translator_setidiom(s.language);
    r().game().level = s.level;
    if (!s.figure.empty()) {
      auto read = figures::readCustomFigure(s.figure);
      EXPECT_TRUE(read.record) << read.fault;
      if (read.record) playCustomFigure(*read.record, "Room_Menu");
    }
    r().startRoom(s.room);
  }

  HeadlessDriver& d() { return *driver_; }
  Runtime& r() { return driver_->runtime(); }
  void frames(int n = 1) { driver_->frames(n); }

  template <class T>
  T* get() {
    return r().first<T>();
  }
  template <class T>
  int count() {
    return r().count<T>();
  }

  // A press and a release on a point, one frame each.
  void click(double x, double y) {
    driver_->press(x, y);
    frames();
    driver_->release(x, y);
    frames();
  }
  // A click on the first entity of a kind, at its position.
  template <class T>
  void clickOn() {
    T* e = get<T>();
    ASSERT_NE(e, nullptr) << "nothing to press";
    click(e->x, e->y);
  }

  // Sounds played since the last call.
  std::vector<int> sounds() {
    std::vector<int> out;
    for (const HeadlessAudio::Call& c : driver_->audio().callsSince(soundsSeen_)) out.push_back(c.sound);
    return out;
  }

  // The texts drawn in the last frame.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    const nlohmann::ordered_json dump = driver_->dump();
    for (const auto& t : dump["texts"]) out.push_back(t["text"]);
    return out;
  }
  bool drew(const std::string& text) {
    for (const std::string& t : texts())
      if (t == text) return true;
    return false;
  }

  Game_Node* node(int ind) {
    return r().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
  }

  // Draws the stored solution of the level (or of the custom figure) with one drag: a hold on
  // the first node until the path starts, then the input position from node to node, one frame
  // each.
  void solveByDrag() {
    const std::vector<int> fix = playedSolution();
    ASSERT_FALSE(fix.empty());
    Game_Node* start = node(fix[0]);
    ASSERT_NE(start, nullptr);
    driver_->press(start->x, start->y);
    for (int i = 0; i < 40 && !r().first<Game_Pointer>(); ++i) frames();
    ASSERT_NE(r().first<Game_Pointer>(), nullptr);
    for (std::size_t i = 1; i < fix.size(); ++i) {
      Game_Node* n = node(fix[i]);
      ASSERT_NE(n, nullptr);
      driver_->mouse(n->x, n->y);
      frames();
    }
    driver_->release(node(fix.back())->x, node(fix.back())->y);
    frames();
  }

 private:
  std::unique_ptr<HeadlessDriver> driver_;
  std::size_t soundsSeen_ = 0;
};

}  // namespace screens_test
