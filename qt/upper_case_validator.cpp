#include "qt/upper_case_validator.h"

#include "qt/utf8_text.h"
#include "window/upper_case.h"

// The upper-case mapping is one character to one character and never leaves
// or enters the Basic Multilingual Plane, so the caret position stays valid.
QValidator::State UpperCaseValidator::validate(QString& input, int& /*position*/) const {
  const std::string utf8 = ToStdString(input);
  const std::string upper = ToUnicodeUpper(utf8);
  if (upper != utf8) input = ToQString(upper);
  return Acceptable;
}
