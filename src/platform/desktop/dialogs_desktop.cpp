/*
 * Queues text prompts, number prompts and messages, draws the oldest one over the game's frame and
 * turns SDL events into its answer. The ask methods and message append an item, handleEvent edits
 * or finishes the front one, and finishFront stores the outcome and moves on. Text answers collect
 * until takeAnswers is called, while askNumber blocks, running the pump until its own result
 * appears. A change to which item is in front has to be followed by afterQueueChange, which keeps
 * SDL's text input in step with the kind of dialog showing.
 */
#include "platform/desktop/dialogs_desktop.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/graphics.h"
#include "platform/core/log.h"

namespace {

constexpr double kRefWidth = 1080, kRefHeight = 1200;  // the overlay's units fit this box
constexpr double kPad = 40;
constexpr Color kPanel{250, 250, 250}, kInk{30, 30, 30}, kFieldFill{235, 235, 235}, kHint{120, 120, 120},
    kWarn{190, 40, 40}, kButton{60, 60, 60};

// UTF-8 bytes after a character's first have the form 10xxxxxx, so the top two bits tell them from
// a character's start.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Removes one whole UTF-8 character: for the bytes C3 A9 the loop drops A9, then the last line
// drops the lead byte C3. An empty string stays empty.
void popCharacter(std::string& s) {
  while (!s.empty() && isContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

// Typed or pasted text without line breaks and other control characters: a dialog's field is
// one line.
std::string cleaned(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // Line breaks and tabs become spaces so that words stay apart; "\r\n" gives two. Bytes from
    // 0x80 up pass below, which keeps multi-byte characters whole.
    if (c == '\n' || c == '\r' || c == '\t')
      out += ' ';
    else if (c >= 0x20 && c != 0x7f)
      out += ch;
  }
  return out;
}

// The fallback keeps the layout from collapsing to zero height when the font measures as nothing.
double lineHeight(Graphics& g, Font font) {
  double h = g.measureText("Ag", font).h;
  return h > 0 ? h : (font == Font::Font_50 ? 60 : 36);
}

// Breaks greedily at spaces and always at '\n'. A single word wider than maxW is not split and
// sticks out, and an empty text still gives one empty line, so the caller's height is at least one
// line.
std::vector<std::string> wrap(Graphics& g, const std::string& text, Font font, double maxW) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    std::size_t pos = 0;
    // The bound includes size() so that an empty paragraph, or one ending in a space, still gets
    // its last, empty word; the loop then leaves through the break.
    while (pos <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', pos);
      std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && g.measureText(candidate, font).w > maxW) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (space == std::string::npos) break;
      pos = space + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The end of `text` that fits in `maxW`: the field scrolls so the caret stays in view.
std::string fittingTail(Graphics& g, const std::string& text, Font font, double maxW) {
  // Byte offsets where characters begin, so the cut never falls inside one.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!isContinuation(static_cast<unsigned char>(text[i]))) starts.push_back(i);
  if (starts.empty() || g.measureText(text, font).w <= maxW) return text;
  // Binary search, relying on the tail getting narrower as it gets shorter. The tail from lo is
  // too wide; the one from hi fits, or is empty when hi is starts.size(). With four characters of
  // which the last two fit: mid 2 fits, hi = 2; mid 1 does not, lo = 1; the tail starts at
  // character 2.
  std::size_t lo = 0, hi = starts.size();  // the answer lies in (lo, hi]
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (g.measureText(std::string_view(text).substr(starts[mid]), font).w <= maxW)
      hi = mid;
    else
      lo = mid;
  }
  return hi < starts.size() ? text.substr(starts[hi]) : std::string();
}

void drawLines(Graphics& g, const std::vector<std::string>& lines, double x, double y, double step,
               Font font) {
  for (const auto& l : lines) {
    g.text(x, y, l, font, HAlign::Left, VAlign::Top);
    y += step;
  }
}

}  // namespace

OverlayDialogs::OverlayDialogs(Clipboard* clipboard, Log* log) : clipboard_(clipboard), log_(log) {}

OverlayDialogs::~OverlayDialogs() {
  if (textInputOn_) SDL_StopTextInput();
}

int OverlayDialogs::askText(const std::string& prompt, const std::string& prefilled) {
  int id = nextId_++;
  queue_.push_back({Kind::Text, id, prompt, cleaned(prefilled)});
  afterQueueChange();
  return id;
}

// Blocks the caller while the pump keeps events and frames going. Dialogs queued earlier are shown
// first, so they must be answered before this one can be.
std::optional<double> OverlayDialogs::askNumber(const std::string& prompt, double prefilled) {
  int id = nextId_++;
  queue_.push_back({Kind::Number, id, prompt, formatNumber(prefilled)});
  afterQueueChange();
  while (true) {
    // An entry means the dialog is finished; the optional inside it is empty when it was
    // cancelled.
    if (auto it = numberResults_.find(id); it != numberResults_.end()) {
      std::optional<double> result = it->second;
      numberResults_.erase(it);
      return result;
    }
    if (!pump_ || !pump_()) {
      if (!pump_ && log_) log_->line("dialogs: no window to ask \"" + prompt + "\" in; cancelled");
      bool wasFront = !queue_.empty() && queue_.front().id == id;
      // Removed by id, not from the front, since older dialogs may still be ahead of it.
      queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Item& i) { return i.id == id; }),
                   queue_.end());
      // The note belongs to the dialog in front, so it is cleared only if that was this one.
      if (wasFront) notANumber_ = false;
      afterQueueChange();
      return std::nullopt;
    }
  }
}

