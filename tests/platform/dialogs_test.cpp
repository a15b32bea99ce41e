/*
 * Checks how the player is asked questions and shown messages, in two forms with the same calls:
 * ScriptedDialogs, answered by code, and OverlayDialogs, which draws its own box and is fed SDL
 * events through handleEvent. In both, askText returns an id at once and the answer is collected
 * later with takeAnswers. askNumber returns the number itself, so it needs its answer during the
 * call: from a script in the first form, from a pump that runs frames until the player answers in
 * the second.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/log_file.h"
#include "platform/desktop/dialogs_desktop.h"
#include "platform/headless/clipboard_headless.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/graphics_null.h"

namespace {

SDL_Event textEvent(const std::string& text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL's text event holds a small fixed array, so a longer string would be cut to fit; keep the
  // text typed in these tests short.
  SDL_strlcpy(e.text.text, text.c_str(), sizeof e.text.text);
  return e;
}

SDL_Event keyEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// No position is set, because the tests that click a message box depend on the press and the
// release alone.
SDL_Event mouseEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  return e;
}

void type(OverlayDialogs& d, const std::string& text) {
  d.handleEvent(textEvent(text));
}

// Records the texts drawn, to see what a dialog shows.
class TextRecorder : public NullGraphics {
 public:
  // The text is copied, since the characters behind a string_view may be gone once the call
  // returns.
  void text(double, double, std::string_view t, Font, HAlign, VAlign) override { texts.emplace_back(t); }
  std::vector<std::string> texts;
};

}  // namespace

TEST(DialogNumber, ParsesNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The whole text must be a finite decimal number, with spaces around it and a leading plus
  // allowed. The C library's strtod would also take "nan", "inf" and "0x10" and would stop quietly
  // at the comma of "1,5", so these rows pin down where the rules are stricter. "1e999" is well
  // formed but too big for a double.
  const Case cases[] = {{"12", 12},  {" -3.5 ", -3.5}, {"+4", 4},    {"1e3", 1000}, {"0", 0},
                        {"", {}},    {"  ", {}},       {"abc", {}},  {"12abc", {}}, {"1,5", {}},
                        {"nan", {}}, {"inf", {}},      {"0x10", {}}, {"--1", {}},   {"1e999", {}}};
  for (const auto& c : cases) EXPECT_EQ(Dialogs::parseNumber(c.text), c.value) << c.text;
  EXPECT_EQ(Dialogs::formatNumber(5), "5");
  EXPECT_EQ(Dialogs::formatNumber(0.1), "0.1");
  // The round trip matters because a number dialog is prefilled with its default as text, and a
  // plain Enter has to give the same number back.
  EXPECT_EQ(Dialogs::parseNumber(Dialogs::formatNumber(-2.75)), -2.75);
}

TEST(ScriptedDialogs, AnswersGoToTheOldestInOrder) {
  ScriptedDialogs d;
  EXPECT_FALSE(d.answerOldest("nobody asked"));
  EXPECT_FALSE(d.cancelOldest());
  int a = d.askText("Name?", "x");
  int b = d.askText("Width?", "3");
  int c = d.askText("Third?", "");
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(d.pendingPrompts(), (std::vector<std::string>{"Name?", "Width?", "Third?"}));
  EXPECT_EQ(d.pending().front().prefilled, "x");
  EXPECT_TRUE(d.takeAnswers().empty());  // nothing arrives until answered

  EXPECT_TRUE(d.answerOldest("Ada"));
  EXPECT_TRUE(d.cancelOldest());
  EXPECT_EQ(d.pendingPrompts(), std::vector<std::string>{"Third?"});
  // A cancelled question comes back here too, with confirmed false, so whoever asked can stop
  // waiting for that id.
  auto answers = d.takeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].id, a);
  EXPECT_TRUE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "Ada");
  EXPECT_EQ(answers[1].id, b);
  EXPECT_FALSE(answers[1].confirmed);
  EXPECT_TRUE(d.takeAnswers().empty());

  d.message("one");
  d.message("two");
  EXPECT_EQ(d.takeMessages(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(d.takeMessages().empty());
}

TEST(ScriptedDialogs, NumberDialogTakesTheScriptsNextAnswer) {
  ScriptedDialogs d;
  EXPECT_EQ(d.askNumber("Radius?", 5), std::nullopt);  // no script: cancelled

  // One entry is used up for each call. The text that is not a number ends the question as if
  // cancelled; OverlayDialogs keeps its dialog open in that case.
  std::vector<std::optional<std::string>> script = {"12.5", std::nullopt, "twelve"};
  std::size_t next = 0;
  d.nextScriptedAnswer = [&]() { return script[next++]; };
  EXPECT_EQ(d.askNumber("Radius?", 5), 12.5);
  EXPECT_EQ(d.askNumber("Count?", 8), std::nullopt);
  EXPECT_EQ(d.askNumber("Again?", 8), std::nullopt);
  EXPECT_EQ(next, 3u);
  // "Radius?" stands here twice because the first call, made before there was a script, is
  // recorded as well.
  EXPECT_EQ(d.numberPrompts(), (std::vector<std::string>{"Radius?", "Radius?", "Count?", "Again?"}));
  EXPECT_TRUE(d.pendingPrompts().empty());  // number dialogs never wait in the text queue
}

TEST(OverlayDialogs, TypingPastingAndConfirming) {
  HeadlessClipboard clipboard;
  // The field holds a single line, so the line break is expected to turn into a space when this is
  // pasted.
  clipboard.value = "pasted\nline";
  OverlayDialogs d(&clipboard);
  EXPECT_FALSE(d.active());
  int id = d.askText("Name?", "ab");
  ASSERT_TRUE(d.active());
  // SDL sends typed text while its text input is on, and that switch is shared by the whole
  // process. The dialogs have to turn it on when a field is shown and off again when the field
  // goes.
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(d.fieldText(), "ab");

  type(d, "c");
  type(d, "\xc3\xa9");  // é: two bytes, one character
  EXPECT_EQ(d.fieldText(), "abc\xc3\xa9");
  d.handleEvent(keyEvent(SDLK_BACKSPACE));
  EXPECT_EQ(d.fieldText(), "abc");
  // Backspace works on key repeats, so holding it keeps deleting, while Enter has to ignore them.
  d.handleEvent(keyEvent(SDLK_BACKSPACE, KMOD_NONE, /*repeat=*/true));
  EXPECT_EQ(d.fieldText(), "ab");
  d.handleEvent(keyEvent(SDLK_v, KMOD_LCTRL));
  EXPECT_EQ(d.fieldText(), "abpasted line");
  d.handleEvent(keyEvent(SDLK_v));  // without Ctrl nothing happens; the letter comes as text
  EXPECT_EQ(d.fieldText(), "abpasted line");
  EXPECT_TRUE(d.takeAnswers().empty());

  d.handleEvent(keyEvent(SDLK_RETURN));
  EXPECT_FALSE(d.active());
  EXPECT_FALSE(SDL_IsTextInputActive());
  auto answers = d.takeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, id);
  EXPECT_TRUE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "abpasted line");
}

