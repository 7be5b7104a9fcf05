// The hash run against real files on disk: what the window holds after each
// way a run can end, and what a person sees while it runs.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/fake_read.h"
#include "tests/support/hashed_file.h"
#include "tests/support/lock_holder.h"

namespace {

// Drives whole hash runs and reads the outcome from the model's texts, verdict caption and colour.
// HashFile starts a run with a file name and a reference, while verifier.CalcHashes() repeats one
// with the file field and clipboard as they stand. Many tests first call RunOnceWithMatch, then
// put a lock, a failing read or a watcher in place, and only then start the run under test. That
// order matters, because the first run has to succeed undisturbed.
class HashRunTest : public ::testing::Test, protected HashedFileFixture {
 protected:
  // The file name and the reference are not checked here, since both stay in the window after a
  // failed run. It doesn't fit a failure in the SHA-1 pass, where the MD5 text remains.
  void ExpectCleared(const std::string& status) {
    EXPECT_EQ(model.Text(Field::md5sum), "");
    EXPECT_EQ(model.Text(Field::sha1), "");
    EXPECT_EQ(model.MatchStatusCaption(), "");
    EXPECT_EQ(model.MatchStatusColor(), clNone);
    EXPECT_EQ(model.StatusText(), status);
  }
  // Leaves a verdict standing, so that each test sees the run clear it.
  void RunOnceWithMatch() {
    HashFile(name, md5);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(model.MatchStatusColor(), clGreen);
  }
};

TEST_F(HashRunTest, NamesThatAreNotFilesClearEverythingAndSaySo) {
  struct Case {
    std::string name;
    std::string status;
  };
  // The last case adds a slash to the name of a real file. The system then expects a directory, so
  // the lookup fails although the file is there.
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
    // The run before used the MD5 as its reference. Passing the SHA-1 now lets the check on
    // Clipfield tell a reloaded reference from one left over.
    HashFile(c.name, sha1);
    ExpectCleared(c.status);
    EXPECT_EQ(model.Text(Field::Clipfield), SHA1) << "the reference is reloaded";
    EXPECT_EQ(model.Text(Field::FileField), c.name);
  }
}

