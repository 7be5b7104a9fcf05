// A window model and verifier wired together over a real file on disk, with
// the file's digest texts for the expectations.
#pragma once

#include <string>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/verify/recording_toolkit.h"
#include "tests/verify/text_clipboard.h"
#include "verify/verifier.h"
#include "window/upper_case.h"

struct HashedFileFixture {
  TempDir dir;
  std::string content = "The file a publisher meant, byte for byte.\n";
  std::string name = dir.Write("download.iso", content);
  std::string md5 = OracleHex(OracleAlgorithm::Md5, content);   // lowercase
  std::string sha1 = OracleHex(OracleAlgorithm::Sha1, content);
  std::string MD5 = ToUnicodeUpper(md5);                        // as the window shows it
  std::string SHA1 = ToUnicodeUpper(sha1);
  MainWindowModel model;
  std::shared_ptr<TextClipboard> clipboard = std::make_shared<TextClipboard>();
  Verifier verifier{model, clipboard};
  RecordingToolkit toolkit;  // for the window's commands, where a test makes them

  // A hash run over `file` with `clipboardText` in the clipboard.
  void HashFile(const std::string& file, const std::string& clipboardText) {
    clipboard->text = clipboardText;
    model.SetText(Field::FileField, file);
    verifier.CalcHashes();
  }
};