TEST(OverlayDialogs, QueueShowsTheOldestFirst) {
  HeadlessClipboard clipboard;
  OverlayDialogs d(&clipboard);
  int first = d.askText("First?", "1");
  d.message("Saved.");
  int third = d.askText("Third?", "3");
  EXPECT_EQ(d.waiting(), 3u);
  EXPECT_EQ(d.shownPrompt(), "First?");

  d.handleEvent(keyEvent(SDLK_ESCAPE));
  EXPECT_EQ(d.shownPrompt(), "Saved.");
  EXPECT_TRUE(d.showsMessage());
  EXPECT_FALSE(SDL_IsTextInputActive());  // a message box takes no typing
  type(d, "x");
  d.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP));  // the end of a press that began elsewhere
  EXPECT_TRUE(d.showsMessage());
  d.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN));
  d.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP));
  EXPECT_EQ(d.shownPrompt(), "Third?");
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(d.fieldText(), "3");

  d.handleEvent(keyEvent(SDLK_RETURN));
  d.handleEvent(keyEvent(SDLK_RETURN, KMOD_NONE, /*repeat=*/true));  // nothing left to answer
  auto answers = d.takeAnswers();
  // Three dialogs were closed but two answers arrive: a message box gives none.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].id, first);
  EXPECT_FALSE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "");
  EXPECT_EQ(answers[1].id, third);
  EXPECT_EQ(answers[1].text, "3");
}

TEST(OverlayDialogs, HeldEnterDoesNotAnswerTheNextDialog) {
  HeadlessClipboard clipboard;
  OverlayDialogs d(&clipboard);
  d.askText("A?", "a");
  d.askText("B?", "b");
  d.handleEvent(keyEvent(SDLK_RETURN));
  // A repeat arrives while the key is still down from answering A?. If it counted, one long press
  // of Enter would run through the whole queue.
  d.handleEvent(keyEvent(SDLK_RETURN, KMOD_NONE, /*repeat=*/true));
  EXPECT_EQ(d.shownPrompt(), "B?");
  EXPECT_EQ(d.takeAnswers().size(), 1u);
  d.message("M");
  // The keypad's Enter confirms as well. It closes B?, which lets the message queued behind it
  // come up.
  d.handleEvent(keyEvent(SDLK_KP_ENTER));
  EXPECT_EQ(d.shownPrompt(), "M");
  d.handleEvent(keyEvent(SDLK_RETURN));
  EXPECT_FALSE(d.active());
}

