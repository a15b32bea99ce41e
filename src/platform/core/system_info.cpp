/*
 * Combines compile-time defaults for the system kind and configuration with values given at run
 * time; a non-empty argument wins.
 */
#include "platform/core/system.h"

#ifdef __APPLE__
#include <TargetConditionals.h>
#endif

#ifndef ZERINDEL_CONFIG_NAME
#define ZERINDEL_CONFIG_NAME "Desktop"
#endif

std::string defaultOsKind() {
#if defined(_WIN32)
  return "windows";
#elif defined(__EMSCRIPTEN__)
  return "web";
#elif defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  // This test must precede the plain __APPLE__ one, which also holds on iOS.
  return "ios";
#elif defined(__APPLE__)
  return "macos";
#else
  return "linux";
#endif
}

std::string defaultConfigName() {
  return ZERINDEL_CONFIG_NAME;
}

bool isKnownOsKind(const std::string& os) {
  for (const char* kind : {"windows", "linux", "macos", "android", "ios", "web"})
    if (os == kind) return true;
  return false;
}

SystemInfo makeSystemInfo(const std::string& os, const std::string& config) {
  SystemInfo info;
  // The given kind is taken as it is, without asking isKnownOsKind.
  info.os = os.empty() ? defaultOsKind() : os;
  info.config = config.empty() ? defaultConfigName() : config;
  return info;
}
