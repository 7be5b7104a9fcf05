// Turns typed and pasted text into capitals as it enters an edit, keeping the
// caret, the selection and undo (the edit applies a validator's fix-up in
// place of the user's input).
#pragma once

#include <QValidator>

class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};
