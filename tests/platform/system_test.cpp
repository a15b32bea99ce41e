#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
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
  DesktopBrowser browser(&log, "/bin/false-opener-that-must-not-run");
  EXPECT_FALSE(browser.open("file:///etc/passwd"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(DesktopBrowser, TheAddressIsOneArgumentAndNoShellSeesIt) {
  static std::atomic<int> counter{0};
  fs::path dir = fs::temp_directory_path() /
                 ("zerindel-browser-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path script = dir / "opener.sh";
  fs::path record = dir / "args.txt";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);

  MemoryLog log;
  DesktopBrowser browser(&log, script.string());
  const std::string url = "https://example.com/?a=1&b=$(touch " + (dir / "pwned").string() + ");x `id` 'q'";
  ASSERT_TRUE(browser.open(url));
  browser.waitForOpeners();
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  DesktopBrowser missing(&log, (dir / "no-such-opener").string());
  EXPECT_FALSE(missing.open("https://example.com"));
  EXPECT_TRUE(log.contains("no-such-opener"));
  fs::remove_all(dir);
}
