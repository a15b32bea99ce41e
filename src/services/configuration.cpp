#include "services/configuration.h"

#include "platform/core/runtime.h"

const std::string& Configuration_name() {
  return rt().info().config;
}

bool Configuration_is(const char* name) {
  return Runtime::exists() && Configuration_name() == name;
}

bool Configuration_isMobile() {
  return Configuration_is(kConfigMobile) || Configuration_is(kConfigMobileQuorvane);
}

Sdks* Configuration_sdks() {
  return Runtime::exists() ? rt().services().sdks : nullptr;
}
