// Names past Windows' path limit reach the file system: made full and given
// the verbatim prefix, while every other name goes to it as it was given.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "digest/file_digest.h"
#include "file/file_system_name_windows.h"
#include "text/wide_text_windows.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

// Three parts of 100 characters: any name that holds them is past the limit.
const std::string kLong = std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c') + ".iso";

std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8).value(); }

// The test runs in a folder of its own, so that relative names have a known
// place to start from.
class FileSystemNameTest : public ::testing::Test {
 protected:
  FileSystemNameTest() {
    ::GetCurrentDirectoryW(MAX_PATH, previous_);
    ::SetCurrentDirectoryW(dir.path().wstring().c_str());
  }
  ~FileSystemNameTest() override { ::SetCurrentDirectoryW(previous_); }

  TempDir dir;

 private:
  wchar_t previous_[MAX_PATH] = {};
};

TEST_F(FileSystemNameTest, LongNamesAreMadeFullAndPrefixedOthersStayAsGiven) {
  const std::string here = Utf8FromWide(dir.path().wstring());
  const struct {
    const char* what;
    std::string given;
    std::string expected;
  } cases[] = {
      {"a short full name", "C:\\downloads\\disk.iso", "C:\\downloads\\disk.iso"},
      {"a short relative name", "disk.iso", "disk.iso"},
      {"a short name with forward slashes", "C:/downloads/disk.iso", "C:/downloads/disk.iso"},
      {"a device", "NUL", "NUL"},
      {"a long drive path", "C:\\" + kLong, "\\\\?\\C:\\" + kLong},
      {"a long share path", "\\\\server\\share\\" + kLong, "\\\\?\\UNC\\server\\share\\" + kLong},
      {"a long relative name", "sub\\" + kLong, "\\\\?\\" + here + "\\sub\\" + kLong},
      {"a long name already prefixed", "\\\\?\\C:\\" + kLong, "\\\\?\\C:\\" + kLong},
      {"a long device name", "\\\\.\\C:\\" + kLong, "\\\\.\\C:\\" + kLong},
      {"a long name with forward slashes", "C:/downloads/" + std::string(100, 'a') + "/" + std::string(100, 'b') +
                                               "/" + std::string(100, 'c') + ".iso",
       "\\\\?\\C:\\downloads\\" + kLong},
      {"a long name with . and .. parts", "C:\\downloads\\.\\old\\..\\" + kLong, "\\\\?\\C:\\downloads\\" + kLong},
      // The limit itself: MAX_PATH (260) characters hold 259 and the null.
      {"a full name of 259 characters", "C:\\" + std::string(252, 'e') + ".iso", "C:\\" + std::string(252, 'e') + ".iso"},
      {"a full name of 260 characters", "C:\\" + std::string(253, 'e') + ".iso",
       "\\\\?\\C:\\" + std::string(253, 'e') + ".iso"},
      {"a name that is long only once made full", std::string(250, 'd') + ".iso",
       "\\\\?\\" + here + "\\" + std::string(250, 'd') + ".iso"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileSystemName(c.given), Wide(c.expected)) << c.what;
  }
}

TEST_F(FileSystemNameTest, BytesThatAreNotUtf8NameNothing) {
  EXPECT_EQ(FileSystemName("C:\\\xff\xfe.iso"), std::nullopt);
}

// Wine has no path limit of its own, so this shows only that a prefixed
// name opens the file the name means; the table above shows the names.
TEST_F(FileSystemNameTest, FileWithANameOf300CharactersIsHashed) {
  const std::string name = Utf8FromWide(dir.path().wstring()) + "\\" + kLong;
  ASSERT_GT(name.size(), 300u);
  std::filesystem::create_directories(std::filesystem::path(Wide(name)).parent_path());
  std::ofstream(std::filesystem::path(Wide(name)), std::ios::binary) << "a file deep down";
  EXPECT_EQ(Md5ToHex(Md5OfFile(name, FileReadPieceSize)), OracleHex(OracleAlgorithm::Md5, "a file deep down"));
}

}  // namespace
