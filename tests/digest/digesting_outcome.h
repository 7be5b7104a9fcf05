// The outcome of a run of both digests, as text to compare.
#pragma once

#include <string>
#include <utility>

#include "digest/file_digesting.h"
#include "tests/support/oracle.h"

// The digest texts of a finished run, or for each digest that ended in a
// FileIoError, "failed: <code>" with the system's code, or kFailedAsChanged.
inline const std::string kFailedAsChanged = "failed: changed while being read";

inline std::pair<std::string, std::string> Outcome(const FileDigesting& run) {
  const auto text = [](auto result) -> std::string {
    try {
      return result();
    } catch (const FileIoError& error) {
      if (error.code() == ChangedWhileRead()) return kFailedAsChanged;
      return "failed: " + std::to_string(error.code().value());
    }
  };
  return {text([&] { return Md5ToHex(run.Md5()); }), text([&] { return Sha1ToHex(run.Sha1()); })};
}

inline std::pair<std::string, std::string> Oracle(const std::string& content) {
  return {OracleHex(OracleAlgorithm::Md5, content), OracleHex(OracleAlgorithm::Sha1, content)};
}
