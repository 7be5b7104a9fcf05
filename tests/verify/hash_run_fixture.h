// The hash run over a real file, with the checks of what a run leaves
// behind.
#pragma once

#include <gtest/gtest.h>

#include "tests/verify/hashed_file.h"

class HashRunTest : public ::testing::Test, protected HashedFileFixture {
 protected:
  void ExpectCleared(const std::string& status) {
    EXPECT_EQ(model.Text(Field::md5sum), "");
    EXPECT_EQ(model.Text(Field::sha1), "");
    EXPECT_EQ(model.MatchStatusCaption(), "");
    EXPECT_EQ(model.MatchStatusColor(), clNone);
    EXPECT_EQ(model.StatusText(), status);
  }
  // A run stopped while MD5 was being computed: nothing more was shown, and
  // the progress bar has gone.
  void ExpectStoppedDuringMd5() {
    EXPECT_EQ(model.Text(Field::md5sum), "");
    EXPECT_EQ(model.StatusText(), "Generating MD5 sum...");
    EXPECT_EQ(model.Progress(), RunProgress{});
  }
  // Leaves a verdict standing, so that each test sees the run clear it.
  void RunOnceWithMatch() {
    HashFile(name, md5);
    ASSERT_EQ(model.MatchStatusColor(), clGreen);
  }
};
