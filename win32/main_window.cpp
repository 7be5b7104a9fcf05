#include "win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>
#include <shellapi.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text/wide_text_windows.h"
#include "win32/about_window.h"
#include "win32/clipboard.h"
#include "win32/controls.h"
#include "win32/error_box.h"
#include "win32/screen_reader_notes.h"
#include "window/main_menu.h"
#include "window/main_window_layout.h"
#include "window/program_texts.h"

namespace {

namespace layout = main_window_layout;

constexpr wchar_t kWindowClass[] = L"TMainForm";

// The controls' ids: an edit's is its field's (EditId); a menu item's is
// its command's (MenuId).
constexpr int kFirstEditId = 201;
constexpr int EditId(Field field) { return kFirstEditId + static_cast<int>(field); }
constexpr int BrowseBtnId = EditId(Field::Clipfield) + 1;

constexpr int kFirstMenuId = 101;
constexpr int MenuId(MenuCommand command) { return kFirstMenuId + static_cast<int>(command); }
constexpr MenuCommand CommandOf(int menuId) { return static_cast<MenuCommand>(menuId - kFirstMenuId); }
constexpr bool IsMenuId(int id) {
  return id >= MenuId(MenuCommand::Open) && id <= MenuId(MenuCommand::About);
}

// The window has become active; handled from the message loop, not inside
// the activation itself.
constexpr UINT kActivated = WM_APP + 1;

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

// What kind of input a message is, as a hash run sees it; none for
// messages that are not input (paints, the mouse moving).
std::optional<Input> InputOf(const MSG& message) {
  const UINT kind = message.message;
  if (kind >= WM_KEYFIRST && kind <= WM_KEYLAST) return Input::Key;
  if (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST && kind != WM_MOUSEMOVE) return Input::Pointer;
  if (kind == WM_NCLBUTTONDOWN || kind == WM_NCLBUTTONDBLCLK)
    return message.wParam == HTMENU || message.wParam == HTSYSMENU ? Input::Menu : Input::Frame;
  if (kind == WM_DROPFILES) return Input::Drop;
  return std::nullopt;
}

// A key pressed, as the window's commands take it: Windows names a letter's
// key by its capital, and Escape's by the code the commands know it by.
KeyPress KeyPressOf(const MSG& message) {
  const auto held = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
  return {static_cast<int>(message.wParam), held(VK_MENU), held(VK_CONTROL), held(VK_SHIFT)};
}

bool IsKeyPress(const MSG& message) { return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN; }

// The edit's own menu, item for item, each sent to the edit as the message
// it names: Paste as WM_PASTE, which the window's paste answers. Paste may
// always be chosen, and pastes nothing where the clipboard holds nothing.
void ShowEditMenu(HWND edit, LPARAM at) {
  DWORD start = 0, end = 0;
  ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selected = start != end;
  const bool all = start == 0 && end == static_cast<DWORD>(::GetWindowTextLengthW(edit));
  struct Item {
    UINT command;
    const wchar_t* text;
    bool enabled;
  };
  const Item items[] = {
      {WM_UNDO, L"&Undo", ::SendMessageW(edit, EM_CANUNDO, 0, 0) != 0},
      {0, nullptr, false},
      {WM_CUT, L"Cu&t", selected},
      {WM_COPY, L"&Copy", selected},
      {WM_PASTE, L"&Paste", true},
      {WM_CLEAR, L"&Delete", selected},
      {0, nullptr, false},
      {EM_SETSEL, L"Select &All", !all},
  };
  const HMENU menu = ::CreatePopupMenu();
  for (const Item& item : items) {
    if (!item.text) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command, item.text);
    }
  }
  POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: at the edit's middle, as Windows puts it.
    RECT box;
    ::GetClientRect(edit, &box);
    point = {box.right / 2, box.bottom / 2};
    ::ClientToScreen(edit, &point);
  }
  ::SetFocus(edit);
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                          point.x, point.y, 0, edit, nullptr));
  ::DestroyMenu(menu);
  if (chosen == EM_SETSEL) {
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
  } else if (chosen != 0) {
    ::SendMessageW(edit, chosen, 0, 0);
  }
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

