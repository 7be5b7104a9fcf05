// The Win32 main window's view: what the model holds, shown in its
// controls, as the core tells it what changed.
#include "win32/main_window.h"

#include <commctrl.h>

#include <optional>

#include "text/wide_text_windows.h"
#include "win32/controls.h"
#include "win32/screen_reader_notes.h"
#include "window/main_window_layout.h"

namespace layout = main_window_layout;

// The status bar lies lowest, across the client area, at its fixed height; the
// verdict line lies on it and is as high as its text: one pixel while empty.
void TMainForm::PlaceBottomLines() {
  RECT client;
  ::GetClientRect(window_, &client);
  const int barTop = client.bottom - layout::kStatusBarHeight;
  ::SetWindowPos(statusBar1_, nullptr, 0, barTop, client.right, layout::kStatusBarHeight, SWP_NOZORDER);
  const int height =
      layout::VerdictLineHeight(core_.Model().MatchStatusCaption().empty(), TextExtent(matchStatus_, "Ag").cy);
  ::SetWindowPos(matchStatus_, nullptr, 0, barTop - height, client.right, height, SWP_NOZORDER);
}

// The verdict line is white on its colour, or shows the window's own colour
// where it has none.
LRESULT TMainForm::ColourOf(HWND, HDC context) {
  const TColor colour = core_.Model().MatchStatusColor();
  ::SetTextColor(context, static_cast<COLORREF>(kVerdictTextColour));
  if (colour == clNone) {
    ::SetBkMode(context, TRANSPARENT);
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
  }
  ::SetBkColor(context, static_cast<COLORREF>(colour));
  return reinterpret_cast<LRESULT>(verdictBrush_);
}

// An edit the user is typing in may already show this text; it is set only
// when it differs, and the selection is kept (the upper-case mapping keeps
// every character's place).
void TMainForm::ShowText(Field field) {
  const HWND edit = Edit(field);
  if (TextOf(edit) == core_.Model().Text(field)) return;
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  SetText(edit, core_.Model().Text(field));
  ::SendMessageW(edit, EM_SETSEL, start, end);
}

void TMainForm::ShowStatus() {
  ::SendMessageW(statusBar1_, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(WideFromUtf8(core_.Model().StatusText()).value_or(L"").c_str()));
}

// The verdict line is white on its colour, or has none; screen readers read
// out each new verdict.
void TMainForm::ShowVerdict() {
  const bool newVerdict =
      !core_.Model().MatchStatusCaption().empty() && TextOf(matchStatus_) != core_.Model().MatchStatusCaption();
  SetText(matchStatus_, core_.Model().MatchStatusCaption());
  if (verdictBrush_) ::DeleteObject(verdictBrush_);
  verdictBrush_ = core_.Model().MatchStatusColor() == clNone
                      ? nullptr
                      : ::CreateSolidBrush(static_cast<COLORREF>(core_.Model().MatchStatusColor()));
  PlaceBottomLines();
  ::InvalidateRect(matchStatus_, nullptr, TRUE);
  if (newVerdict) ScreenReaderNotes::AnnounceChange(matchStatus_);
}

// A bar of per cent while the file's size is known, a moving bar for a pipe;
// none before the file is open, and hidden again when the run ends.
void TMainForm::ShowProgress() {
  const RunProgress& progress = core_.Model().Progress();
  if (!progress.reading) {
    ::ShowWindow(progress_, SW_HIDE);
    return;
  }
  RECT bar;
  ::GetClientRect(statusBar1_, &bar);
  ::SetWindowPos(progress_, HWND_TOP, bar.right - layout::kProgressWidth - 4, 3, layout::kProgressWidth, bar.bottom - 6,
                 SWP_SHOWWINDOW);
  const std::optional<int> percent = progress.Percent();
  const bool known = percent.has_value();
  const LONG_PTR style = ::GetWindowLongPtrW(progress_, GWL_STYLE);
  if (((style & PBS_MARQUEE) != 0) == known) {
    ::SetWindowLongPtrW(progress_, GWL_STYLE, known ? style & ~PBS_MARQUEE : style | PBS_MARQUEE);
    ::SendMessageW(progress_, PBM_SETMARQUEE, !known, 0);
  }
  if (percent) ::SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(*percent), 0);
}
