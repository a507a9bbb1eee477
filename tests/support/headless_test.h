#pragma once
// A test fixture with the headless platform in place and the shared generators at their start
// value; the platform is taken away again afterwards.
#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "shell/system_services.h"

class HeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    gPlatform = &platform;
    ResetRandomGenerators();
  }
  void TearDown() override { gPlatform = nullptr; }

  HeadlessPlatform platform;
};
