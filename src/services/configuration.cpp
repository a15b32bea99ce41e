/*
 * Answers which build configuration is running by comparing the runtime's configuration name with
 * fixed names, and hands out the runtime's SDK set.
 */
#include "services/configuration.h"

#include "platform/core/runtime.h"

const std::string& configurationName() {
  return rt().info().config;
}

bool isConfiguration(const char* name) {
  return configurationName() == name;
}

bool isMobileConfiguration() {
  return isConfiguration(kConfigMobile) || isConfiguration(kConfigMobileQuorvane);
}

bool hintIsFree() {
  return rt().info().isDesktop() || isConfiguration(kConfigWeb);
}

Sdks* configurationSdks() {
  return rt().services().sdks;
}
