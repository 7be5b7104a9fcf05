// The hash run on Windows: a name the ANSI code page cannot hold is found and
// hashed, and shown as the field holds it; a name past 260 characters goes to
// the system in its long form; a call the system never answers does not hold
// the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "file/file_system_calls_windows.h"
#include "text/wide_text_windows.h"
#include "tests/verify/hash_run_fixture.h"
#include "tests/verify/scripted_pump.h"
#include "verify/main_window_commands.h"

namespace {

TEST_F(HashRunTest, NameOutsideTheAnsiCodePageIsHashed) {
  const std::string utf8 = dir.path().string() + "\\\xce\xb5\xce\xb9\xce\xba\xcf\x8c\xce\xbd\xce\xb1 \xd0\xb6.iso";
  std::ofstream(std::filesystem::path(WideFromUtf8(utf8).value()), std::ios::binary) << content;
  HashFile(utf8, md5);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), SHA1);
  EXPECT_EQ(model.StatusText(), "Success");
  EXPECT_EQ(model.Text(Field::FileField), utf8);
}

std::vector<std::wstring> namesGiven;
void RecordName(const std::wstring& name) { namesGiven.push_back(name); }

// Windows refuses a name of 260 characters or more unless it is made full
// and prefixed with \\?\; Wine accepts it either way, so the names the run
// hands the system are watched: the existence check's and the open's.
TEST_F(HashRunTest, NamePast260CharactersReachesTheSystemInItsLongForm) {
  const std::string folder = dir.path().string() + "\\" + std::string(150, 'f');
  const std::string utf8 = folder + "\\" + std::string(150, 'g') + ".iso";
  std::filesystem::create_directories(std::filesystem::path(WideFromUtf8(folder).value()));
  std::ofstream(std::filesystem::path(WideFromUtf8(utf8).value()), std::ios::binary) << content;
  namesGiven.clear();
  const SystemNameWatcher previous = WatchSystemNames(RecordName);
  HashFile(utf8, md5);
  WatchSystemNames(previous);
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  ASSERT_GE(namesGiven.size(), 2u) << "the existence check and the open";
  for (const std::wstring& given : namesGiven)
    EXPECT_EQ(given.rfind(L"\\\\?\\", 0), 0u) << Utf8FromWide(given);
}

// A share that stops answering holds the call that meets it: the existence
// test, or the open. Wine makes the open in its server process, where such
// a share stops every program at once, so the calls are held here instead,
// where the program asks them of the system: each is held until the window
// has turned its loop a few times more and been asked to close. Neither is
// asked on the window's thread, and the run ends at once, leaving the held
// call behind.
struct HeldCall {
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline int toHold = 0;  // which call, counted from 1
  static inline int calls = 0;
  static inline bool holding = false, released = false;
  static inline std::vector<DWORD> askedOn;

  static void Watch(const std::wstring&) {
    std::unique_lock lock(mutex);
    askedOn.push_back(::GetCurrentThreadId());
    if (++calls != toHold) return;
    holding = true;
    // Held on the window's thread, the call goes on after ten seconds, and
    // the run with it: the test fails then.
    changed.wait_for(lock, std::chrono::seconds(10), [] { return released; });
    holding = false;
    changed.notify_all();
  }
  static bool Holding() {
    const std::lock_guard lock(mutex);
    return holding;
  }
  // Lets the held call go on, and waits until it has.
  static void Release() {
    std::unique_lock lock(mutex);
    released = true;
    changed.notify_all();
    changed.wait(lock, [] { return !holding; });
  }
};

TEST_F(HashRunTest, ACallTheSystemNeverAnswersNeverHoldsTheWindow) {
  struct Case {
    const char* what;
    int call;
    const char* status;
  };
  const Case cases[] = {
      {"the existence test", 1, "Looking for the file..."},
      {"the open", 2, "Generating MD5 sum..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOnceWithMatch();
    HeldCall::toHold = c.call;
    HeldCall::calls = 0;
    HeldCall::released = false;
    HeldCall::askedOn.clear();
    MainWindowCommands commands(model, verifier, toolkit);
    ScriptedPump pump;
    int turnsWhileHeld = 0;
    std::optional<bool> mayClose;
    pump.onTurn = [&](int) {
      if (mayClose || !HeldCall::Holding()) return;
      // Once the status line says what the run waits for.
      if (++turnsWhileHeld >= 3 && model.StatusText() == c.status) mayClose = commands.MayClose();
    };
    const Subscription lent = verifier.LendEventPump(pump);
    const SystemNameWatcher previous = WatchSystemNames(HeldCall::Watch);
    HashFile(name, md5);
    EXPECT_EQ(mayClose, false) << "the window was not asked to close while the call was held";
    EXPECT_TRUE(commands.TakePendingClose());
    ExpectCleared(c.status);
    HeldCall::Release();
    WatchSystemNames(previous);
    ASSERT_EQ(HeldCall::askedOn.size(), static_cast<std::size_t>(c.call));
    for (const DWORD thread : HeldCall::askedOn) EXPECT_NE(thread, ::GetCurrentThreadId());
  }
}

}  // namespace
