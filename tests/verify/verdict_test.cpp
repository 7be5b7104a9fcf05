// The verdict: clipboard contents against a hashed file, what the user does
// in Clipfield afterwards, and a clipboard owner that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "tests/verify/hashed_file.h"
#include "tests/verify/scripted_pump.h"
#include "verify/main_window_commands.h"

namespace {

using namespace std::string_literals;

class VerdictTest : public ::testing::Test, protected HashedFileFixture {
 protected:
  void ExpectVerdict(const std::string& caption, TColor colour, const std::string& status,
                     const std::string& clipfield) {
    EXPECT_EQ(model.MatchStatusCaption(), caption);
    EXPECT_EQ(model.MatchStatusColor(), colour);
    EXPECT_EQ(model.StatusText(), status);
    EXPECT_EQ(model.Text(Field::Clipfield), clipfield);
  }
  void ExpectMd5Match(const std::string& clipfield) {
    ExpectVerdict("MD5 sum matches", clGreen, "Success", clipfield);
  }
  void ExpectSha1Match(const std::string& clipfield) {
    ExpectVerdict("SHA-1 hash matches", clTeal, "Success", clipfield);
  }
  void ExpectNoMatch(const std::string& clipfield) {
    ExpectVerdict("No match", clRed, "File does not match either hash", clipfield);
  }
};

enum class Outcome { Md5, Sha1, NoMatch };

struct ClipboardCase {
  const char* what;
  std::string clipboard;
  Outcome outcome;
  // What is left of the clipboard text once it is cut to 40 bytes, trimmed and put in capitals.
  std::string clipfield;
};

TEST_F(VerdictTest, ClipboardContentsAgainstAHashedFile) {
  // The cut comes before the trim: a space and SHA-1 make 41 bytes, the cut drops the last digit,
  // and the trim then leaves 39. A character split by the limit goes whole, so 39 letters and a
  // two-byte character leave 39 bytes. Text ends at the first NUL, so a leading NUL counts as no
  // text, whereas spaces are text that trims to nothing.
  const ClipboardCase cases[] = {
      {"MD5 in lowercase", md5, Outcome::Md5, MD5},
      {"SHA-1 in capitals", SHA1, Outcome::Sha1, SHA1},
      {"SHA-1, two spaces and a name: the limit leaves the digest", sha1 + "  download.iso",
       Outcome::Sha1, SHA1},
      {"MD5, two spaces and a name: 8 bytes of it stay", md5 + "  download.iso", Outcome::NoMatch,
       MD5 + "  DOWNLO"},
      {"MD5 and a line end", md5 + "\r\n", Outcome::Md5, MD5},
      {"SHA-1 and a line end: the limit cuts it", sha1 + "\r\n", Outcome::Sha1, SHA1},
      {"a space and SHA-1: the limit cuts the last digit", " " + sha1, Outcome::NoMatch,
       SHA1.substr(0, 39)},
      {"a space and MD5", " " + md5, Outcome::Md5, MD5},
      {"tab, MD5 and tab", "\t" + md5 + "\t", Outcome::Md5, MD5},
      {"no text (a picture only)", "", Outcome::NoMatch, "NO TEXT WAS IN THE CLIPBOARD"},
      {"spaces only", "      ", Outcome::NoMatch, ""},
      {"MD5, then a NUL and more", md5 + "\0trailing"s, Outcome::Md5, MD5},
      {"a NUL first", "\0"s + md5, Outcome::NoMatch, "NO TEXT WAS IN THE CLIPBOARD"},
      {"the limit inside a two-byte character", std::string(39, 'a') + "\xc3\xa9",
       Outcome::NoMatch, std::string(39, 'A')},
      {"the limit inside a four-byte character", std::string(38, 'a') + "\xf0\x9f\x98\x80",
       Outcome::NoMatch, std::string(38, 'A')},
      {"a no-break space is not trimmed", md5 + "\xc2\xa0", Outcome::NoMatch, MD5 + "\xc2\xa0"},
  };
  for (const ClipboardCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The same window serves every case, so each run must also replace the verdict the previous
    // case left.
    HashFile(name, c.clipboard);
    EXPECT_EQ(model.Text(Field::md5sum), MD5);
    EXPECT_EQ(model.Text(Field::sha1), SHA1);
    switch (c.outcome) {
      case Outcome::Md5: ExpectMd5Match(c.clipfield); break;
      case Outcome::Sha1: ExpectSha1Match(c.clipfield); break;
      case Outcome::NoMatch: ExpectNoMatch(c.clipfield); break;
    }
  }
}

TEST_F(VerdictTest, TypingTheDigestMatchesOnlyWithTheLastCharacter) {
  HashFile(name, "something else");
  std::string typed;
  // Stops one digit short: the 32 digits of an MD5 give prefixes of 1 to 31, none of which may
  // match.
  for (std::size_t i = 0; i + 1 < md5.size(); ++i) {
    typed += md5[i];
    model.SetText(Field::Clipfield, typed);
    ASSERT_EQ(model.MatchStatusCaption(), "No match") << "after " << typed;
  }
  model.SetText(Field::Clipfield, md5);
  ExpectMd5Match(MD5);
}

TEST_F(VerdictTest, SpacesAtTheEndsGoAtOnceAndSpacesInsideStay) {
  HashFile(name, md5);
  model.SetText(Field::Clipfield, MD5 + " ");
  ExpectMd5Match(MD5);
  model.SetText(Field::Clipfield, MD5.substr(0, 10) + " " + MD5.substr(10));
  ExpectNoMatch(MD5.substr(0, 10) + " " + MD5.substr(10));
}

TEST_F(VerdictTest, TextOver40BytesTypedByTheUserStaysWhole) {
  HashFile(name, md5);
  // 57 bytes, trimmed to 54. The 40-byte limit holds for text loaded from the clipboard, not for
  // edits; trimming and then cutting here would leave a bare SHA-1 that matches.
  const std::string pasted = "  " + sha1 + "  download.iso\n";
  model.SetText(Field::Clipfield, pasted);
  ExpectNoMatch(SHA1 + "  DOWNLOAD.ISO");
}

TEST_F(VerdictTest, DeletingTheReferenceKeepsTheVerdict) {
  HashFile(name, sha1);
  model.SetText(Field::Clipfield, "");
  ExpectSha1Match("");
}

TEST_F(VerdictTest, NothingHappensInClipfieldBeforeAFileIsHashed) {
  // With no run before it, the edit is put in capitals but neither trimmed nor judged.
  model.SetText(Field::Clipfield, "  " + md5 + "  ");
  EXPECT_EQ(model.Text(Field::Clipfield), "  " + MD5 + "  ");
  EXPECT_EQ(model.MatchStatusCaption(), "");
  EXPECT_EQ(model.MatchStatusColor(), clNone);
  EXPECT_EQ(model.StatusText(), "");
}

// A run that ended after the MD5 text and before the SHA-1 text leaves an
// empty sha1, which never matches.
TEST_F(VerdictTest, WithoutAnSha1TextOnlyMd5CanMatch) {
  HashFile(name, "");
  // Blanks the text of a completed run to reach that state.
  model.SetText(Field::sha1, "");
  model.SetText(Field::Clipfield, md5);
  ExpectMd5Match(MD5);
  // The space trims to nothing, equal to the empty sha1, yet must not match. Setting an empty text
  // instead would keep the MD5 verdict and prove nothing.
  model.SetText(Field::Clipfield, " ");
  ExpectNoMatch("");
}

// The user's change runs UpdateStatus; its trim writes Clipfield back, which
// runs one nested UpdateStatus that finds nothing left to trim. Each write
// of Clipfield is one change: exactly two means the nesting stopped there.
// The watcher subscribed after the verifier, so both times it sees the text
// the verifier has already trimmed.
TEST_F(VerdictTest, NestedUpdateStatusGoesOneLevelDeep) {
  HashFile(name, md5);
  // Declared before the subscription whose callback fills it, so it is destroyed after it.
  std::vector<std::string> seen;
  const Subscription watching =
      model.OnClipfieldChange([&] { seen.push_back(model.Text(Field::Clipfield)); });
  model.SetText(Field::Clipfield, "\r\n  " + sha1 + " \t");
  EXPECT_EQ(seen, (std::vector<std::string>{SHA1, SHA1}));
  ExpectSha1Match(SHA1);
}

// A clipboard whose owner lists its formats and never hands over its text,
// as a remote desktop's or a virtual machine's clipboard bridge does once
// its far end has gone; the call that asked is let go when the test ends.
// (A window that waited for it would get its text after ten seconds, and
// fail the test then.)
class SilentClipboard : public ClipboardSource {
 public:
  std::string Text() const override {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return released; });
    return "too late";
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released = true;
    }
    released_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable released_;
  bool released = false;
};

