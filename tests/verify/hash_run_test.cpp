// The hash run against real files on disk: what the window holds after each
// way a run can end, and what a person sees while it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "file/file_pieces.h"
#include "digest/file_digest.h"
#include "tests/support/fake_read.h"
#include "tests/verify/hash_run_fixture.h"
#include "tests/support/held_sha1.h"
#include "tests/verify/scripted_pump.h"

namespace {

TEST_F(HashRunTest, NamesThatAreNotFilesClearEverythingAndSaySo) {
  struct Case {
    std::string name;
    std::string status;
  };
  const Case cases[] = {
      {"", "Browse to a file"},
      {dir.File("missing"), "That file doesn't exist"},
      {dir.path().string(), "That file doesn't exist"},
      {dir.path().string() + "/", "That file doesn't exist"},
      {name + "/", "That file doesn't exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    RunOnceWithMatch();
    HashFile(c.name, sha1);
    ExpectCleared(c.status);
    EXPECT_EQ(model.Text(Field::Clipfield), SHA1) << "the reference is reloaded";
    EXPECT_EQ(model.Text(Field::FileField), c.name);
  }
}

TEST_F(HashRunTest, ZeroLengthFileGivesTheDigestsOfNoData) {
  HashFile(dir.Write("empty", ""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(model.Text(Field::md5sum), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(model.Text(Field::sha1), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(model.MatchStatusCaption(), "MD5 sum matches");
}

TEST_F(HashRunTest, NameIsUsedExactlyAsTheFieldHoldsIt) {
  const std::string spaced = dir.Write(" spaced name ", content);
  HashFile(spaced, md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.StatusText(), "Success");

  HashFile(dir.File("spaced name"), md5);
  ExpectCleared("That file doesn't exist");
}

// Files as a downloader leaves them: a browser, tar, unzip or cp -p gives a
// file the time it had where it came from, so that its modification time
// is not its change time. Such a file is read and matched like any other.
TEST_F(HashRunTest, FilesWhoseTimeWasSetAreCheckedLikeAnyOther) {
  using namespace std::chrono;
  const auto now = std::filesystem::file_time_type::clock::now();
  const std::filesystem::file_time_type times[] = {
      floor<seconds>(now) - hours(24 * 365 * 20),                         // a whole second, long ago
      floor<seconds>(now) - hours(24 * 365 * 20) + nanoseconds(123456700),  // with a part of a second
      floor<seconds>(now) + hours(24 * 30) + nanoseconds(500000000),       // ahead of this clock
  };
  for (const auto& time : times) {
    SCOPED_TRACE(time.time_since_epoch().count());
    const std::string download = dir.Write("download-" + std::to_string(time.time_since_epoch().count()), content);
    std::filesystem::last_write_time(download, time);
    HashFile(download, sha1);
    EXPECT_EQ(model.Text(Field::md5sum), MD5);
    EXPECT_EQ(model.Text(Field::sha1), SHA1);
    EXPECT_EQ(model.StatusText(), "Success");
  }
}

// One read feeds both digests: a read that fails anywhere leaves neither.
TEST_F(HashRunTest, ReadFailureInMidFileShowsNoDigestAndNoVerdict) {
  const std::string large = dir.Write("large.iso", std::string(5 << 20, 'l'));
  RunOnceWithMatch();
  const ReadFailsAfter failing(3);
  HashFile(large, md5);
  ExpectCleared("Error opening file: " + large);
}

TEST_F(HashRunTest, TypedReferenceIsReplacedByTheClipboardAtTheStart) {
  HashFile(name, md5);
  model.SetText(Field::Clipfield, "typed by hand");
  verifier.CalcHashes();
  EXPECT_EQ(model.Text(Field::Clipfield), MD5);
  EXPECT_EQ(model.StatusText(), "Success");
}

TEST_F(HashRunTest, TwoRunsInARowLeaveTheSameWindow) {
  const auto snapshot = [this] {
    return std::vector<std::string>{model.Text(Field::FileField), model.Text(Field::md5sum),
                                    model.Text(Field::sha1),      model.Text(Field::Clipfield),
                                    model.MatchStatusCaption(),   std::to_string(model.MatchStatusColor()),
                                    model.StatusText()};
  };
  HashFile(name, " " + sha1.substr(0, 20));
  const auto first = snapshot();
  verifier.CalcHashes();
  EXPECT_EQ(snapshot(), first);
}

// What the window shows at each repaint, and every status text in order
// with whether the progress bar shows at that moment.
TEST_F(HashRunTest, PersonSeesProgressAtThreeRepaintsThenTheVerdict) {
  RunOnceWithMatch();
  std::vector<std::string> statuses, repaints;
  const Subscription statusWatch = model.OnElementChanged([&](Element element) {
    if (element == Element::StatusBar1)
      statuses.push_back(model.StatusText() + (model.Progress().reading ? " (progress)" : ""));
  });
  const Subscription paintWatch = model.OnRepaint([&] {
    repaints.push_back(model.StatusText() + " | md5 " + model.Text(Field::md5sum) + " | sha1 " +
                       model.Text(Field::sha1) + " | " + model.MatchStatusCaption());
  });
  HashFile(name, sha1);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Generating MD5 sum...", "Generating SHA-1 hash... (progress)",
                                                "Done", "Success"}));
  EXPECT_EQ(repaints, (std::vector<std::string>{
                          "Generating MD5 sum... | md5  | sha1  | ",
                          "Generating MD5 sum... | md5 " + MD5 + " | sha1  | ",
                          "Generating SHA-1 hash... | md5 " + MD5 + " | sha1  | ",
                      }));
  EXPECT_EQ(model.MatchStatusCaption(), "SHA-1 hash matches");
}

// A run long enough to wait: the window's loop turns, and at every turn a
// run is under way; once the file is open, its progress is that of a
// reading of this file, never going back, and no turn after shows the file
// unopened.
TEST_F(HashRunTest, WindowLoopTurnsWithTheProgressWhileTheRunWaits) {
  constexpr std::uint64_t kSize = std::uint64_t{256} << 20;
  const std::string large = dir.File("large.img");
  std::filesystem::resize_file(dir.Write("large.img", ""), kSize);  // sparse: zeros
  OracleDigest oracle(OracleAlgorithm::Md5);
  const std::string zeros(1 << 20, '\0');
  for (std::uint64_t at = 0; at < kSize; at += zeros.size()) oracle.Update(zeros.data(), zeros.size());

  ScriptedPump pump;
  std::vector<RunProgress> seen;
  pump.onTurn = [&](int) { seen.push_back(model.Progress()); };
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(large, oracle.FinishHex());

  EXPECT_EQ(model.StatusText(), "Success");
  ASSERT_FALSE(seen.empty());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i].running);
    if (!seen[i].reading) {
      EXPECT_EQ(seen[i], (RunProgress{.running = true})) << "turn " << i;
      EXPECT_TRUE(i == 0 || !seen[i - 1].reading) << "turn " << i;
      continue;
    }
    EXPECT_EQ(seen[i].total, kSize);
    EXPECT_LE(seen[i].done, kSize);
    if (i > 0) {
      EXPECT_GE(seen[i].done, seen[i - 1].done);
    }
  }
  EXPECT_TRUE(seen.back().reading);
  EXPECT_EQ(model.Progress(), RunProgress{}) << "the progress bar is gone after the run";
}

