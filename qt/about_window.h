// The About window: the program's name and version, its maker and author,
// and a link to the project page. Created for each showing, without owner,
// and shown modally over the main window.
#pragma once

#include <QDialog>

#include <memory>

#include "window/typed_keys.h"

namespace Ui {
class TAboutForm;
}

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  TAboutForm();
  ~TAboutForm() override;

  // Handlers.
  void Exit();
  bool FormKeyPress(const KeyPress& key);
  void GotoUrl(QObject* sender);
  void ShowAboutForm();
  void CloseForm();

 private:
  std::unique_ptr<Ui::TAboutForm> ui_;
  bool linkPressed_ = false;  // the left button went down on the link
};