void OverlayDialogs::message(const std::string& text) {
  queue_.push_back({Kind::Message, nextId_++, text, ""});
  afterQueueChange();
}

// The swap leaves answers_ empty, so each answer is handed out once.
std::vector<DialogAnswer> OverlayDialogs::takeAnswers() {
  std::vector<DialogAnswer> out;
  out.swap(answers_);
  return out;
}

std::string OverlayDialogs::shownPrompt() const {
  return queue_.empty() ? "" : queue_.front().prompt;
}
std::string OverlayDialogs::fieldText() const {
  return queue_.empty() ? "" : queue_.front().field;
}
bool OverlayDialogs::showsMessage() const {
  return !queue_.empty() && queue_.front().kind == Kind::Message;
}

// Calls SDL only when the need for text input changes; textInputOn_ remembers what was last asked
// for, and the destructor relies on it.
void OverlayDialogs::afterQueueChange() {
  bool wantText = !queue_.empty() && queue_.front().kind != Kind::Message;
  if (wantText && !textInputOn_) SDL_StartTextInput();
  if (!wantText && textInputOn_) SDL_StopTextInput();
  textInputOn_ = wantText;
}

// Needs a non-empty queue. Typed and pasted text both come through here, so both are cleaned and
// held to the size limit.
void OverlayDialogs::insertText(const std::string& text) {
  Item& item = queue_.front();
  std::string add = cleaned(text);
  if (item.field.size() + add.size() > kMaxFieldBytes) {
    // A prefilled text is not limited and may already exceed the maximum; without the min the
    // unsigned subtraction would wrap round to a huge room.
    std::size_t room = kMaxFieldBytes - std::min(kMaxFieldBytes, item.field.size());
    // With 7 bytes of room and four 3-byte characters, byte 7 is a continuation and byte 6 starts
    // a character, so 6 bytes are kept: two whole characters.
    std::size_t cut = room;  // back to a character boundary
    while (cut > 0 && isContinuation(static_cast<unsigned char>(add[cut]))) --cut;
    add.resize(cut);
    if (log_) log_->line("dialogs: the text is too long; cut");
  }
  item.field += add;
  notANumber_ = false;
}

void OverlayDialogs::finishFront(bool confirmed) {
  // A copy, because pop_front destroys the original.
  Item item = queue_.front();
  if (item.kind == Kind::Number) {
    if (confirmed) {
      std::optional<double> value = parseNumber(item.field);
      if (!value) {
        notANumber_ = true;  // ask again: the dialog stays until a number or Escape
        return;
      }
      // Picked up by askNumber's loop; text answers wait in answers_ instead, and a message leaves
      // no answer.
      numberResults_[item.id] = value;
    } else {
      numberResults_[item.id] = std::nullopt;
    }
  } else if (item.kind == Kind::Text) {
    answers_.push_back({item.id, confirmed, confirmed ? item.field : std::string()});
  }
  queue_.pop_front();
  notANumber_ = false;
  // Otherwise a press made on this box could let a later release dismiss the next message.
  pressed_ = false;
  afterQueueChange();
}

void OverlayDialogs::handleEvent(const SDL_Event& e) {
  if (queue_.empty()) return;
  // finishFront may pop this item and leave the reference dangling, so nothing may use it after
  // that call.
  Item& item = queue_.front();
  bool isKeyDown = e.type == SDL_KEYDOWN;
  SDL_Keycode key = isKeyDown ? e.key.keysym.sym : SDLK_UNKNOWN;
  // A held key repeats; only Backspace may, or one long press of Enter would answer the next
  // dialog in the queue too.
  bool fresh = isKeyDown && !e.key.repeat;
  bool enter = fresh && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
  bool escape = fresh && key == SDLK_ESCAPE;

  // A click counts only as a press followed by a release, so letting go of a button pressed before
  // the box appeared does not dismiss it.
  if (item.kind == Kind::Message) {
    if (enter || escape || (fresh && key == SDLK_SPACE))
      finishFront(true);
    else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
      pressed_ = true;
    else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && pressed_)
      finishFront(true);
    return;
  }

  // Characters arrive as text events in UTF-8, with layout and shift applied; key events serve
  // only for the commands below.
  if (e.type == SDL_TEXTINPUT) {
    insertText(e.text.text);
  } else if (isKeyDown && key == SDLK_BACKSPACE) {
    popCharacter(item.field);
    notANumber_ = false;
  } else if (fresh && key == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
    if (clipboard_) insertText(clipboard_->text());
  } else if (enter) {
    finishFront(true);
  } else if (escape) {
    finishFront(false);
  }
}