void TMainForm::Run() {
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

void TMainForm::Dispatch(MSG& message) {
  const bool ours = message.hwnd == window_ || ::IsChild(window_, message.hwnd);
  if (ours && DropDuringRun(message)) return;
  // Key preview: the commands see each key before the control with the focus.
  if (ours && IsKeyPress(message) && core_.Commands().KeyPressed(KeyPressOf(message))) return;
  if (ours && ::TranslateAcceleratorW(window_, shortcuts_, &message)) return;
  // Tab and Shift+Tab move between the controls.
  if (ours && ::IsDialogMessageW(window_, &message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

// Input that arrives while a run is under way, which the commands say what
// to do with: a closing key closes the window, the title bar still moves
// it and its close box closes it; everything else is dropped, not kept for
// after the run.
bool TMainForm::DropDuringRun(const MSG& message) {
  const std::optional<Input> input = InputOf(message);
  if (!input || !core_.Commands().Drops(*input)) return false;
  if (IsKeyPress(message)) core_.Commands().KeyPressed(KeyPressOf(message));
  if (*input == Input::Drop) ::DragFinish(reinterpret_cast<HDROP>(message.wParam));
  return true;
}

// A failure that escapes a handler stops here, never in the system's code
// that called the window: the user may go on or stop.
LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = window_;
  try {
    return HandleMessage(message, wParam, lParam);
  } catch (const std::exception& failure) {
    if (!ReportFailure(window, failure.what())) ::DestroyWindow(window);
  } catch (...) {
    if (!ReportFailure(window, UnknownErrorText)) ::DestroyWindow(window);
  }
  return 0;
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        ::PostMessageW(window_, kActivated, 0, 0);
      } else if (const HWND focused = ::GetFocus(); focused && ::IsChild(window_, focused)) {
        focused_ = focused;
      }
      break;
    case WM_SETFOCUS:
      // The control that had the focus gets it back; at first, the first
      // of the tab order.
      ::SetFocus(focused_ ? focused_ : ControlNamed(kTabOrder[0]));
      return 0;
    case kActivated:
      core_.Commands().ActivateForm();
      return 0;
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      PlaceBottomLines();
      break;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == matchStatus_)
        return ColourOf(matchStatus_, reinterpret_cast<HDC>(wParam));
      break;
    case WM_CLOSE:
      if (core_.Commands().MayClose()) ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      notes_.Clear();
      window_ = nullptr;
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void TMainForm::Command(int id, int notification, HWND control) {
  if (IsMenuId(id)) {
    core_.Commands().Carry(CommandOf(id));
    return;
  }
  if (id == BrowseBtnId) {
    if (notification == BN_CLICKED) core_.Commands().BrowseBtnClick();
    return;
  }
  // What is typed into an edit goes into the model, which holds the rules.
  for (const FramedEdit& edit : kFramedEdits)
    if (id == EditId(edit.field) && !edit.readOnly && notification == EN_CHANGE)
      core_.Model().SetText(edit.field, TextOf(control));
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

LRESULT CALLBACK TMainForm::EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR form) {
  // The edit pastes through WM_PASTE for Ctrl+V and its menu, and at once
  // for Shift+Insert, reading the clipboard on the window's thread: the
  // text comes from the window's own clipboard request instead. Its menu
  // is the window's own too: the edit's asks the clipboard whether it holds
  // text before it shows, which Wine answers on the window's thread, from
  // an owner that may not answer at all.
  const bool editable = (::GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) == 0;
  const bool shiftInsert = message == WM_KEYDOWN && wParam == VK_INSERT && (::GetKeyState(VK_SHIFT) & 0x8000) != 0 &&
                           (::GetKeyState(VK_CONTROL) & 0x8000) == 0;
  if (editable && (message == WM_PASTE || shiftInsert)) {
    reinterpret_cast<TMainForm*>(form)->PasteInto(edit);
    return 0;
  }
  if (editable && message == WM_CONTEXTMENU) {
    ShowEditMenu(edit, lParam);
    return 0;
  }
  const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
    auto* window = reinterpret_cast<TMainForm*>(form);
    window->core_.Commands().EditPressed(static_cast<Field>(::GetDlgCtrlID(edit) - kFirstEditId));
  }
  return result;
}

// What the edit's own paste would put in place of the selection: the first
// line of the text, since a one-line edit takes no line break.
void TMainForm::PasteInto(HWND edit) {
  const std::optional<std::string> text = core_.Commands().TextToPaste();
  if (!text) return;
  std::wstring line = WideFromUtf8(*text).value_or(L"");
  if (const std::size_t end = line.find(L'\n'); end != std::wstring::npos)
    line.resize(end > 0 && line[end - 1] == L'\r' ? end - 1 : end);
  ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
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

void TMainForm::FillFields() {
  ::DragAcceptFiles(window_, TRUE);
  core_.Commands().FillFields(arguments_);
}

void TMainForm::RestoreAndBringForward() {
  if (::IsIconic(window_) || ::IsZoomed(window_)) ::ShowWindow(window_, SW_RESTORE);
  ::ShowWindow(window_, SW_SHOW);
  ::BringWindowToTop(window_);
}

// The common open dialog, modal to the window, for an existing file; its
// one filter, shown as the window's table has it, is "*.*", which Windows
// matches to every name.
std::optional<std::string> TMainForm::ChooseFile(const OpenDialog& request) {
  std::wstring chosen(32768, L'\0');
  const std::wstring folder = WideFromUtf8(request.startFolder).value_or(L"");
  const std::wstring title = WideFromUtf8(request.title).value_or(L"");
  const std::wstring shown = WideFromUtf8(request.filterShown).value_or(L"");
  const std::wstring filter = shown + L'\0' + L"*.*" + L'\0';
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = static_cast<DWORD>(chosen.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST;
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  return Utf8FromWide(chosen.c_str());
}

// The dropped names in the order the drop lists them; the first is checked.
void TMainForm::DropFiles(HDROP drop) {
  std::vector<std::string> names;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring name(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    names.push_back(Utf8FromWide(name));
  }
  ::DragFinish(drop);
  if (!names.empty()) core_.Commands().UseDroppedFiles(names);
}

// One of the controls the tab key takes the focus to, by its name.
HWND TMainForm::ControlNamed(std::string_view name) const {
  for (const FramedEdit& control : kFramedEdits)
    if (name == control.name) return Edit(control.field);
  return name == kBrowseBtn.name ? browseBtn_ : nullptr;
}

void TMainForm::Close() { ::PostMessageW(window_, WM_CLOSE, 0, 0); }

void TMainForm::SelectAll(Field field) { ::SendMessageW(Edit(field), EM_SETSEL, 0, -1); }

void TMainForm::ShowAbout() { ShowAboutWindow(window_, instance_); }
