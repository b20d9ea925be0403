/*
 * Checks that the build number is trimmed before joining the version and dropped when blank.
 */
#include "app/boot/app.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(App, VersionLabel) {
  EXPECT_EQ(App::versionLabel("1.4.0", " 57 "), "1.4.0.57");
  EXPECT_EQ(App::versionLabel("1.4.0", "  "), "1.4.0");
  EXPECT_EQ(App::versionLabel("1.4.0", ""), "1.4.0");
}

}  // namespace
}  // namespace gs