// Such an owner is given up on at every load, with the window's loop turning
// meanwhile: at the window's creation, at a run (which goes on to its
// verdict as with an empty clipboard), and a close asked for while a run
// waits on it ends the run at once, with nothing written.
TEST(ClipboardOwner, OneThatNeverHandsOverItsTextIsGivenUpOn) {
  TempDir dir;
  const std::string name = dir.Write("download.iso", "The file a publisher meant.\n");
  MainWindowModel model;
  const auto silent = std::make_shared<SilentClipboard>();
  Verifier verifier(model, silent);
  RecordingToolkit toolkit;
  MainWindowCommands commands(model, verifier, toolkit);
  ScriptedPump pump;
  const Subscription lent = verifier.LendEventPump(pump);

  commands.FillFields({name});
  EXPECT_EQ(model.Text(Field::Clipfield), "NO TEXT WAS IN THE CLIPBOARD");
  EXPECT_GT(pump.turns, 0) << "the window's loop did not turn while the clipboard was asked";

  commands.ActivateForm();
  EXPECT_EQ(model.Text(Field::Clipfield), "NO TEXT WAS IN THE CLIPBOARD");
  EXPECT_EQ(model.MatchStatusCaption(), "No match");
  EXPECT_EQ(model.StatusText(), "File does not match either hash");

  model.SetText(Field::Clipfield, "typed by hand");
  std::optional<bool> mayClose;
  pump.onTurn = [&](int) {
    if (!mayClose) mayClose = commands.MayClose();
  };
  commands.ResetFields();
  EXPECT_EQ(mayClose, false);
  EXPECT_TRUE(commands.TakePendingClose());
  EXPECT_EQ(model.Text(Field::Clipfield), "TYPED BY HAND") << "a stopped load wrote the field";
  EXPECT_EQ(model.StatusText(), "File does not match either hash") << "the stopped run went on";
  EXPECT_EQ(model.Progress(), RunProgress{});
  silent->Release();
}

}  // namespace
