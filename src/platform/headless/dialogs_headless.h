#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/recent_list.h"
#include "platform/core/system.h"

// Dialogs answered by a test or a script instead of a person.
class ScriptedDialogs : public Dialogs {
 public:
  struct Pending {
    int id = 0;
    std::string prompt, prefilled;
  };

  int askText(const std::string& prompt, const std::string& prefilled) override;
  // Asks nextScriptedAnswer for the answer (none: cancelled); an answer that is not a number
  // counts as cancelled too. Without a script the dialog is cancelled.
  std::optional<double> askNumber(const std::string& prompt, double prefilled) override;
  void message(const std::string& text) override;
  std::vector<DialogAnswer> takeAnswers() override;
  std::vector<std::string> takeMessages() override;

  // Confirms the oldest waiting text dialog with `text`, or cancels it; false when none waits.
  bool answerOldest(const std::string& text);
  bool cancelOldest();

  std::vector<std::string> pendingPrompts() const;
  const std::deque<Pending>& pending() const { return pending_; }
  // Prompts of the number dialogs asked so far (the most recent kRecentPrompts), in order.
  std::vector<std::string> numberPrompts() const {
    return std::vector<std::string>(numberPrompts_.begin(), numberPrompts_.end());
  }
  // Messages not taken that were dropped to keep within kRecentMessages.
  std::size_t droppedMessages() const override { return messages_.dropped(); }

  static constexpr std::size_t kRecentPrompts = 100;

  // The answer to a waiting number dialog: text to confirm, none to cancel.
  std::function<std::optional<std::string>()> nextScriptedAnswer;

 private:
  int nextId_ = 1;
  std::deque<Pending> pending_;
  std::vector<DialogAnswer> answers_;
  RecentList<std::string> messages_{kRecentMessages};
  std::deque<std::string> numberPrompts_;
};
