// The rules of the main window model: the digest fields' capitals, equal
// writes, the Clipfield change handler, the verdict colour, the
// subscriptions to its changes and the run's progress.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/main_window_model.h"

namespace {

// Records what the model announces and how the Clipfield handler sees it.
struct Recorder {
  explicit Recorder(MainWindowModel& model)
      : changed(model.OnElementChanged([this](Element element) { changes.push_back(element); })),
        clipfield(model.OnClipfieldChange([this, &model] { clipfieldSeen.push_back(model.Text(Field::Clipfield)); })) {}
  std::vector<Element> changes;
  std::vector<std::string> clipfieldSeen;
  Subscription changed, clipfield;
};

TEST(MainWindowModel, DigestFieldsGiveBackCapitalsAndFileFieldKeepsCase) {
  MainWindowModel model;
  model.SetText(Field::md5sum, "d41d8cd98f00b204e9800998ecf8427e");
  model.SetText(Field::sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  model.SetText(Field::FileField, "/tmp/Some File.iso");
  EXPECT_EQ(model.Text(Field::md5sum), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(model.Text(Field::sha1), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(model.Text(Field::FileField), "/tmp/Some File.iso");
}

TEST(MainWindowModel, ClipfieldChangeSeesTheUpperCaseTextOnEveryRun) {
  MainWindowModel model;
  Recorder recorder(model);
  model.SetText(Field::Clipfield, "abc");
  ASSERT_FALSE(recorder.clipfieldSeen.empty());
  for (const std::string& seen : recorder.clipfieldSeen) EXPECT_EQ(seen, "ABC");
}

TEST(MainWindowModel, EqualWritesChangeNothingAndNotifyNobody) {
  MainWindowModel model;
  model.SetText(Field::Clipfield, "ABC");
  model.SetText(Field::FileField, "name");
  model.SetMatchStatusCaption("No match");
  model.SetMatchStatusColor(clRed);
  model.SetStatusText("Done");
  model.SetProgress({true, true, 10, 100});
  Recorder recorder(model);

  model.SetText(Field::Clipfield, "ABC");
  model.SetText(Field::Clipfield, "abc");  // its upper-case form is what the field holds
  model.SetText(Field::FileField, "name");
  model.SetMatchStatusCaption("No match");
  model.SetMatchStatusColor(clRed);
  model.SetStatusText("Done");
  model.SetProgress({true, true, 10, 100});
  EXPECT_TRUE(recorder.changes.empty());
  EXPECT_TRUE(recorder.clipfieldSeen.empty());

  // A change is announced, the progress's too: a screen reader reads the
  // progress bar from it.
  model.SetText(Field::FileField, "NAME");
  model.SetText(Field::Clipfield, "abd");
  model.SetProgress({true, true, 20, 100});
  EXPECT_EQ(recorder.changes, (std::vector<Element>{Element::FileField, Element::Clipfield, Element::Progress}));
  EXPECT_EQ(recorder.clipfieldSeen, (std::vector<std::string>{"ABD"}));
}

TEST(MainWindowModel, OnlyClipfieldRunsTheChangeHandler) {
  MainWindowModel model;
  Recorder recorder(model);
  model.SetText(Field::FileField, "f");
  model.SetText(Field::md5sum, "m");
  model.SetText(Field::sha1, "s");
  EXPECT_TRUE(recorder.clipfieldSeen.empty());
}

TEST(MainWindowModel, VerdictColourStartsAndEndsAsNone) {
  MainWindowModel model;
  EXPECT_EQ(model.MatchStatusColor(), clNone);
  EXPECT_EQ(model.MatchStatusCaption(), "");
  model.SetMatchStatusCaption("MD5 sum matches");
  model.SetMatchStatusColor(clGreen);
  EXPECT_EQ(model.MatchStatusColor(), clGreen);
  EXPECT_EQ(model.MatchStatusCaption(), "MD5 sum matches");
  model.SetMatchStatusCaption("");
  model.SetMatchStatusColor(clNone);
  EXPECT_EQ(model.MatchStatusColor(), clNone);
  EXPECT_EQ(model.MatchStatusCaption(), "");
}

TEST(MainWindowModel, RepaintCallsTheWindowsHookWhenThereIsOne) {
  MainWindowModel model;
  model.RepaintNow();  // no window yet: nothing to paint
  int repaints = 0;
  const Subscription painting = model.OnRepaint([&repaints] { ++repaints; });
  model.RepaintNow();
  EXPECT_EQ(repaints, 1);
}

// Two parties listening to the same model: each hears every change, and one
// that stops listening leaves the other's subscription alone.
TEST(MainWindowModel, EndingOneSubscriptionLeavesTheOthers) {
  MainWindowModel model;
  auto first = std::make_unique<Recorder>(model);
  Recorder second(model);
  model.SetText(Field::Clipfield, "one");
  first.reset();
  model.SetText(Field::Clipfield, "two");
  EXPECT_EQ(second.clipfieldSeen, (std::vector<std::string>{"ONE", "TWO"}));
  EXPECT_EQ(second.changes, (std::vector<Element>{Element::Clipfield, Element::Clipfield}));
}

// A subscription given another registration ends the one it held: the
// handler it replaced is heard from no more.
TEST(MainWindowModel, ReassignedSubscriptionEndsTheOneItHeld) {
  MainWindowModel model;
  std::vector<std::string> calls;
  Subscription subscription = model.OnClipfieldChange([&] { calls.push_back("first"); });
  subscription = model.OnClipfieldChange([&] { calls.push_back("second"); });
  model.SetText(Field::Clipfield, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// A handler that ends another's subscription while a change is being
// announced: the ended one is not called any more, not even for this change.
TEST(MainWindowModel, SubscriptionEndedDuringANotificationIsNotCalled) {
  MainWindowModel model;
  std::vector<std::string> calls;
  Subscription second;
  const Subscription first = model.OnClipfieldChange([&] {
    calls.push_back("first");
    second.Cancel();
  });
  second = model.OnClipfieldChange([&] { calls.push_back("second"); });
  model.SetText(Field::Clipfield, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// The progress bar's value: a share of the file's size, never past the end,
// and none for a pipe, whose size nobody knows.
TEST(RunProgress, PercentIsTheShareDigestedOfAKnownSize) {
  struct Case {
    RunProgress progress;
    std::optional<int> percent;
  };
  const Case cases[] = {
      {{true, true, 0, 200}, 0},
      {{true, true, 50, 200}, 25},
      {{true, true, 199, 200}, 99},
      {{true, true, 200, 200}, 100},
      {{true, true, 300, 200}, 100},
      {{true, true, 0, 0}, 100},
      {{true, true, std::uint64_t{6} << 30, std::uint64_t{8} << 30}, 75},
      {{true, true, 4096, std::nullopt}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress.done) + " of " +
                 (c.progress.total ? std::to_string(*c.progress.total) : "a pipe"));
    EXPECT_EQ(c.progress.Percent(), c.percent);
  }
}

}  // namespace
