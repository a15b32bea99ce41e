// The desktop program in a real window: time from launch to the first frame on screen, peak
// memory of a 600-frame run, and the share of a core it takes once its first screen has
// settled, at the first start and at a later one. Needs a display; `make bench` gives it one
// with xvfb-run.
//
//   desktop_run ZERINDEL [GAME OPTIONS...]
//
// The game options go to every launch (`--renderer gl` compares the other presenter).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The line the desktop host logs once the first frame is on screen.
constexpr const char* kFirstFrameLine = "desktop: first frame shown";

struct Launch {
  pid_t pid = -1;
  int err = -1;  // the game's stderr
  Clock::time_point started;
};

std::optional<Launch> launch(const std::string& program, const std::vector<std::string>& options,
                             const std::filesystem::path& dataDir, int frames) {
  std::vector<std::string> args = {program, "--data-dir", dataDir.string(), "--verbose"};
  if (frames > 0) {
    args.push_back("--frames");
    args.push_back(std::to_string(frames));
  }
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Launch l;
  l.started = Clock::now();
  const int rc = posix_spawn(&l.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  l.err = fds[0];
  return l;
}

// Reads the game's stderr until the first-frame line; the seconds since launch, or none when
// the game ended or stayed silent for the timeout.
std::optional<double> waitForFirstFrame(Launch& l, double timeoutSeconds) {
  std::string pending;
  const auto deadline = l.started + std::chrono::duration<double>(timeoutSeconds);
  while (Clock::now() < deadline) {
    pollfd p{l.err, POLLIN, 0};
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (poll(&p, 1, std::max(left, 1)) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(l.err, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    const auto now = Clock::now();
    pending.append(buf, static_cast<std::size_t>(n));
    if (pending.find(kFirstFrameLine) != std::string::npos)
      return std::chrono::duration<double>(now - l.started).count();
    if (const std::size_t nl = pending.rfind('\n'); nl != std::string::npos) pending.erase(0, nl + 1);
  }
  return std::nullopt;
}

// Drains stderr until the game ends; its peak resident memory in MB.
double finish(Launch& l) {
  char buf[4096];
  while (read(l.err, buf, sizeof buf) > 0) {
  }
  close(l.err);
  int status = 0;
  rusage use{};
  wait4(l.pid, &status, 0, &use);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "desktop_run: the game ended with status %d\n", status);
  return static_cast<double>(use.ru_maxrss) / 1024.0;
}

// User and system time the process has used so far, in seconds.
std::optional<double> cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> f;
  for (std::string w; fields >> w;) f.push_back(w);
  // After the name: state is field 3, utime 14 and stime 15.
  if (f.size() < 13) return std::nullopt;
  const double ticks = std::stod(f[11]) + std::stod(f[12]);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The X server showing this display (Xvfb under xvfb-run), whose work on the game's frames is
// part of what the game costs.
std::optional<pid_t> displayServer() {
  const char* display = std::getenv("DISPLAY");
  if (!display) return std::nullopt;
  std::string number = display;
  number = number.substr(number.find(':') == std::string::npos ? 0 : number.find(':'));
  if (const std::size_t dot = number.find('.'); dot != std::string::npos) number.erase(dot);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    if (command != "Xvfb" && command != "Xorg" && command != "X") continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::replace(args.begin(), args.end(), '\0', ' ');
    if ((args + " ").find(" " + number + " ") != std::string::npos)
      return static_cast<pid_t>(std::stoi(name));
  }
  return std::nullopt;
}

struct Share {
  std::optional<double> game, server;
};

// Launches the game and measures its share of a core (and the X server's) over 10 s, 2 s after
// its first frame.
Share settledShare(const std::string& program, const std::vector<std::string>& options,
                   const std::filesystem::path& dataDir, std::optional<pid_t> x) {
  Share share;
  if (auto l = launch(program, options, dataDir, 0)) {
    if (waitForFirstFrame(*l, 20)) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      const auto c0 = cpuSeconds(l->pid);
      const auto x0 = x ? cpuSeconds(*x) : std::nullopt;
      const auto t0 = Clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(10));
      const auto c1 = cpuSeconds(l->pid);
      const auto x1 = x ? cpuSeconds(*x) : std::nullopt;
      const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
      if (c0 && c1) share.game = (*c1 - *c0) / wall * 100;
      if (x0 && x1) share.server = (*x1 - *x0) / wall * 100;
    }
    kill(l->pid, SIGTERM);
    finish(*l);
  }
  return share;
}

void printShare(const char* what, const Share& s) {
  if (s.game && s.server)
    std::printf("  %-23s %.1f %% of a core (the game %.1f %%, the X server %.1f %%)\n", what,
                *s.game + *s.server, *s.game, *s.server);
  else if (s.game)
    std::printf("  %-23s %.1f %% of a core (the game alone: no X server found)\n", what, *s.game);
  else
    std::printf("  %-23s not measured\n", what);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: desktop_run ZERINDEL [GAME OPTIONS...]\n");
    return 2;
  }
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::printf("desktop run: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  const std::string program = argv[1];
  const std::vector<std::string> options(argv + 2, argv + argc);
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("zerindel-desktop-run-" + std::to_string(getpid()));
  std::string label;
  for (const std::string& o : options) label += " " + o;

  // Launch to the first frame: the median of a few short runs.
  std::vector<double> firsts;
  for (int i = 0; i < 5; ++i) {
    auto l = launch(program, options, dataDir, 1);
    if (!l) {
      std::fprintf(stderr, "desktop_run: cannot start %s\n", program.c_str());
      return 1;
    }
    if (auto t = waitForFirstFrame(*l, 20)) firsts.push_back(*t);
    finish(*l);
  }

  // Peak memory of a 600-frame run.
  double peak = 0;
  if (auto l = launch(program, options, dataDir, 600)) {
    waitForFirstFrame(*l, 20);
    peak = finish(*l);
  }

  // What the game takes over 10 s once it has settled: the idle cost where the screen is still
  // (the levels screen), the cost of its animation where it moves (the menu's demonstration).
  // Twice: at a first start (a new data folder), where the language sheet stands over the menu,
  // and at a later one, where the demonstration plays in the open.
  const std::optional<pid_t> x = displayServer();
  const std::filesystem::path freshDir = dataDir.string() + "-first";
  Share first = settledShare(program, options, freshDir, x);
  Share later = settledShare(program, options, dataDir, x);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  std::filesystem::remove_all(freshDir, ec);

  std::printf("desktop window%s\n", label.empty() ? "" : (" (" + label.substr(1) + ")").c_str());
  if (firsts.empty())
    std::printf("  launch to first frame   no first frame seen\n");
  else
    std::printf("  launch to first frame   %.0f ms (median of %zu)\n", median(firsts) * 1000, firsts.size());
  std::printf("  peak memory, 600 frames %.1f MB\n", peak);
  printShare("settled, first start", first);
  printShare("settled, later starts", later);
  return 0;
}
