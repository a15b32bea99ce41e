/*
 * Queues text dialogs until a test or script settles the oldest, and answers number dialogs at
 * once by calling nextScriptedAnswer. A settled text dialog moves from pending_ to answers_ under
 * the id askText returned, and waits there for takeAnswers.
 */
#include "platform/headless/dialogs_headless.h"

int ScriptedDialogs::askText(const std::string& prompt, const std::string& prefilled) {
  int id = nextId_++;
  pending_.push_back({id, prompt, prefilled});
  return id;
}

std::optional<double> ScriptedDialogs::askNumber(const std::string& prompt, double prefilled) {
  (void)prefilled;
  numberPrompts_.push_back(prompt);
  // One prompt is added per call, so dropping one keeps the limit: the 101st pushes out the first.
  if (numberPrompts_.size() > kRecentPrompts) numberPrompts_.pop_front();
  if (!nextScriptedAnswer) return std::nullopt;
  std::optional<std::string> answer = nextScriptedAnswer();
  if (!answer) return std::nullopt;
  return parseNumber(*answer);
}

void ScriptedDialogs::message(const std::string& text) {
  messages_.push(text);
}

std::vector<DialogAnswer> ScriptedDialogs::takeAnswers() {
  std::vector<DialogAnswer> out;
  // The swap leaves answers_ empty, so an answer is handed out once.
  out.swap(answers_);
  return out;
}

std::vector<std::string> ScriptedDialogs::takeMessages() {
  return messages_.take();
}

bool ScriptedDialogs::answerOldest(const std::string& text) {
  if (pending_.empty()) return false;
  answers_.push_back({pending_.front().id, true, text});
  pending_.pop_front();
  return true;
}

bool ScriptedDialogs::cancelOldest() {
  if (pending_.empty()) return false;
  answers_.push_back({pending_.front().id, false, ""});
  pending_.pop_front();
  return true;
}

std::vector<std::string> ScriptedDialogs::pendingPrompts() const {
  std::vector<std::string> out;
  for (const auto& p : pending_) out.push_back(p.prompt);
  return out;
}
