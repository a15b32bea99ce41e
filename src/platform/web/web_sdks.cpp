/*
 * Sends portal breaks and shares to the page's JavaScript, or to the simulated portal when the
 * page has none, and brings the answers back to the frame loop. A break's completion waits in a
 * map under a fresh id; the page answers with that id, answer() queues it and runAnswered() runs
 * the completion. Share answers are queued in the same way, but pump() posts them as events.
 */
#include "platform/web/web_sdks.h"

#include <emscripten.h>

#include "platform/core/async_event.h"
#include "platform/core/entity.h"

// clang-format off
EM_JS(int, zq_has_portal, (), { return Module.portal.real ? 1 : 0; });
EM_JS(void, zq_call, (const char* name), { Module.portal[UTF8ToString(name)](); });
// The page answers a break through web_portal_answer(id, granted).
EM_JS(void, zq_break, (const char* name, int id), {
  Module.portal[UTF8ToString(name)]((granted) => Module._web_portal_answer(id, granted ? 1 : 0));
});
// The page answers a share through web_share_answer(how).
EM_JS(void, zq_share, (const char* title, const char* mimeType, const char* content), {
  Module.zp.share(UTF8ToString(title), UTF8ToString(mimeType), UTF8ToString(content));
});
// clang-format on

bool WebPortalSdk::pageHasPortal() {
  return zq_has_portal() != 0;
}

void WebPortalSdk::init() {
  if (pageHasPortal()) return zq_call("init");
  simulated_.init();
}

void WebPortalSdk::gameplayStart() {
  if (pageHasPortal()) return zq_call("gameplayStart");
  simulated_.gameplayStart();
}

void WebPortalSdk::gameplayStop() {
  if (pageHasPortal()) return zq_call("gameplayStop");
  simulated_.gameplayStop();
}

void WebPortalSdk::commercialBreak(const std::string& tag, std::function<void()> done) {
  if (!pageHasPortal()) return simulated_.commercialBreak(tag, std::move(done));
  const int id = nextId_++;
  // Both kinds of break share one map, so a completion without a result is wrapped to take the
  // flag and ignore it.
  waiting_[id] = [done = std::move(done)](bool) {
    if (done) done();
  };
  zq_break("commercialBreak", id);
}

void WebPortalSdk::rewardedBreak(const std::string& tag, std::function<void(bool)> done) {
  if (!pageHasPortal()) return simulated_.rewardedBreak(tag, std::move(done));
  const int id = nextId_++;
  waiting_[id] = std::move(done);
  zq_break("rewardedBreak", id);
}

void WebPortalSdk::answer(int id, bool granted) {
  // Only queued here, so the game's completion runs from runAnswered() and not inside the page's
  // callback.
  answered_.emplace_back(id, granted);
}

void WebPortalSdk::runAnswered() {
  while (!answered_.empty()) {
    auto [id, granted] = answered_.front();
    answered_.pop_front();
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;  // answered twice, or never asked: nothing to run
    // Moved out and erased before it runs: a completion may start another break, which adds to
    // this map, and a repeated answer for the id then finds no entry.
    auto done = std::move(it->second);
    waiting_.erase(it);
    if (done) done(granted);
  }
}

void WebShareSdk::share(const std::string& title, const std::string& mimeType, const std::string& content) {
  recorder_.share(title, mimeType, content);
  zq_share(title.c_str(), mimeType.c_str(), content.c_str());
}

void WebShareSdk::answer(const std::string& how) {
  if (how == "shared" || how == "copied" || how == "cancelled" || how == "failed") answered_.push_back(how);
}

void WebShareSdk::pump(const std::function<void(AsyncEvent)>& post) {
  while (!answered_.empty()) {
    AsyncEvent e;
    e.name = kShareEvents;
    e.data = {{"type", "share_result"}, {"how", answered_.front()}};
    answered_.pop_front();
    post(std::move(e));
  }
}
