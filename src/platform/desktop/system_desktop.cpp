#include "platform/desktop/system_desktop.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <SDL.h>

#include "platform/core/log.h"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
extern char** environ;
#endif

void SdlClipboard::setText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

std::string SdlClipboard::text() {
  char* raw = SDL_GetClipboardText();
  std::string out = raw ? raw : "";
  SDL_free(raw);
  return out;
}

namespace {
std::string defaultOpener() {
#if defined(__APPLE__)
  return "open";
#else
  return "xdg-open";
#endif
}
}  // namespace

DesktopBrowser::DesktopBrowser(Log* log) : DesktopBrowser(log, defaultOpener()) {}

DesktopBrowser::DesktopBrowser(Log* log, std::string opener) : log_(log), opener_(std::move(opener)) {}

DesktopBrowser::~DesktopBrowser() {
  reap(false);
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
#ifdef _WIN32
  int n = MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
  if (n <= 0 || MultiByteToWideChar(CP_UTF8, 0, url.c_str(), -1, wide.data(), n) <= 0) {
    if (log_) log_->line("browser: cannot open \"" + url + "\": not UTF-8");
    return false;
  }
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) {
    if (log_) log_->line("browser: cannot open \"" + url + "\"");
    return false;
  }
  return true;
#else
  reap(false);
  std::string program = opener_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    if (log_) log_->line("browser: cannot start " + opener_ + " for \"" + url + "\": " + std::strerror(err));
    return false;
  }
  children_.push_back(static_cast<long>(pid));
  return true;
#endif
}

void DesktopBrowser::waitForOpeners() {
  reap(true);
}

void DesktopBrowser::reap(bool wait) {
#ifndef _WIN32
  std::vector<long> left;
  for (long child : children_) {
    int status = 0;
    pid_t r = 0;
    do {
      r = waitpid(static_cast<pid_t>(child), &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) left.push_back(child);  // still running
  }
  children_.swap(left);
#else
  (void)wait;
#endif
}

void SdlPower::setSaving(bool on) {
  if (on)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}