// Draws the front dialog in GUI units of its own and puts the caller's space, GUI size, colour and
// alpha back at the end. An early return must therefore come before the first change of state.
void OverlayDialogs::draw(Graphics& g) {
  if (queue_.empty()) return;
  int winW = g.windowWidth(), winH = g.windowHeight();
  if (winW <= 0 || winH <= 0) return;
  ++drawCount_;

  DrawSpace oldSpace = g.space();
  double oldGuiW = g.guiWidth(), oldGuiH = g.guiHeight();
  Color oldColor = g.color();
  double oldAlpha = g.alpha();

  // Units that keep their shape on any window: a 1080 x 1200 box fits inside, and the overlay
  // covers the whole window around it.
  double scale = std::min(winW / kRefWidth, winH / kRefHeight);
  // A 540 x 1200 window gives scale min(0.5, 1) = 0.5, so W = 1080 and H = 2400. W is never below
  // 1080 nor H below 1200, rounding aside.
  double W = winW / scale, H = winH / scale;
  g.setSpace(DrawSpace::Gui);
  g.setGuiSize(W, H);

  g.setColor(colors_basic::black);
  g.setAlpha(0.55);
  g.rectangle(0, 0, W, H, false);
  g.setAlpha(1);

  const Item& item = queue_.front();
  double panelW = std::min(920.0, W - 80);
  double panelX = (W - panelW) / 2;
  double innerW = panelW - 2 * kPad;
  double bigLine = lineHeight(g, Font::Font_50), smallLine = lineHeight(g, Font::Font_30);
  std::vector<std::string> lines = wrap(g, item.prompt, Font::Font_50, innerW);
  double textH = bigLine * static_cast<double>(lines.size());

  // The panel with its frame and the prompt (or message) inside.
  auto panel = [&](double panelY, double panelH) {
    g.setColor(kPanel);
    g.rectangle(panelX, panelY, panelX + panelW, panelY + panelH, false);
    g.setColor(kHint);
    g.rectangle(panelX, panelY, panelX + panelW, panelY + panelH, true, 3);
    g.setColor(kInk);
    drawLines(g, lines, panelX + kPad, panelY + kPad, bigLine, Font::Font_50);
  };
  if (item.kind == Kind::Message) {
    double buttonH = bigLine + 30, buttonW = 200;
    // The sum repeats the vertical steps used for the button below; change both together, or the
    // contents no longer fit the panel.
    double panelH = kPad + textH + 40 + buttonH + kPad;
    double panelY = (H - panelH) / 2;
    panel(panelY, panelH);
    // The button is only a picture: handleEvent takes a left click anywhere in the window.
    double by = panelY + kPad + textH + 40, bx = W / 2 - buttonW / 2;
    g.setColor(kButton);
    g.rectangle(bx, by, bx + buttonW, by + buttonH, false);
    g.setColor(colors_basic::white);
    g.text(W / 2, by + buttonH / 2, "OK", Font::Font_50, HAlign::Center, VAlign::Middle);
  } else {
    double fieldH = bigLine + 30;
    // The panel grows by this much while the note shows, and y moves down by the same amount
    // below, so the key hint keeps its distance from the bottom edge.
    double noteH = notANumber_ ? smallLine + 10 : 0;
    double panelH = kPad + textH + 30 + fieldH + 20 + noteH + smallLine + kPad;
    double panelY = std::max(20.0, H * 0.4 - panelH / 2);
    panel(panelY, panelH);

    double fx = panelX + kPad, fy = panelY + kPad + textH + 30;
    g.setColor(kFieldFill);
    g.rectangle(fx, fy, fx + innerW, fy + fieldH, false);
    g.setColor(kInk);
    g.rectangle(fx, fy, fx + innerW, fy + fieldH, true, 3);
    // The text starts 15 units in and is held 40 narrower than the field, which leaves 25 on the
    // right for the caret.
    double textX = fx + 15, textMaxW = innerW - 40;
    std::string shown = fittingTail(g, item.field, Font::Font_50, textMaxW);
    g.text(textX, fy + fieldH / 2, shown, Font::Font_50, HAlign::Left, VAlign::Middle);
    // Counts drawn frames, not time: 30 with the caret, 30 without, so the pace follows the frame
    // rate.
    if ((drawCount_ / 30) % 2 == 0) {  // the caret blinks about once a second
      double cx = textX + g.measureText(shown, Font::Font_50).w + 2;
      g.line(cx, fy + 12, cx, fy + fieldH - 12, 3);
    }
    double y = fy + fieldH + 20;
    if (notANumber_) {
      g.setColor(kWarn);
      g.text(fx, y, "Please type a number", Font::Font_30);
      y += noteH;
    }
    g.setColor(kHint);
    g.text(fx, y, "Enter: OK   Esc: Cancel", Font::Font_30);
  }

  g.setGuiSize(oldGuiW, oldGuiH);
  g.setSpace(oldSpace);
  g.setColor(oldColor);
  g.setAlpha(oldAlpha);
}
