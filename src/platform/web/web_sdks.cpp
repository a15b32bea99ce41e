#include "platform/web/web_sdks.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, zq_has_portal, (), { return Module.portal.real ? 1 : 0; });
EM_JS(void, zq_call, (const char* name), { Module.portal[UTF8ToString(name)](); });
// The page answers a break through web_portal_answer(id, granted).
EM_JS(void, zq_break, (const char* name, int id), {
  Module.portal[UTF8ToString(name)]((granted) => Module._web_portal_answer(id, granted ? 1 : 0));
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
  answered_.emplace_back(id, granted);
}

void WebPortalSdk::runAnswered() {
  while (!answered_.empty()) {
    auto [id, granted] = answered_.front();
    answered_.pop_front();
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;  // answered twice, or never asked: nothing to run
    auto done = std::move(it->second);
    waiting_.erase(it);
    if (done) done(granted);
  }
}
