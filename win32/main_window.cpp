// The Win32 main window built from the window's tables: its class, frame,
// menu bar and shortcuts, and its controls at their places.
#include "win32/main_window.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text/wide_text_windows.h"
#include "win32/clipboard.h"
#include "win32/controls.h"
#include "win32/main_window_ids.h"
#include "window/main_menu.h"
#include "window/main_window_layout.h"
#include "window/program_texts.h"

using namespace main_window_ids;

namespace {

namespace layout = main_window_layout;

constexpr wchar_t kWindowClass[] = L"TMainForm";

// The menu bar, each item with its shortcut's text after a tab.
HMENU CreateMainMenu() {
  const HMENU bar = ::CreateMenu();
  for (const Menu& menu : kMainMenu) {
    const HMENU items = ::CreatePopupMenu();
    for (const MenuItem& item : menu.items) {
      const std::string text = std::string(item.text) + "\t" + ShortcutText(item.shortcut);
      ::AppendMenuW(items, MF_STRING, static_cast<UINT_PTR>(MenuId(item.command)),
                    WideFromUtf8(text).value_or(L"").c_str());
    }
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(items), WideFromUtf8(menu.text).value_or(L"").c_str());
  }
  return bar;
}

HACCEL CreateShortcuts() {
  std::vector<ACCEL> shortcuts;
  for (const Menu& menu : kMainMenu) {
    for (const MenuItem& item : menu.items) {
      const Shortcut& key = item.shortcut;
      BYTE flags = FVIRTKEY;
      if (key.modifier == Shortcut::kControl) flags |= FCONTROL;
      if (key.modifier == Shortcut::kAlt) flags |= FALT;
      const int code = key.letter != 0 ? key.letter : VK_F1 + key.functionKey - 1;
      shortcuts.push_back({flags, static_cast<WORD>(code), static_cast<WORD>(MenuId(item.command))});
    }
  }
  return ::CreateAcceleratorTableW(shortcuts.data(), static_cast<int>(shortcuts.size()));
}

}  // namespace

TMainForm::TMainForm(HINSTANCE instance, std::vector<std::string> arguments)
    : instance_(instance),
      arguments_(std::move(arguments)),
      pump_([this](MSG& message) { Dispatch(message); }),
      core_(
          std::make_shared<Win32Clipboard>(), pump_, *this, *this,
          [this] {
            ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
          },
          [this] { ::PostMessageW(window_, WM_CLOSE, 0, 0); }) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedureOf<TMainForm>;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconW(instance_, L"MAINICON");
  windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance_, L"MAINICON", IMAGE_ICON, 16, 16, 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);

  // A fixed border (no WS_THICKFRAME): the window cannot be resized by
  // dragging it. The frames lie beside the controls they hold, as in a
  // dialog: the window paints what the frames show inside them, so it must
  // not clip its children out of its painting (a frame paints only its
  // border and caption, and what lies under it would stay unpainted: black).
  const DWORD style = WS_OVERLAPPED | TitleBarStyle(kMainWindowButtons);
  RECT frame{0, 0, layout::kClientWidth, layout::kClientHeight};
  ::AdjustWindowRectEx(&frame, style, TRUE, 0);
  RECT workArea;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const Box place = CentredOn(BoxOf(workArea), frame.right - frame.left, frame.bottom - frame.top);
  mainMenu1_ = CreateMainMenu();
  window_ = ::CreateWindowExW(0, kWindowClass, WideFromUtf8(ApplicationTitle()).value_or(L"").c_str(), style,
                              place.left, place.top, place.width, place.height, nullptr, mainMenu1_, instance_, this);
  shortcuts_ = CreateShortcuts();
  CreateControls();

  ShowVerdict();
  FillFields();
}

TMainForm::~TMainForm() {
  if (window_) ::DestroyWindow(window_);
  ::DestroyAcceleratorTable(shortcuts_);
  ::DeleteObject(font_);
  ::DeleteObject(verdictFont_);
  if (verdictBrush_) ::DeleteObject(verdictBrush_);
}

// The controls at their places (window/main_window_controls.h), made in the
// window's tab order, for Windows takes the tab order from the order the
// controls are made in; the read-only edits follow. The controls lie in the
// window, over their frames. The verdict line and the status bar come last:
// no text static may come before an edit but the edit's own label.
void TMainForm::CreateControls() {
  for (const char* name : kTabOrder) {
    for (const FramedEdit& control : kFramedEdits)
      if (std::string_view(control.name) == name) CreateFramedEdit(control);
    if (std::string_view(kBrowseBtn.name) == name)
      browseBtn_ = CreateChild(window_, L"BUTTON", kBrowseBtn.caption, WS_TABSTOP | BS_PUSHBUTTON,
                               layout::InClientArea(kFramedEdits[0].frame, kBrowseBtn.place), BrowseBtnId);
  }
  for (const FramedEdit& control : kFramedEdits)
    if (control.readOnly) CreateFramedEdit(control);
  matchStatus_ = CreateChild(window_, L"STATIC", "", SS_CENTER | SS_NOPREFIX,
                             {0, layout::kHeightAboveStatusBar - 1, layout::kClientWidth, 1});
  notes_.MakeLiveRegion(matchStatus_);
  // Placed by the window, not by itself: it keeps its height whatever its
  // font.
  statusBar1_ = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE,
                                  0, 0, 0, 0, window_, nullptr, instance_, nullptr);
  ::SendMessageW(statusBar1_, SB_SIMPLE, TRUE, 0);
  progress_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, statusBar1_, nullptr,
                                instance_, nullptr);
  ::SendMessageW(progress_, PBM_SETRANGE32, 0, 100);

  font_ = DefaultFont();
  verdictFont_ = DefaultFont(layout::kVerdictFontPixels, true);
  SetFontOfChildren(window_, font_);
  ::SendMessageW(matchStatus_, WM_SETFONT, reinterpret_cast<WPARAM>(verdictFont_), FALSE);
  PlaceBottomLines();

  // A press of any button in an edit is the commands' to act on.
  for (HWND edit : edits_) ::SetWindowSubclass(edit, EditProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

// A frame with its caption, and the edit inside it, which screen readers
// name after the caption, whatever else the window shows.
void TMainForm::CreateFramedEdit(const FramedEdit& control) {
  CreateChild(window_, L"BUTTON", control.caption, BS_GROUPBOX, control.frame);
  CreateHiddenLabel(window_, control.caption);
  DWORD style = ES_AUTOHSCROLL;
  if (control.readOnly) style |= ES_READONLY;
  else style |= WS_TABSTOP;
  if (HoldsUpperCase(control.field)) style |= ES_UPPERCASE;
  const HWND edit = CreateChild(window_, L"EDIT", "", style, layout::InClientArea(control.frame, control.place),
                                EditId(control.field), WS_EX_CLIENTEDGE);
  notes_.Name(edit, control.caption);
  edits_[static_cast<int>(control.field)] = edit;
}

void TMainForm::Run() {
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void TMainForm::FillFields() {
  ::DragAcceptFiles(window_, TRUE);
  core_.Commands().FillFields(arguments_);
}
