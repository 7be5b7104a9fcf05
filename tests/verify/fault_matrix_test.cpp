// Bad inputs against the hash run, each on the real file system: what the
// status line says, whether digests are shown, and that no verdict stands
// when the file could not be read.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "tests/support/endless_writer.h"
#include "tests/support/fake_read.h"
#include "tests/verify/hashed_file.h"

namespace {

enum class Shown { Digests, Nothing };

struct FaultCase {
  const char* what;
  std::function<std::string(const TempDir&)> name;  // makes the entry, gives its name
  std::string status;                               // "Error opening file: " gets the name
  Shown shown;
};

class FaultMatrixTest : public ::testing::Test, protected HashedFileFixture {
 protected:
  // Makes the entry, hashes it against the MD5 of the fixture's content, and compares what the
  // model shows. A status of exactly "Error opening file: " is a prefix that gets the entry's full
  // path; other texts must match as they stand. Where nothing is to be shown, the verdict's
  // caption and colour must be empty too.
  void Check(const FaultCase& c) {
    SCOPED_TRACE(c.what);
    const std::string file = c.name(dir);
    HashFile(file, md5);
    const std::string expected =
        c.status == "Error opening file: " ? c.status + file : c.status;
    EXPECT_EQ(model.StatusText(), expected);
    if (c.shown == Shown::Digests) {
      EXPECT_EQ(model.Text(Field::md5sum).size(), 32u);
      EXPECT_EQ(model.Text(Field::sha1).size(), 40u);
    } else {
      EXPECT_EQ(model.Text(Field::md5sum), "");
      EXPECT_EQ(model.Text(Field::sha1), "");
      EXPECT_EQ(model.MatchStatusCaption(), "");
      EXPECT_EQ(model.MatchStatusColor(), clNone);
    }
  }
};

// The target need not exist, which the dangling link and the loop depend on.
std::string Symlink(const TempDir& dir, const std::string& target, const std::string& name) {
  std::filesystem::create_symlink(target, dir.File(name));
  return dir.File(name);
}

TEST_F(FaultMatrixTest, BadEntriesEndInATextAndNeverInADigestOfNothing) {
  // Over the 255 bytes a component may have, so no such file can be made; the case gives only the
  // name.
  const std::string longComponent(300, 'n');
  const FaultCase cases[] = {
      {"/dev/null", [](const TempDir&) { return std::string("/dev/null"); },
       "Error opening file: ", Shown::Nothing},
      {"a socket",
       [](const TempDir& d) {
         const std::string path = d.File("socket");
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // copy() adds no terminator: the zeroed address and the byte held back here supply it.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
         ::close(fd);
         // The socket's entry stays in the directory after its descriptor is closed, so there is
         // still something to open.
         return path;
       },
       "Error opening file: ", Shown::Nothing},
      {"a dangling symlink", [](const TempDir& d) { return Symlink(d, d.File("gone"), "dangling"); },
       "That file doesn't exist", Shown::Nothing},
      {"a symlink loop",
       [](const TempDir& d) {
         // Dangles until the next line makes loop-b, which points back to it.
         Symlink(d, d.File("loop-b"), "loop-a");
         return Symlink(d, d.File("loop-a"), "loop-b");
       },
       "That file doesn't exist", Shown::Nothing},
      {"a symlink to the file", [this](const TempDir& d) { return Symlink(d, name, "link"); },
       "Success", Shown::Digests},
      {"a name holding a newline",
       [this](const TempDir& d) { return d.Write("two\nlines", content); }, "Success",
       Shown::Digests},
      {"a name that is not UTF-8",
       [this](const TempDir& d) { return d.Write("bad\xff\xfe name", content); }, "Success",
       Shown::Digests},
      {"a component longer than 255 bytes",
       [&](const TempDir& d) { return d.File(longComponent); }, "That file doesn't exist",
       Shown::Nothing},
      {"a path longer than 4096 bytes",
       [](const TempDir& d) {
         // Each step adds 201 bytes: from a directory path of 30 bytes, 20 steps give 4050 and the
         // 21st gives 4251, which ends the loop.
         std::string path = d.path().string();
         while (path.size() <= 4096) path += "/" + std::string(200, 'p');
         return path;
       },
       "That file doesn't exist", Shown::Nothing},
  };
  for (const FaultCase& c : cases) Check(c);
}

// A pipe is read to the end of its data: what its writer wrote before
// closing it, or nothing when it has no writer.
TEST_F(FaultMatrixTest, FifoWithAndWithoutAWriter) {
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FifoWriterEnd end(fifo);
  // The descriptor is taken on the test's thread, before the writer starts. The writing needs a
  // thread of its own because a write larger than the pipe can hold blocks until HashFile reads;
  // closing the descriptor then ends the data.
  std::thread writer([&, fd = end.TakeWriter()] {
    (void)!::write(fd, content.data(), content.size());
    ::close(fd);
  });
  HashFile(fifo, md5);
  writer.join();
  EXPECT_EQ(model.Text(Field::md5sum), MD5);
  EXPECT_EQ(model.Text(Field::sha1), SHA1);
  EXPECT_EQ(model.StatusText(), "Success");

  HashFile(fifo, md5);  // nobody writes now
  // The digests of zero bytes: an empty pipe counts as read, so the run ends in a mismatch with
  // md5 and not in an error.
  EXPECT_EQ(model.Text(Field::md5sum), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(model.Text(Field::sha1), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  EXPECT_EQ(model.StatusText(), "File does not match either hash");
}

TEST_F(FaultMatrixTest, FileTruncatedOrGrownWhileHashedIsAnError) {
  for (auto change : {FileChangesDuringRead::Change::Truncate, FileChangesDuringRead::Change::Grow}) {
    // Written anew for each change, which brings the file back to 100000 bytes, far more than the
    // first read takes. It must come before the next line, whose constructor reads the file and
    // sets its time.
    const std::string file = dir.Write("changing", std::string(100000, 'c'));
    const FileChangesDuringRead changing(file, change);
    Check({"changed during the MD5 pass", [&](const TempDir&) { return file; },
           "Error opening file: ", Shown::Nothing});
  }
}

// Tests run as root, who may read anything; the unreadable file is tried by
// an unprivileged user in a child process, which reports the status line.
TEST_F(FaultMatrixTest, FileWithoutReadPermissionAsAnUnprivilegedUser) {
  // Others may pass through the directory, so what stops the child is the file's own mode and not
  // the path to it.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_exec);
  const std::string secret = dir.Write("secret", "not for everyone");
  ::chmod(secret.c_str(), 0600);

  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  // The child works on its own copy of the model, so what it saw can come back only through the
  // pipe. It leaves by _exit, which runs no destructors and keeps it from going on with the tests.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(result[0]);
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    HashFile(secret, md5);
    const std::string seen = model.StatusText() + "|" + model.Text(Field::md5sum);
    (void)!::write(result[1], seen.data(), seen.size());
    ::_exit(0);
  }
  ::close(result[1]);
  char buffer[512];
  // The parent has closed its writing end, so a child that ends without writing gives 0 here
  // instead of a read that waits for ever.
  const ssize_t n = ::read(result[0], buffer, sizeof buffer);
  ::close(result[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not drop root";
  // Nothing after the bar means no MD5 was shown. A failed read gives n = -1, which is raised to 0
  // because as a size it would be huge.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
            "Error opening file: " + secret + "|");
}

struct ClipboardCase {
  const char* what;
  std::string text;
};

TEST_F(FaultMatrixTest, ClipboardTextsOfEveryKindLoadAtMost40Bytes) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes; a plain literal would end at the first one.
  const ClipboardCase cases[] = {
      {"NUL bytes", "\0\0\0"s + md5},
      {"NUL bytes after the digest", md5 + "\0\0\xff"s},
      {"invalid UTF-8", "\xff\xfe\xc3(\xe2\x82"s + md5},
      {"megabytes of text", std::string(8 << 20, 'x')},
      {"megabytes of multi-byte characters", [] {
         std::string text;
         // Three bytes a character, 3145728 in all.
         for (int i = 0; i < (1 << 20); ++i) text += "\xe2\x82\xac";
         return text;
       }()},
  };
  for (const ClipboardCase& c : cases) {
    SCOPED_TRACE(c.what);
    HashFile(name, c.text);
    // Counted in bytes, 40 being the length of a SHA-1 text; a limit of 40 three-byte characters
    // would give 120 and fail here.
    EXPECT_LE(model.Text(Field::Clipfield).size(), 40u);
    // Only some text is asked for, since the cases differ in what the clipboard leaves to compare;
    // the file's own digest must come out right in each.
    EXPECT_FALSE(model.StatusText().empty());
    EXPECT_EQ(model.Text(Field::md5sum), MD5);
  }
}

}  // namespace
