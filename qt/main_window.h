// The main window: the file name with its Browse button, the two digests, the
// reference from the clipboard, the verdict line and the status line.
//
// The window shows the main window model and passes the user's edits into it;
// it keeps no state of its own. The commands that bring a file name in (the
// command line, the open dialog, a drop, typing) end in the hash run.
#pragma once

#include <QMainWindow>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qt/clipboard.h"
#include "qt/event_pump.h"
#include "verify/main_window_core.h"
#include "verify/main_window_toolkit.h"
#include "window/main_window_view.h"

namespace Ui {
class TMainForm;
}

class QEvent;
class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;

class TMainForm : public QMainWindow, private MainWindowView, private MainWindowToolkit {
  Q_OBJECT

 public:
  // arguments: the command line after the program's own name, as the system
  // gave it.
  explicit TMainForm(std::vector<std::string> arguments);
  ~TMainForm() override;

  // The allocation sets MainForm before construction begins, so that the
  // creation handler and every later handler can reach the window; a failed
  // construction sets it back to empty.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory);

  MainWindowModel& Model() { return core_.Model(); }
  // The status bar's one text, as the window shows it.
  const QLabel* StatusLabel() const { return simpleText_; }

  // Window handlers.
  void FillFields();
  void DropFiles(const std::vector<std::string>& names);

 private:
  void SetUpEdits();
  void BuildMenus();
  void BindEvents();
  void ApplyFonts();
  void ShowText(Field field) override;
  void ShowVerdict() override;
  void PlaceVerdictLine();
  void ShowStatus() override;
  void ShowProgress() override;
  std::optional<std::string> ChooseFile(const OpenDialog& dialog) override;
  void ShowAbout() override;
  void SelectAll(Field field) override;
  void RestoreAndBringForward() override;
  void Close() override;
  QLineEdit* Edit(Field field) const;
  bool DuringRun(QEvent* event);

  std::unique_ptr<Ui::TMainForm> ui_;
  // The status bar's simple text: a label of its own, so that the text stays
  // when the bar would show a menu's tip.
  QLabel* simpleText_ = nullptr;
  // How far a hash run has come; shown beside the status text during a run.
  QProgressBar* progress_ = nullptr;
  // The open dialog, made at its first use and kept.
  QFileDialog* openDialog_ = nullptr;
  std::vector<std::string> arguments_;
  QtEventPump pump_;
  MainWindowCore core_{std::make_shared<QtClipboard>(), pump_, *this, *this, [this] { repaint(); },
                       [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }};
  // Owns the filters on the whole application that use the members above;
  // last, so that they go before any of those (the application's filters
  // still see the events of the window's own destruction).
  QObject applicationHooks_;
};

// The program's main window, from the start of its allocation to shutdown.
extern TMainForm* MainForm;
