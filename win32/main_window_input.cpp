// The Win32 main window's input mapped onto the window's commands: its
// messages, keys, drops and pastes, and what the commands ask of the
// toolkit (the dialogs, a selection, closing).
#include "win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>
#include <shellapi.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/wide_text_windows.h"
#include "win32/about_window.h"
#include "win32/controls.h"
#include "win32/main_window_ids.h"

using namespace main_window_ids;

namespace {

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

void TMainForm::Dispatch(MSG& message) {
  const bool ours = message.hwnd == window_ || ::IsChild(window_, message.hwnd);
  if (ours && DropDuringRun(message)) return;
  // Key preview: the commands see each key before the control with the focus.
  if (ours && IsKeyPress(message) && core_.Commands().FormKeyPress(KeyPressOf(message))) return;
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
  if (IsKeyPress(message)) core_.Commands().FormKeyPress(KeyPressOf(message));
  if (*input == Input::Drop) ::DragFinish(reinterpret_cast<HDROP>(message.wParam));
  return true;
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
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
