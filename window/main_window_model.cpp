/*
 * Keeps the window's state and tells subscribers when it changes. Every setter returns early on an
 * equal value; otherwise it stores first and notifies last, so a handler that reads the model sees
 * the new value. Handlers run inside the setter's call.
 */
#include "window/main_window_model.h"

#include "window/upper_case.h"

#include <stdexcept>

namespace {

constexpr Element ElementOf(Field field) {
  switch (field) {
    case Field::FileField: return Element::FileField;
    case Field::md5sum: return Element::md5sum;
    case Field::sha1: return Element::sha1;
    case Field::Clipfield: return Element::Clipfield;
  }
  return Element::FileField;
}

}  // namespace

const std::string& MainWindowModel::Text(Field field) const {
  // Field's values index texts_, so a fifth field needs a larger array.
  return texts_[static_cast<int>(field)];
}

void MainWindowModel::SetText(Field field, std::string_view text) {
  std::string& held = texts_[static_cast<int>(field)];
  if (!HoldsUpperCase(field)) {
    if (held == text) return;
    held = text;
  } else {
    std::string upper = ToUnicodeUpper(text);
    // Compared after the mapping, so "ab" put over a held "AB" notifies nobody.
    if (held == upper) return;
    held = std::move(upper);
  }
  elementChanged_.Notify(ElementOf(field));
  // Comes after the element observers, so a handler that writes Clipfield again starts a nested
  // round of both.
  if (field == Field::Clipfield) clipfieldChange_.Notify();
}

void MainWindowModel::SetMatchStatusCaption(std::string_view caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  elementChanged_.Notify(Element::MatchStatus);
}

void MainWindowModel::SetMatchStatusColor(TColor colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  elementChanged_.Notify(Element::MatchStatus);
}

void MainWindowModel::SetStatusText(std::string_view text) {
  if (status_ == text) return;
  status_ = text;
  elementChanged_.Notify(Element::StatusBar1);
}

void MainWindowModel::SetProgress(const RunProgress& progress) {
  if (progress_ == progress) return;
  progress_ = progress;
  elementChanged_.Notify(Element::Progress);
}
