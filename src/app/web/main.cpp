// zerindel in a browser page: the page (web/index.html) loads the assets into the program's
// file system, then calls main(), which starts the frame loop and returns. Input, the host's
// resize request and dialog answers come in through the exported functions below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/custom_figure.h"
#include "figures/custom_figure.h"
#include "figures/figure_link.h"
#include "figures/figure_table.h"
#include "platform/core/graphics_recorder.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"
#include "platform/core/state_dump.h"
#include "platform/core/storage_keeping.h"
#include "platform/web/web_graphics.h"
#include "platform/web/web_sdks.h"
#include "platform/web/web_services.h"
#include "services/loadbar.h"
#include "text/translator.h"

// clang-format off
EM_JS(void, zp_frame_done, (const char* room, double frame, double ms), { Module.zp.frameDone(UTF8ToString(room), frame, ms); });
EM_JS(void, zp_view_size, (double w, double h), { Module.zp.viewSize(w, h); });
EM_JS(int, zp_canvas_width, (), { return Module.zp.canvasWidth(); });
EM_JS(int, zp_canvas_height, (), { return Module.zp.canvasHeight(); });
// The page's code quotes with "": '' would be an empty character constant to the preprocessor.
EM_JS(char*, zp_location_hash, (), {
  const hash = location.hash || "";
  const size = lengthBytesUTF8(hash) + 1;
  const out = _malloc(size);
  stringToUTF8(hash, out, size);
  return out;
});
// clang-format on

namespace {

struct WebGame {
  ConsoleLog log;
  WebGraphics graphics{&log};
  GraphicsRecorder recorder{graphics};  // the texts of each frame, for the page's test hook
  WebAudio audio;
  LocalStorage localStorage{&log};
  KeepingStorage storage{localStorage, &log};
  WebClipboard clipboard;
  WebDialogs dialogs;
  WebBrowser browser{&log};
  WebPower power;
  WebHostWindow window;
  WebClock clock;
  WebSdks sdks{SdkSimSettings{}, &storage, &log, &clock};
  std::unique_ptr<Runtime> runtime;
  double next = 0;
  Rect shownView;  // the view size the page was last told of
  // A screen that has stood still for a while steps in batches a few times a second instead of
  // on every animation frame, so the browser has nothing to do in between; the game still runs
  // its 60 frames a second. Any input or answer, and any frame that draws something new, brings
  // the animation frames back at once.
  int stillFrames = 0;
  bool resting = false, visible = true;
  std::size_t soundsSeen = 0;  // the test hook's place in the sounds played
  std::string dumpText;
};

WebGame* game = nullptr;

constexpr std::size_t kWebRecentLogLines = 1000;

constexpr int kFramesBeforeRest = 30;
constexpr int kRestingStepMs = 100;

void wake() {
  if (!game) return;
  game->stillFrames = 0;
  if (!game->resting) return;
  game->resting = false;
  if (game->visible) emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void tick() {
  Runtime& r = *game->runtime;
  const double step = 1.0 / Runtime::kFrameRate;
  const double now = game->clock.seconds();
  // After a stall (a hidden tab, a slow frame) the game goes on from now, without racing.
  if (now - game->next > 0.25) game->next = now;
  bool ran = false;
  double took = 0;
  bool drew = false;
  while (now >= game->next) {
    const double before = game->clock.seconds();
    r.frame();
    took = game->clock.seconds() - before;
    game->next += step;
    ran = true;
    drew = drew || !game->graphics.lastFrameSkipped();
    game->stillFrames = game->graphics.lastFrameSkipped() ? game->stillFrames + 1 : 0;
  }
  if (!ran) return;
  if (drew) {
    wake();
  } else if (!game->resting && game->visible && game->stillFrames >= kFramesBeforeRest) {
    game->resting = true;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kRestingStepMs);
  }
  // The last frame's own time (step and drawing), for the page's frame time figures.
  zp_frame_done(r.roomName().c_str(), static_cast<double>(r.frameCount()), took * 1000);
  // The host page hears of the view's size whenever the view scaler's placing changed it.
  const Rect& view = r.camera().view;
  if (view.w != game->shownView.w || view.h != game->shownView.h) {
    game->shownView = view;
    zp_view_size(view.w, view.h);
  }
}

// What the page's address asks for after its #: a figure to play (#figure=TEXT, the creator's
// export link) or a screen to start on (#room=NAME, as --room). A figure that cannot be played
// says why in a message box, and the game starts as usual.
std::string firstScreenOfLink(Runtime& r) {
  char* raw = zp_location_hash();
  const std::string hash = raw ? raw : "";
  std::free(raw);
  const figures::LinkFragment link = figures::readLinkFragment(hash);
  std::string fault = link.fault;
  if (link.figure) {
    figures::CustomFigureRead read = figures::readCustomFigure(*link.figure);
    if (read.record)
      playCustomFigure(std::move(*read.record), "Room_Menu");
    else
      fault = read.fault;
  }
  if (!fault.empty()) {
    r.log("link: " + fault);
    r.dialogs().message(Trans("figure_refused") + Trans("label_separator") + fault);
  }
  if (link.room && !link.figure && r.hasRoom(*link.room)) return *link.room;
  return kFirstScreen;
}

}  // namespace

