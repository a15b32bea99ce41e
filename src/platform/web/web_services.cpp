/*
 * Implements the game's platform services by calling small JavaScript functions that work on the
 * page's Module object. Text goes in as zero-terminated UTF-8 and comes back in memory allocated
 * on the JavaScript side, which takeMalloced() copies and frees. Stored records may contain zero
 * bytes, so they travel with an explicit length instead: it is asked for first, then the bytes are
 * copied into a buffer of that size. A text dialog returns an id at once and its answer is
 * collected later, while the number dialog returns its answer directly.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

// clang-format off
EM_JS(int, za_play, (int sound, int priority, int loop, double gain), { return Module.za.play(sound, priority, loop, gain); });
EM_JS(void, za_stop_all, (), { Module.za.stopAll(); });

// Bytes travel as "binary strings", one character per byte, so nothing is lost to encodings.
EM_JS(int, zs_has, (const char* key), { return Module.zs.get(UTF8ToString(key)) !== null ? 1 : 0; });
EM_JS(int, zs_remove, (const char* key), { return Module.zs.remove(UTF8ToString(key)) ? 1 : 0; });
// The length of a stored value in bytes; -1 when absent, -2 when it holds a character that no
// byte stands for (above U+00FF, a lone surrogate included): this game never writes one, so
// such a value is damage (another script on the page, an edit by hand).
EM_JS(int, zs_length, (const char* key), {
  const v = Module.zs.get(UTF8ToString(key));
  if (v === null) return -1;
  for (let i = 0; i < v.length; ++i) if (v.charCodeAt(i) > 255) return -2;
  return v.length;
});
// Moves a value as it stands, whatever its characters, to the key `aside`; 1 when done.
EM_JS(int, zs_move, (const char* key, const char* aside), {
  const from = UTF8ToString(key);
  const v = Module.zs.get(from);
  if (v === null || !Module.zs.set(UTF8ToString(aside), v)) return 0;
  Module.zs.remove(from);
  return 1;
});
// Fills the caller's buffer without a terminator. `size` must be the length zs_length gave; if the
// value has gone or changed length since, the result is -1 and the buffer stays untouched.
EM_JS(int, zs_read, (const char* key, char* out, int size), {
  const v = Module.zs.get(UTF8ToString(key));
  if (v === null || v.length !== size) return -1;
  for (let i = 0; i < size; ++i) HEAPU8[out + i] = v.charCodeAt(i);
  return size;
});
EM_JS(int, zs_write, (const char* key, const char* bytes, int size), {
  let v = "";
  for (let i = 0; i < size; i += 8192)
    v += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(size, i + 8192)));
  return Module.zs.set(UTF8ToString(key), v) ? 1 : 0;
});

EM_JS(void, zp_log, (const char* text), { Module.zp.log(UTF8ToString(text)); });
EM_JS(void, zp_clipboard_set, (const char* text), { Module.zp.setClipboard(UTF8ToString(text)); });
// The extra byte is for the terminating zero. The caller owns the returned memory and must free
// it.
EM_JS(char*, zp_clipboard_get, (), {
  const text = Module.zp.clipboard();
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, zp_ask_text, (int id, const char* prompt, const char* prefilled), {
  Module.zp.askText(id, UTF8ToString(prompt), UTF8ToString(prefilled));
});
// A null pointer means the prompt gave no answer; an empty answer is still an allocated string, so
// the two stay distinct.
EM_JS(char*, zp_ask_number, (const char* prompt, const char* prefilled), {
  const answer = Module.zp.askNumber(UTF8ToString(prompt), UTF8ToString(prefilled));
  if (answer === null) return 0;
  const size = lengthBytesUTF8(answer) + 1;
  const out = _malloc(size);
  stringToUTF8(answer, out, size);
  return out;
});
EM_JS(void, zp_message, (const char* text), { Module.zp.message(UTF8ToString(text)); });
EM_JS(int, zp_open, (const char* url), { return Module.zp.open(UTF8ToString(url)) ? 1 : 0; });
// Cuts the address at the first '#', so the fragment is dropped and the query string stays.
EM_JS(char*, zp_page_address, (), {
  const address = location.href.split('#')[0];
  const size = lengthBytesUTF8(address) + 1;
  const out = _malloc(size);
  stringToUTF8(address, out, size);
  return out;
});
EM_JS(void, zp_power_saving, (int on), { Module.zp.powerSaving(on); });
EM_JS(void, zp_fullscreen, (int on), { Module.zp.setFullscreen(on); });
EM_JS(int, zp_is_fullscreen, (), { return Module.zp.fullscreen() ? 1 : 0; });
EM_JS(double, zp_now_ms, (), { return performance.now(); });
// clang-format on

namespace {
// What zs_length says of a value with a character above U+00FF.
constexpr int kUnreadableValue = -2;

// Takes ownership of `p`: copies it up to the terminating zero, then frees it. Null gives an empty
// string, and freeing null does nothing.
std::string takeMalloced(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}
}  // namespace

// --- audio ------------------------------------------------------------------------------------

std::optional<SoundHandle> WebAudio::play(int sound, int priority, bool loop) {
  return playWithGain(sound, priority, loop, 1);
}

std::optional<SoundHandle> WebAudio::playWithGain(int sound, int priority, bool loop, double gain) {
  played_.push(sound);
  // The gain is held to 0 to 1, so a request for 1.5 plays at 1.
  const int handle = za_play(sound, priority, loop ? 1 : 0, std::clamp(gain, 0.0, 1.0));
  // Only positive handles count as a playing sound; zero or less from the page becomes an empty
  // result.
  if (handle <= 0) return std::nullopt;
  return handle;
}

void WebAudio::stopAll() {
  za_stop_all();
}

// --- storage ----------------------------------------------------------------------------------

bool LocalStorage::hasRecord(const std::string& name) {
  return zs_has(keyOf(name).c_str()) != 0;
}

Storage::Record LocalStorage::readRecord(const std::string& name) {
  const std::string key = keyOf(name);
  const int length = zs_length(key.c_str());
  // Must come before the test for negative lengths, which would otherwise take -2 for an absent
  // record.
  if (length == kUnreadableValue) return {Record::State::Unreadable, {}};
  if (length < 0) return {};
  // Checked before the buffer is allocated; the cast is sound because negative lengths have
  // already returned.
  if (static_cast<std::uintmax_t>(length) > kMaxStoredFileBytes) return {Record::State::TooLarge, {}};
  Record record{Record::State::Present, std::string(static_cast<std::size_t>(length), '\0')};
  // The value can change between the two calls, for instance from another tab, so the count is
  // checked again. An empty value passes with 0 == 0 and is reported as present.
  if (zs_read(key.c_str(), record.bytes.data(), length) != length) {
    logLine("cannot read " + name);
    return {};
  }
  return record;
}

Storage::Written LocalStorage::writeRecord(const std::string& name, const std::string& bytes) {
  const std::string key = keyOf(name);
  // A damaged value is not overwritten. moveRecord() can put it aside, since it copies the value
  // whatever its characters, and the key is then free for writing.
  if (zs_length(key.c_str()) == kUnreadableValue) return Written::InTheWay;
  if (!zs_write(key.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
    // Reported by whoever holds the storage (KeepingStorage), once per name, not per save.
    setFault("the page's storage refused it");
    return Written::Failed;
  }
  return Written::Done;
}

bool LocalStorage::removeRecord(const std::string& name) {
  return zs_remove(keyOf(name).c_str()) != 0;
}

// An empty result means success and a string is the reason for failure. A missing source record
// also counts as a failure.
std::optional<std::string> LocalStorage::moveRecord(const std::string& name, const std::string& aside) {
  if (!zs_move(keyOf(name).c_str(), keyOf(aside).c_str()))
    return std::string("the page's storage refused it");
  return std::nullopt;
}

// --- log, clipboard, dialogs, browser, power, clock, window -----------------------------------

void ConsoleLog::line(std::string_view text) {
  remember(text);
  // A string_view need not end in a zero, so it is copied into a string before its pointer is
  // passed on.
  zp_log(std::string(text).c_str());
}

void WebClipboard::setText(const std::string& text) {
  zp_clipboard_set(text.c_str());
}

std::string WebClipboard::text() {
  return takeMalloced(zp_clipboard_get());
}

int WebDialogs::askText(const std::string& prompt, const std::string& prefilled) {
  const int id = nextId_++;
  zp_ask_text(id, prompt.c_str(), prefilled.c_str());
  return id;
}

std::optional<double> WebDialogs::askNumber(const std::string& prompt, double prefilled) {
  char* answer = zp_ask_number(prompt.c_str(), formatNumber(prefilled).c_str());
  // Tested before takeMalloced(), which would turn null into an empty string and lose the
  // difference between no answer and an empty one.
  if (!answer) return std::nullopt;
  return parseNumber(takeMalloced(answer));
}

void WebDialogs::message(const std::string& text) {
  messages_.push(text);
  zp_message(text.c_str());
}

std::vector<DialogAnswer> WebDialogs::takeAnswers() {
  std::vector<DialogAnswer> out;
  // The swap leaves the member list empty, so each answer is handed out once and later ones wait
  // for the next call.
  out.swap(answers_);
  return out;
}

bool WebBrowser::allowed(const std::string& url) {
  auto starts = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  if (!(starts("https://") || starts("http://"))) return false;
  // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and be
  // refused as control characters.
  for (unsigned char ch : url)
    if (ch <= ' ' || ch == 0x7F) return false;
  return true;
}

bool WebBrowser::open(const std::string& url) {
  if (!allowed(url)) {
    if (log_) log_->line("browser: refused to open \"" + url + "\": only http and https addresses open");
    return false;
  }
  return zp_open(url.c_str()) != 0;
}

std::string WebBrowser::pageAddress() {
  return takeMalloced(zp_page_address());
}

void WebPower::setSaving(bool on) {
  zp_power_saving(on ? 1 : 0);
}

// Counts from the page's own time origin and does not follow changes of the system clock, so it
// suits measuring intervals: 2500 ms gives 2.5.
double WebClock::seconds() {
  return zp_now_ms() / 1000.0;
}

// Wall-clock time cut to whole seconds; unlike seconds(), it can jump when the system clock is
// set.
std::int64_t WebClock::unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void WebHostWindow::setFullscreen(bool on) {
  zp_fullscreen(on ? 1 : 0);
}

bool WebHostWindow::fullscreen() const {
  return zp_is_fullscreen() != 0;
}
