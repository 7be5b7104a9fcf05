// The main window on Windows: the file name with its Browse button, the two
// digests, the reference from the clipboard, the verdict line and the status
// line, built from the Win32 controls.
//
// Like the Qt window it shows the main window model and passes the user's
// edits into it; the commands' effect on the model is MainWindowCommands'.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/main_window_core.h"
#include "verify/main_window_toolkit.h"
#include "win32/controls.h"
#include "win32/screen_reader_notes.h"
#include "win32/window_procedure.h"
#include "win32/event_pump.h"
#include "window/main_window_controls.h"
#include "window/main_window_view.h"

class TMainForm : private MainWindowView, private MainWindowToolkit {
 public:
  // arguments: the command line's arguments after the program's name, as
  // UTF-8.
  TMainForm(HINSTANCE instance, std::vector<std::string> arguments);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  HWND Handle() const { return window_; }

  // Shows the window and runs the message loop until it closes.
  void Run();

  // Window handlers.
  void FillFields();
  void DropFiles(HDROP drop);

 private:
  friend LRESULT CALLBACK WindowProcedureOf<TMainForm>(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) { window_ = window; }
  // Every message (its handler's failures are caught by the window
  // procedure).
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR form);
  void CreateControls();
  void CreateFramedEdit(const FramedEdit& control);
  void PlaceBottomLines();
  void Command(int id, int notification, HWND control);
  // Every message of the thread goes through here, from the message loop
  // and from the loop a hash run turns.
  void Dispatch(MSG& message);
  bool DropDuringRun(const MSG& message);
  LRESULT ColourOf(HWND control, HDC context);
  void PasteInto(HWND edit);

  void ShowText(Field field) override;
  void ShowVerdict() override;
  void ShowStatus() override;
  void ShowProgress() override;
  std::optional<std::string> ChooseFile(const OpenDialog& dialog) override;
  void ShowAbout() override;
  void SelectAll(Field field) override;
  void RestoreAndBringForward() override;
  void Close() override;
  HWND Edit(Field field) const { return edits_[static_cast<int>(field)]; }
  HWND ControlNamed(std::string_view name) const;

  HINSTANCE instance_;
  std::vector<std::string> arguments_;
  HWND window_ = nullptr;
  HWND edits_[std::size(kFramedEdits)] = {};  // by Field
  HWND browseBtn_ = nullptr;
  HWND matchStatus_ = nullptr, statusBar1_ = nullptr, progress_ = nullptr;
  HWND focused_ = nullptr;  // the control with the focus when the window was left
  HMENU mainMenu1_ = nullptr;
  HACCEL shortcuts_ = nullptr;
  HFONT font_ = nullptr, verdictFont_ = nullptr;
  HBRUSH verdictBrush_ = nullptr;
  ScreenReaderNotes notes_;

  Win32EventPump pump_;
  MainWindowCore core_;
};