extern "C" {

// The pointer (mouse or first touch) in canvas pixels: kind 0 moves, 1 presses, 2 releases;
// button 0 is the left (or the touch), 2 the right.
EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, int button, double x, double y) {
  if (!game) return;
  wake();
  // A shown advertisement covers the game and takes the presses.
  if (game->sdks.adShowing()) {
    if (kind == 1 && button == 0) game->sdks.pressAd(x, y);
    return;
  }
  InputState& in = game->runtime->input();
  in.windowX = x;
  in.windowY = y;
  if (kind == 0) return;
  if (button == 0) in.setLeft(kind == 1);
  if (button == 2) in.setRight(kind == 1);
}

// A key by its name as keyFromName reads it ("a", "7", "space", "left", "f11").
EMSCRIPTEN_KEEPALIVE void web_key(const char* name, int down) {
  if (!game) return;
  wake();
  const int k = keyFromName(name);
  if (k < 0) return;
  if (down) {
    if (k == kKeyF11) game->window.setFullscreen(!game->window.fullscreen());
    game->runtime->input().pressKey(k);
  } else {
    game->runtime->input().releaseKey(k);
  }
}

// The host page's resize request, the JSON text {"w","h","x","y"}: the page sends it on load
// and whenever its window changes size.
EMSCRIPTEN_KEEPALIVE void window_set_size_callback(const char* text) {
  if (!game) return;
  game->runtime->hostCall("window_set_size_callback", text ? text : "");
}

EMSCRIPTEN_KEEPALIVE void web_dialog_answer(int id, int confirmed, const char* text) {
  if (!game) return;
  wake();
  game->dialogs.deliver({id, confirmed != 0, text ? text : ""});
}

// The tab was hidden or shown: while hidden the loop runs on timers (animation frames stop).
EMSCRIPTEN_KEEPALIVE void web_focus(int visible) {
  if (!game) return;
  game->visible = visible != 0;
  game->resting = false;
  game->stillFrames = 0;
  if (visible)
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  else
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / Runtime::kFrameRate);
}

// The portal's answer to break `id`, with whether the reward was earned.
EMSCRIPTEN_KEEPALIVE void web_portal_answer(int id, int granted) {
  if (!game) return;
  wake();
  game->sdks.webPortal().answer(id, granted != 0);
}

// How the page's share went: "shared", "copied", "cancelled" or "failed".
EMSCRIPTEN_KEEPALIVE void web_share_answer(const char* how) {
  if (!game) return;
  game->sdks.webShare().answer(how ? how : "");
}

// The portal's loading screen asks for its look one property at a time, with the page's time
// since it began loading; the answer is JSON text, "null" for a property it does not know.
EMSCRIPTEN_KEEPALIVE const char* web_loadbar(const char* property, double pageMs, double canvasWidth,
                                             double imageWidth) {
  static std::string answer;
  auto value =
      loadbarValue(property ? property : "", static_cast<long long>(pageMs), canvasWidth, imageWidth);
  answer = value ? value->dump() : "null";
  return answer.c_str();
}

// The build configuration ("Poki", "InstantGames"), for the page before the game starts.
EMSCRIPTEN_KEEPALIVE const char* web_config() {
  return ZERINDEL_CONFIG_NAME;
}

EMSCRIPTEN_KEEPALIVE int web_started() {
  return game ? 1 : 0;
}

#ifdef ZERINDEL_TEST_HOOK
// The last frame drawn again, whole, at once: to check a frame drawn in part against it.
EMSCRIPTEN_KEEPALIVE void web_redraw_whole() {
  if (game) game->graphics.redrawLastWhole();
}

// The state of the game as JSON, for the test page's hook (the test build only): the headless
// dump's keys, then the camera's port, the window, and the stored solution of what the game
// screen plays (the level, or the custom figure), which the test plays on the board.
EMSCRIPTEN_KEEPALIVE const char* web_dump() {
  if (!game) return "{}";
  Runtime& r = *game->runtime;
  DumpSounds sounds;
  sounds.played = game->audio.playedSince(game->soundsSeen, &sounds.dropped);
  nlohmann::ordered_json out = stateDump(r, game->recorder, sounds);
  const Camera& c = r.camera();
  out["port"] = {{"x", c.port.x}, {"y", c.port.y}, {"w", c.port.w}, {"h", c.port.h}};
  out["window"] = {{"w", game->window.width()}, {"h", game->window.height()}};
  const std::vector<int> solution = playedSolution();
  out["solution"] = solution.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(solution);
  game->dumpText = jsonText(out);
  return game->dumpText.c_str();
}
#endif

}  // extern "C"

int main() {
  game = new WebGame;
  // Only the page's test hook takes the lines: a few are enough, however long the page stays.
  game->log.keepRecent(kWebRecentLogLines);
  game->window.resize(zp_canvas_width(), zp_canvas_height());
  Services s;
  s.graphics = &game->recorder;
  s.audio = &game->audio;
  s.storage = &game->storage;
  s.log = &game->log;
  s.clipboard = &game->clipboard;
  s.dialogs = &game->dialogs;
  s.browser = &game->browser;
  s.power = &game->power;
  s.window = &game->window;
  s.clock = &game->clock;
  s.sdks = &game->sdks;
  s.info = makeSystemInfo();
  game->runtime = std::make_unique<Runtime>(s, static_cast<std::uint64_t>(game->clock.unixSeconds()));
  game->runtime->setOverlay([](Graphics& g) { game->sdks.drawAd(g); });
  registerScreens(*game->runtime);
  game->runtime->fitCameraToWindow();
  game->runtime->startRoom(firstScreenOfLink(*game->runtime));
  game->next = game->clock.seconds();
  emscripten_set_main_loop(tick, Runtime::kFrameRate, 0);
  return 0;
}
