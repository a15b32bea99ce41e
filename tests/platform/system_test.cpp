/*
 * Pins down the system description reported by default or when told, and how the desktop opener
 * filters addresses and hands one on. The browser tests go from the bare filter, to a refusal that
 * open() logs, to a real child process found through a replaced PATH. That last test changes the
 * environment of the whole process, so it restores PATH before checking the result.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log_file.h"
#include "platform/desktop/system_desktop.h"

namespace fs = std::filesystem;

TEST(SystemInfo, BuildDefaultsAndOverrides) {
  EXPECT_EQ(defaultConfigName(), ZERINDEL_CONFIG_NAME);
#if defined(__linux__)
  EXPECT_EQ(defaultOsKind(), "linux");
#endif
  EXPECT_TRUE(isKnownOsKind(defaultOsKind()));
  EXPECT_FALSE(isKnownOsKind("beos"));

  SystemInfo own = makeSystemInfo();
  EXPECT_EQ(own.os, defaultOsKind());
  EXPECT_EQ(own.config, ZERINDEL_CONFIG_NAME);
  SystemInfo told = makeSystemInfo("ios", "Mobile Quorvane");
  EXPECT_EQ(told.os, "ios");
  EXPECT_EQ(told.config, "Mobile Quorvane");
  EXPECT_FALSE(told.isDesktop());
  EXPECT_TRUE(makeSystemInfo("windows").isDesktop());
}

TEST(DesktopBrowser, OnlyWebAndMailAddresses) {
  // Several entries are near misses: a scheme with no host, a single slash, a leading space or
  // dash, and a line break after a good start, so matching the beginning alone is not enough.
  const char* refused[] = {"",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "ftp://example.com/",
                           "http://",
                           "http:/example.com",
                           " https://example.com",
                           "https://example.com/\nsecond line",
                           "-https://example.com",
                           "data:text/html,hi"};
  const char* allowed[] = {"https://example.com/privacy", "http://example.com", "HTTPS://Example.com/a?b=c",
                           "mailto:someone@example.com"};
  for (const char* u : refused) EXPECT_FALSE(DesktopBrowser::allowedUrl(u)) << u;
  for (const char* u : allowed) EXPECT_TRUE(DesktopBrowser::allowedUrl(u)) << u;

  MemoryLog log;
  DesktopBrowser browser(&log);
  EXPECT_FALSE(browser.open("file:///etc/passwd"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("file:///etc/passwd"), std::string::npos);
}

#ifndef _WIN32
// SDL starts xdg-open from PATH; a stand-in that writes its arguments into a FIFO tells what it
// was given, and reading the FIFO waits for it without any clock.
TEST(DesktopBrowser, TheAddressIsOneArgumentAndNoChildIsLeftBehind) {
  static std::atomic<int> counter{0};
  fs::path dir = fs::temp_directory_path() /
                 ("zerindel-browser-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path fifo = dir / "args";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // The inner block closes the script before it is run, since Linux refuses to execute a file
    // still open for writing. The script prints its argument count, then each argument on its own
    // line.
    std::ofstream out(dir / "xdg-open");
    out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << fifo.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);

  MemoryLog log;
  DesktopBrowser browser(&log);
  // Were a shell to interpret this text, touch would create the file, or the argument would arrive
  // split or altered.
  const std::string url = "https://example.com/?a=1&b=$(touch " + (dir / "pwned").string() + ");x `id` 'q'";
  const bool opened = browser.open(url);
  // SDL has waited for the process it started; the opener runs on, adopted by the system.
  int status = 0;
  // With WNOHANG, 0 would mean a child still running and a positive value one just reaped; -1 with
  // ECHILD means none is left. errno is saved before setenv can overwrite it.
  const pid_t child = ::waitpid(-1, &status, WNOHANG);
  const int childErr = errno;
  ::setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(opened) << log.lines.size();
  EXPECT_EQ(child, -1);
  EXPECT_EQ(childErr, ECHILD);

  // O_NONBLOCK lets the read end open before the script has opened its end; poll then does the
  // waiting.
  int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string got;
  // Bounded: an opener that never writes fails the test after 20 s instead of hanging it.
  for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 20000) > 0;) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  EXPECT_EQ(got, "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}
#endif
