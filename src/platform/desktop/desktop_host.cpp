#include "platform/desktop/desktop_host.h"

#include <iostream>
#include <memory>
#include <thread>

#include "platform/core/log_file.h"
#include "platform/desktop/desktop_loop.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/graphics_cairo.h"

int runDesktop(const DesktopOptions& o, const std::function<void(Runtime&)>& setupRooms,
               const std::string& firstRoom) {
  // The log goes to log.txt in the data folder; standard error hears it only with --verbose, so
  // a player's normal run (the scheduled reminders, a missing sound device) prints nothing.
  FileLog log(o.dataDir, !o.verbose, o.verbose);
  log.keepRecent(0);  // no dump reads them here: a session of hours holds no lines
  // The drawing service (fonts, the art) is made while SDL starts and opens the window: each
  // takes a good part of the start-up and they share nothing. Until the join only the maker
  // writes to the log; what the window has to say waits in its own.
  std::unique_ptr<CairoGraphics> made;
  std::thread maker([&] { made = std::make_unique<CairoGraphics>(o.assets, &log); });
  struct Joiner {
    std::thread& t;
    ~Joiner() {
      if (t.joinable()) t.join();
    }
  } joiner{maker};
  MemoryLog windowNotes;
  DesktopWindow::Request request;
  request.w = o.windowW, request.h = o.windowH;
  request.fullscreen = o.fullscreen;
  request.renderer = o.renderer;
  request.icon = o.assets / "icon.png";
  std::string why;
  std::unique_ptr<DesktopWindow> window = DesktopWindow::open(request, windowNotes, why);
  if (!window) {
    std::cerr << "zerindel: " << why << "\n";
    return 1;
  }
  maker.join();
  for (const std::string& note : windowNotes.lines) log.line(note);
  CairoGraphics& graphics = *made;

  int code = 0;
  {
    DesktopServices services(o, graphics, *window, log);
    Runtime runtime(services.services(), services.seed());
    runtime.setOverlay([&services](Graphics& g) { services.drawOverlay(g); });
    DesktopLoop loop(runtime, *window, graphics, services, log);
    setupRooms(runtime);
    runtime.startRoom(firstRoom);
    loop.run(o.frames);
    if (!o.screenshot.empty() && !graphics.saveScreenPng(o.screenshot)) {
      std::cerr << "zerindel: cannot write " << o.screenshot << "\n";
      code = 2;  // a path that cannot be written is bad input, as on the headless side
    }
  }
  window.reset();
  return code;
}
