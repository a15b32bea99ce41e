#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "platform/core/system.h"

class Graphics;
class Log;

// Dialogs and message boxes drawn by the game over its own frame. The window host asks
// active(); while it is true, input goes to handleEvent() instead of the game, and the
// runtime's overlay hook calls draw() at the end of every frame.
//
// Typing uses SDL text input (on while a text or number dialog shows), Backspace deletes a
// character, Ctrl+V pastes, Enter confirms, Escape cancels. A message box goes on Enter,
// Escape or a click. Several may wait; the oldest shows first.
class OverlayDialogs : public Dialogs {
 public:
  explicit OverlayDialogs(Clipboard* clipboard, Log* log = nullptr);
  ~OverlayDialogs() override;
  OverlayDialogs(const OverlayDialogs&) = delete;
  OverlayDialogs& operator=(const OverlayDialogs&) = delete;

  int askText(const std::string& prompt, const std::string& prefilled) override;
  // Runs the pump until this dialog is answered. A text that is not a number keeps the dialog
  // open with a note under the field; Escape, or the window closing, cancels.
  std::optional<double> askNumber(const std::string& prompt, double prefilled) override;
  void message(const std::string& text) override;
  std::vector<DialogAnswer> takeAnswers() override;

  // Processes pending events and presents one frame with the overlay; false when the window
  // was closed. Without a pump a number dialog is cancelled at once.
  void setPump(std::function<bool()> pumpFrame) { pump_ = std::move(pumpFrame); }

  bool active() const { return !queue_.empty(); }
  void handleEvent(const SDL_Event& event);
  void draw(Graphics& g);

  // What shows now: the prompt (or message text) and the field's text; empty when nothing.
  std::string shownPrompt() const;
  std::string fieldText() const;
  bool showsMessage() const;
  bool showsNotANumber() const { return notANumber_; }
  std::size_t waiting() const { return queue_.size(); }

  static constexpr std::size_t kMaxFieldBytes = 64 * 1024;

 private:
  enum class Kind { Text, Number, Message };
  struct Item {
    Kind kind;
    int id;
    std::string prompt;
    std::string field;
  };
  void insertText(const std::string& text);
  void finishFront(bool confirmed);
  void afterQueueChange();

  Clipboard* clipboard_;
  Log* log_;
  std::function<bool()> pump_;
  std::deque<Item> queue_;
  std::vector<DialogAnswer> answers_;
  std::map<int, std::optional<double>> numberResults_;
  int nextId_ = 1;
  bool textInputOn_ = false;
  bool notANumber_ = false;
  bool pressed_ = false;  // a press began on the message box, so its release dismisses it
  long drawCount_ = 0;
};