// The last progress the window shows, as the SHA-1 text appears, is the
// whole file: brought up to date once the digest the run waited for is
// done, not left as it stood at the loop's last turn. SHA-1 is held at its
// first piece until the MD5 text is shown, so that the loop turns while
// it waits.
TEST_F(HashRunTest, ProgressIsUpToDateWhenTheDigestsAppear) {
  const std::size_t size = ReadAheadChunkSize(FileReadPieceSize) * 3 / 2;
  const std::string large = dir.Write("large.iso", std::string(size, 'p'));
  const HeldSha1 held;
  ScriptedPump pump;
  pump.onTurn = [&](int) {
    if (!model.Text(Field::md5sum).empty()) HeldSha1::Release();
  };
  std::optional<RunProgress> shownWithSha1;
  const Subscription watch = model.OnElementChanged([&](Element element) {
    if (element == Element::sha1 && !model.Text(Field::sha1).empty()) shownWithSha1 = model.Progress();
  });
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(large, "");
  ASSERT_TRUE(shownWithSha1.has_value());
  EXPECT_EQ(*shownWithSha1, (RunProgress{true, true, std::uint64_t{size}, std::uint64_t{size}}));
  EXPECT_EQ(model.StatusText(), "File does not match either hash");
}

// Whatever the window lets through while a run waits does not start a
// second run inside the first.
TEST_F(HashRunTest, RunIsNeverEnteredTwice) {
  const std::string large = dir.Write("large.iso", std::string(64 << 20, 'x'));
  ScriptedPump pump;
  pump.onTurn = [&](int) { verifier.CalcHashes(); };
  const Subscription lent = verifier.LendEventPump(pump);
  std::vector<std::string> statuses;
  const Subscription statusWatch = model.OnElementChanged([&](Element element) {
    if (element == Element::StatusBar1) statuses.push_back(model.StatusText());
  });
  HashFile(large, "");
  EXPECT_GT(pump.turns, 0);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Generating MD5 sum...", "Generating SHA-1 hash...", "Done",
                                                "File does not match either hash"}));
  EXPECT_EQ(model.Text(Field::md5sum), ToUnicodeUpper(OracleHex(OracleAlgorithm::Md5, std::string(64 << 20, 'x'))));
}

// The window closes while a run reads a large file: the run ends soon, shows
// nothing more, and takes its progress bar with it.
TEST_F(HashRunTest, ClosingDuringARunEndsIt) {
  const std::string large = dir.Write("large.iso", std::string(256 << 20, 'c'));
  ScriptedPump pump;
  bool stopped = false;
  pump.onTurn = [&](int) {
    if (!model.Progress().reading || std::exchange(stopped, true)) return;
    verifier.StopRun();
  };
  const Subscription lent = verifier.LendEventPump(pump);
  HashFile(large, md5);
  EXPECT_TRUE(stopped);
  ExpectStoppedDuringMd5();
}

}  // namespace