TEST_F(HashRunTest, ZeroLengthFileGivesTheDigestsOfNoData) {
  // The reference is in lower case and the digest is shown in upper case; they must still match.
  HashFile(dir.Write("empty", ""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(model.Text(Field::md5sum), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(model.Text(Field::sha1), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(model.MatchStatusCaption(), "MD5 sum matches");
}

// A FIFO or a device exists, so it passes the existence test; the open then
// refuses it, and the run says so instead of hanging or showing the digest
// of a stream.
TEST_F(HashRunTest, StreamsPassTheExistenceTestAndFailAtTheOpen) {
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& special : {fifo, std::string("/dev/null"), std::string("/dev/zero")}) {
    RunOnceWithMatch();
    HashFile(special, md5);
    ExpectCleared("Error opening file: " + special);
  }
}

TEST_F(HashRunTest, NameIsUsedExactlyAsTheFieldHoldsIt) {
  // It holds the fixture's own content, so the known MD5 applies. No file with the trimmed name
  // exists, so a run that stripped the blanks would find nothing.
  const std::string spaced = dir.Write(" spaced name ", content);
  HashFile(spaced, md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.StatusText(), "Success");

  HashFile(dir.File("spaced name"), md5);
  ExpectCleared("That file doesn't exist");
}

TEST_F(HashRunTest, FileLockedByAnotherProcessIsAnErrorWithNoDigest) {
  RunOnceWithMatch();
  const ExclusiveLockHolder holder(name);
  HashFile(name, md5);
  ExpectCleared("Error opening file: " + name);
}

TEST_F(HashRunTest, ReadFailureDuringSha1KeepsTheMd5TextAndNoVerdict) {
  RunOnceWithMatch();
  // The first end of file closes the MD5 pass, so that digest is already in the window when the
  // SHA-1 pass fails. The status text is the same one used for a failed open.
  const ReadFailsAfterFirstEnd failing;
  HashFile(name, md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), "");
  EXPECT_EQ(model.MatchStatusCaption(), "");
  EXPECT_EQ(model.MatchStatusColor(), clNone);
  EXPECT_EQ(model.StatusText(), "Error opening file: " + name);
}

// Between the MD5 and the SHA-1 pass another program puts a new version of
// the file in place; a digest of each version would describe no one file.
struct ReplaceAfterFirstPass {
  // Read is handed over as a plain function with no object behind it, so what it needs is static
  // and must be set before it is installed.
  static inline std::string name, replacement;
  static inline bool done = false;
  static ssize_t Read(int fd, void* buffer, std::size_t count) {
    const ssize_t n = ::read(fd, buffer, count);
    // A read of 0 bytes is the end of the first pass. The flag limits the rename to once, as the
    // replacement is no longer under its old name afterwards.
    if (n == 0 && !done) {
      done = true;
      std::filesystem::rename(replacement, name);
    }
    return n;
  }
};

TEST_F(HashRunTest, FileReplacedBetweenTheTwoPassesIsAnError) {
  RunOnceWithMatch();
  ReplaceAfterFirstPass::name = name;
  ReplaceAfterFirstPass::replacement = dir.Write("new-version", "a different file");
  ReplaceAfterFirstPass::done = false;
  // Installed only after RunOnceWithMatch, whose own end of file would otherwise trigger the
  // rename too early.
  const ScopedSystemRead replacing(ReplaceAfterFirstPass::Read);
  HashFile(name, md5);
  // Shows that the swap really took place, so the error below can be put down to it.
  EXPECT_TRUE(ReplaceAfterFirstPass::done);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), "");
  EXPECT_EQ(model.MatchStatusColor(), clNone);
  EXPECT_EQ(model.StatusText(), "Error opening file: " + name);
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
  // A leading blank and only 20 of the 40 digits: if the first run left an altered reference that
  // the second run picked up, the snapshots would differ.
  HashFile(name, " " + sha1.substr(0, 20));
  const auto first = snapshot();
  verifier.CalcHashes();
  EXPECT_EQ(snapshot(), first);
}

// What the window shows at each repaint, and every status text in order.
TEST_F(HashRunTest, PersonSeesProgressAtThreeRepaintsThenTheVerdict) {
  RunOnceWithMatch();
  std::vector<std::string> statuses, repaints;
  // Subscribed after the first run, so the lists hold the second run only. They are declared
  // before the subscriptions and so outlive them.
  const Subscription statusWatch = model.OnElementChanged([&](Element element) {
    if (element == Element::StatusBar1) statuses.push_back(model.StatusText());
  });
  const Subscription paintWatch = model.OnRepaint([&] {
    repaints.push_back(model.StatusText() + " | md5 " + model.Text(Field::md5sum) + " | sha1 " +
                       model.Text(Field::sha1) + " | " + model.MatchStatusCaption());
  });
  HashFile(name, sha1);
  // "Done" is in this list but in no repaint below, because "Success" replaces it before the
  // window is painted again.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Generating MD5 sum...", "Generating SHA-1 hash...",
                                                "Done", "Success"}));
  // The caption is empty even at the first repaint, so the earlier verdict is gone before any
  // hashing shows. The SHA-1 text and the new verdict come after the third.
  EXPECT_EQ(repaints, (std::vector<std::string>{
                          "Generating MD5 sum... | md5  | sha1  | ",
                          "Generating MD5 sum... | md5 " + MD5 + " | sha1  | ",
                          "Generating SHA-1 hash... | md5 " + MD5 + " | sha1  | ",
                      }));
  EXPECT_EQ(model.MatchStatusCaption(), "SHA-1 hash matches");
}

}  // namespace
