/*
 * Checks how the desktop's wish for reduced motion is read from GTK settings files, by pointing
 * XDG_CONFIG_HOME at a temporary directory for each case and restoring it afterwards.
 */
#include "engine/core/os.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.hpp"

namespace {

// The desktop's wish for less motion, as GTK keeps it.
TEST(OsReducedMotion, ReadsGtksAnimationSetting) {
  struct Case {
    const char* file;  // under XDG_CONFIG_HOME; none: no file at all
    const char* text;
    bool asks;
  };
  const Case cases[] = {
      {nullptr, "", false},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations = false\n", true},
      {"gtk-3.0/settings.ini", "[Settings]\r\ngtk-enable-animations=0\r\n", true},
      {"gtk-4.0/settings.ini", "[Settings]\ngtk-enable-animations=false\n", true},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=true\n", false},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-theme-name=Adwaita\n", false},
      {"gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations-extra=false\n", false},
  };
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate the pointer from getenv; after the loop, before
  // is only tested for null.
  const std::string kept = before ? before : "";
  for (const Case& c : cases) {
    // A fresh directory for each case keeps one case's file from answering for the next.
    test_support::TempDir config;
    if (c.file) config.write(c.file, c.text);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    EXPECT_EQ(engine::Os::desktop_asks_for_reduced_motion(), c.asks) << c.text;
  }
  if (before) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
