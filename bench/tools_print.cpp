// The creator's print command: 228 figures rendered onto three contact sheets of 3000 × 4000
// and written as PNG files, all inside one frame, so the screen stands still while it runs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "app/figures_bridge.h"
#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/storage_file.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/clipboard_headless.h"
#include "platform/headless/dialogs_headless.h"
#include "presentation/view_scaler.h"
#include "tools/creator.h"
#include "tools/figure_render.h"
#include "tools/tool_rooms.h"

namespace {

struct PrintWorld {
  PrintWorld()
      : folder(std::filesystem::temp_directory_path() /
               ("zerindel_bench_print_" + std::to_string(::getpid()))),
        storage(folder, &log),
        graphics(ZERINDEL_TEST_ASSETS, &log),
        window(1080, 1920) {
    Services s;
    s.graphics = &graphics;
    s.storage = &storage;
    s.log = &log;
    s.clipboard = &clipboard;
    s.dialogs = &dialogs;
    s.window = &window;
    s.info = makeSystemInfo("linux", "Desktop");
    runtime = std::make_unique<Runtime>(s, 1);
    installFiguresDiagnostics(*runtime);
    installViewScaler(*runtime);
    registerToolRooms(*runtime);
    runtime->startRoom("Room_Creator");
  }
  ~PrintWorld() {
    runtime.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  MemoryLog log;
  FileStorage storage;
  CairoGraphics graphics;
  HeadlessClipboard clipboard;
  ScriptedDialogs dialogs;
  FixedHostWindow window;
  std::unique_ptr<Runtime> runtime;
};

void BM_PrintAllSheets(benchmark::State& state) {
  PrintWorld w;
  for (auto _ : state) {
    w.runtime->first<Creator_Controller>()->printAll();
    w.log.lines.clear();
  }
}
BENCHMARK(BM_PrintAllSheets)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same without the PNG files: rendering and composing only.
void BM_RenderAllSlots(benchmark::State& state) {
  PrintWorld w;
  for (auto _ : state) {
    ImageId page = w.graphics.createImage(3000, 4000);
    w.graphics.setTarget(page);
    for (int id = 0; id < 228; ++id) {
      ImageId f = FigureToSurface(id, 300, 300);
      w.graphics.drawImage(f, (id % 10) * 300, (id / 10 % 10) * 400 + 50);
      w.graphics.freeImage(f);
    }
    w.graphics.resetTarget();
    w.graphics.freeImage(page);
  }
}
BENCHMARK(BM_RenderAllSlots)->Unit(benchmark::kMillisecond)->Iterations(3);

// The order editor's start: every thumbnail of the level order and every solution check.
void BM_OrderEditorStart(benchmark::State& state) {
  PrintWorld w;
  for (auto _ : state) {
    w.runtime->startRoom("Room_Creator_Order");
    w.log.lines.clear();
  }
}
BENCHMARK(BM_OrderEditorStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
