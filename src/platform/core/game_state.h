#pragma once
#include <memory>
#include <utility>
#include <vector>

// The game's state that outlives screens and lives exactly as long as its runtime: the level,
// and one part for each room of the game that keeps something (the palette in force, the
// language, the view scaler's handle, the particle handles, the hooks the screens fill in).
// The runtime cannot know the game's types, so a part is any default-constructible type of
// the game's, made the first time it is asked for and ended with the runtime: no part is ever
// missing, and nothing a part holds (a hook that captured a test's locals) outlives the runtime.
class GameState {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
  // Parts end in the reverse order of their making.
  ~GameState() {
    while (!parts_.empty()) parts_.pop_back();
  }

  int level = 0;  // the current level number, 1-based

  template <class Part>
  Part& part() {
    const void* tag = &kTag<Part>;
    for (const Slot& s : parts_)
      if (s.tag == tag) return static_cast<Held<Part>*>(s.held.get())->value;
    auto held = std::make_unique<Held<Part>>();
    Part& made = held->value;
    parts_.push_back(Slot{tag, std::move(held)});
    return made;
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class Part>
  struct Held final : Holder {
    Part value{};
  };
  // One address per type: which part a slot holds.
  template <class Part>
  static constexpr char kTag = 0;
  struct Slot {
    const void* tag;
    std::unique_ptr<Holder> held;
  };
  std::vector<Slot> parts_;
};