TEST(OverlayDialogs, NumberDialogHoldsUntilANumber) {
  HeadlessClipboard clipboard;
  MemoryLog log;
  OverlayDialogs d(&clipboard, &log);
  // Each pump is one frame of the held loop; the player's keys arrive in it.
  std::vector<std::vector<SDL_Event>> frames = {
      {},
      {keyEvent(SDLK_BACKSPACE), textEvent("abc"), keyEvent(SDLK_RETURN)},
      {keyEvent(SDLK_BACKSPACE), keyEvent(SDLK_BACKSPACE), keyEvent(SDLK_BACKSPACE), textEvent("4"),
       textEvent("2"), keyEvent(SDLK_RETURN)},
  };
  // The first frame sends nothing. The second deletes the prefilled 7, types abc and presses
  // Enter, which brings up the complaint and leaves the dialog open. The third deletes the three
  // letters and types 42, so the complaint goes and the loop ends after three pumps.
  std::size_t pumped = 0;
  std::vector<bool> complained;
  d.setPump([&] {
    EXPECT_TRUE(d.active());
    // at() throws if the loop asks for more frames than were planned, where plain indexing would
    // read past the end.
    for (const auto& e : frames.at(pumped)) d.handleEvent(e);
    complained.push_back(d.showsNotANumber());
    ++pumped;
    // True keeps the dialog waiting for another frame; false ends the wait as a cancellation.
    return true;
  });
  EXPECT_EQ(d.askNumber("Radius?", 7), 42.0);
  EXPECT_EQ(pumped, 3u);
  EXPECT_EQ(complained, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(d.active());
  EXPECT_TRUE(d.takeAnswers().empty());  // a number dialog answers by returning

  // The pump holds frames and pumped by reference, so refilling one and zeroing the other gives
  // the same pump a new script.
  frames = {{keyEvent(SDLK_ESCAPE)}};
  pumped = 0;
  EXPECT_EQ(d.askNumber("Count?", 3), std::nullopt);

  // The window closes while it waits.
  d.setPump([] { return false; });
  EXPECT_EQ(d.askNumber("Count?", 3), std::nullopt);
  EXPECT_FALSE(d.active());

  d.setPump(nullptr);
  // Without a pump no key could arrive during the call, so it has to give up at once instead of
  // waiting.
  EXPECT_EQ(d.askNumber("Count?", 3), std::nullopt);
  EXPECT_TRUE(log.contains("Count?"));
}

TEST(OverlayDialogs, NumberDialogWaitsBehindOlderDialogs) {
  HeadlessClipboard clipboard;
  OverlayDialogs d(&clipboard);
  int older = d.askText("Name?", "n");
  int pumped = 0;
  d.setPump([&] {
    // The number dialog joins the same queue as the others, so the held loop first has to let the
    // player finish the older one. The first pump answers Name?, the second accepts the 0.5
    // already in the field.
    if (pumped++ == 0) {
      EXPECT_EQ(d.shownPrompt(), "Name?");
      d.handleEvent(keyEvent(SDLK_RETURN));
    } else {
      EXPECT_EQ(d.shownPrompt(), "Step?");
      EXPECT_EQ(d.fieldText(), "0.5");
      d.handleEvent(keyEvent(SDLK_RETURN));
    }
    return true;
  });
  EXPECT_EQ(d.askNumber("Step?", 0.5), 0.5);
  auto answers = d.takeAnswers();
  // The older answer was given inside askNumber's loop and must still be here for its own asker.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, older);
}

TEST(OverlayDialogs, DrawsPromptFieldAndHintAndRestoresTheState) {
  HeadlessClipboard clipboard;
  OverlayDialogs d(&clipboard);
  TextRecorder g;
  // The space, GUI size, colour and alpha are set to unusual values before drawing, so that one
  // the dialog changes and fails to put back shows up in the checks below.
  g.beginFrame(Camera{}, 540, 960);
  g.setSpace(DrawSpace::World);
  g.setGuiSize(700, 1000);
  g.setColor(Color{1, 2, 3});
  g.setAlpha(0.25);

  d.draw(g);
  EXPECT_TRUE(g.texts.empty());  // nothing to show

  d.askText("Level name?", "Tower");
  d.draw(g);
  auto has = [&](const std::string& t) {
    return std::find(g.texts.begin(), g.texts.end(), t) != g.texts.end();
  };
  EXPECT_TRUE(has("Level name?"));
  EXPECT_TRUE(has("Tower"));
  EXPECT_TRUE(has("Enter: OK   Esc: Cancel"));
  EXPECT_EQ(g.space(), DrawSpace::World);
  EXPECT_EQ(g.guiWidth(), 700);
  EXPECT_EQ(g.guiHeight(), 1000);
  EXPECT_EQ(g.color(), (Color{1, 2, 3}));
  EXPECT_EQ(g.alpha(), 0.25);

  d.handleEvent(keyEvent(SDLK_RETURN));
  d.message("The figure was exported to the clipboard with all of its nodes and edges.");
  g.texts.clear();
  d.draw(g);
  EXPECT_TRUE(has("OK"));
  std::string shown;
  // Joining the drawn lines with spaces gives back the message, provided that wrapping breaks at
  // spaces and loses no word. The button's text is left out.
  for (const auto& t : g.texts)
    if (t != "OK") shown += (shown.empty() ? "" : " ") + t;
  EXPECT_EQ(shown, "The figure was exported to the clipboard with all of its nodes and edges.");
  // More than two texts means at least two lines of message besides the OK.
  EXPECT_GT(g.texts.size(), 2u);  // long text wraps over several lines
}
