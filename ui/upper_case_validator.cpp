#include "ui/upper_case_validator.h"

#include "window/upper_case.h"

// The upper-case mapping is one character to one character and never leaves
// or enters the Basic Multilingual Plane, so the caret position stays valid.
QValidator::State UpperCaseValidator::validate(QString& input, int& /*position*/) const {
  const QByteArray utf8 = input.toUtf8();
  const std::string upper = ToUnicodeUpper(std::string_view(utf8.constData(), utf8.size()));
  if (upper != std::string_view(utf8.constData(), utf8.size()))
    input = QString::fromUtf8(upper.data(), static_cast<qsizetype>(upper.size()));
  return Acceptable;
}
