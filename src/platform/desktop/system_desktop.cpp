/*
 * Hands clipboard text, addresses and the screen saver switch to SDL. open passes an address on
 * once allowedUrl accepts it, and reports a refusal or an SDL failure to the log if there is one.
 */
#include "platform/desktop/system_desktop.h"

#include <cctype>

#include <SDL.h>

#include "platform/core/log.h"

void SdlClipboard::setText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

std::string SdlClipboard::text() {
  char* raw = SDL_GetClipboardText();
  std::string out = raw ? raw : "";
  // SDL returns an allocated string that must go back through SDL_free, so it is copied into out
  // first.
  SDL_free(raw);
  return out;
}

bool DesktopBrowser::allowedUrl(const std::string& url) {
  if (url.size() > 4096) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

bool DesktopBrowser::open(const std::string& url) {
  if (!allowedUrl(url)) {
    if (log_) log_->line("browser: refused to open \"" + url + "\": only http, https and mailto addresses");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    if (log_) log_->line("browser: cannot open \"" + url + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

void SdlPower::setSaving(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}
