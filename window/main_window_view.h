// How a window shows the model: each front end says how it shows a text
// field, the verdict line, the status line and the progress bar; which of
// them a change of the model concerns is said once, here.
#pragma once

#include "window/main_window_model.h"

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual void ShowText(Field field) = 0;
  virtual void ShowVerdict() = 0;
  virtual void ShowStatus() = 0;
  virtual void ShowProgress() = 0;
};

// Shows every change of the model in the view, for as long as the
// Subscription lives.
inline Subscription ShowChangesIn(MainWindowModel& model, MainWindowView& view) {
  return model.OnElementChanged([&view](Element element) {
    switch (element) {
      case Element::FileField: view.ShowText(Field::FileField); break;
      case Element::md5sum: view.ShowText(Field::md5sum); break;
      case Element::sha1: view.ShowText(Field::sha1); break;
      case Element::Clipfield: view.ShowText(Field::Clipfield); break;
      case Element::MatchStatus: view.ShowVerdict(); break;
      case Element::StatusBar1: view.ShowStatus(); break;
      case Element::Progress: view.ShowProgress(); break;
    }
  });
}
