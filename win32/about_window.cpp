#include "win32/about_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <iterator>
#include <string>
#include <utility>

#include "text/wide_text_windows.h"
#include "win32/controls.h"
#include "win32/window_procedure.h"
#include "window/about_window_controls.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TAboutForm";
namespace layout = about_window_layout;

constexpr int kButton1 = 100;

class TAboutForm {
 public:
  TAboutForm(HWND mainWindow, HINSTANCE instance);
  ~TAboutForm();
  TAboutForm(const TAboutForm&) = delete;
  TAboutForm& operator=(const TAboutForm&) = delete;

  // Shows the window modally: the main window takes no input until it
  // closes.
  void ShowModal();

  // Handlers.
  void Exit() { CloseForm(); }
  void GotoUrl(HWND sender);
  void ShowAboutForm();
  void CloseForm() { closed_ = true; }

 private:
  friend LRESULT CALLBACK ::WindowProcedureOf<TAboutForm>(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND window) { window_ = window; }
  static LRESULT CALLBACK LinkProcedure(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR form);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  HWND mainWindow_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  HWND image1_ = nullptr, button1_ = nullptr;
  HWND labels_[std::size(kAboutLabels)] = {};  // as kAboutLabels lists them
  HWND link_ = nullptr;                        // the one whose look is a link
  HFONT font_ = DefaultFont(), boldFont_ = DefaultFont(0, true), linkFont_ = DefaultFont(0, false, true);
  HICON icon_ = nullptr;
  bool linkPressed_ = false;  // the left button went down on the link
  bool closed_ = false;
};

TAboutForm::TAboutForm(HWND mainWindow, HINSTANCE instance) : mainWindow_(mainWindow), instance_(instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedureOf<TAboutForm>;
  windowClass.hInstance = instance_;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);  // fails harmlessly from the second showing on

  // A fixed dialog frame with only the close box, centred on the main
  // window.
  const DWORD style = WS_POPUP | TitleBarStyle(kAboutWindowButtons);
  const DWORD extendedStyle = WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, layout::kClientWidth, layout::kClientHeight};
  ::AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
  RECT main;
  ::GetWindowRect(mainWindow_, &main);
  const Box place = CentredOn(BoxOf(main), frame.right - frame.left, frame.bottom - frame.top);
  window_ = ::CreateWindowExW(extendedStyle, kWindowClass, WideFromUtf8(AboutWindowTitle()).value_or(L"").c_str(),
                              style, place.left, place.top, place.width, place.height, mainWindow_, nullptr,
                              instance_, this);

  // The controls, in the window's order; the labels take their places and
  // sizes with their texts.
  image1_ = CreateChild(window_, L"STATIC", "", SS_ICON | SS_CENTERIMAGE, layout::kImage1);
  for (std::size_t i = 0; i < std::size(kAboutLabels); ++i) {
    const bool link = kAboutLabels[i].look == LabelLook::Link;
    labels_[i] = CreateChild(window_, L"STATIC", "", SS_NOPREFIX | (link ? SS_NOTIFY : 0), {});
    if (link) link_ = labels_[i];
  }
  button1_ = CreateChild(window_, L"BUTTON", kAboutClose.caption,
                         WS_TABSTOP | (kAboutClose.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), layout::kButton1,
                         kButton1);
  SetFontOfChildren(window_, font_);
  for (std::size_t i = 0; i < std::size(kAboutLabels); ++i) {
    const LabelLook look = kAboutLabels[i].look;
    if (look == LabelLook::Plain) continue;
    ::SendMessageW(labels_[i], WM_SETFONT, reinterpret_cast<WPARAM>(look == LabelLook::Bold ? boldFont_ : linkFont_),
                   FALSE);
  }
  icon_ = static_cast<HICON>(::LoadImageW(instance_, L"MAINICON", IMAGE_ICON, layout::kImage1.width,
                                                 layout::kImage1.height, 0));
  ::SendMessageW(image1_, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  ::SetWindowSubclass(link_, LinkProcedure, 0, reinterpret_cast<DWORD_PTR>(this));

  ShowAboutForm();
}

TAboutForm::~TAboutForm() {
  ::DestroyWindow(window_);
  ::DestroyIcon(icon_);
  for (HFONT font : {font_, boldFont_, linkFont_}) ::DeleteObject(font);
}

// The labels size themselves to their texts.
void TAboutForm::ShowAboutForm() {
  for (std::size_t i = 0; i < std::size(kAboutLabels); ++i) {
    const AboutLabel& label = kAboutLabels[i];
    SetText(labels_[i], label.text());
    const SIZE size = TextExtent(labels_[i], TextOf(labels_[i]));
    ::SetWindowPos(labels_[i], nullptr, label.corner.left, label.corner.top, size.cx, size.cy, SWP_NOZORDER);
  }
}

void TAboutForm::ShowModal() {
  ::EnableWindow(mainWindow_, FALSE);
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::SetFocus(button1_);
  MSG message;
  while (!closed_ && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Escape (IDCANCEL), Enter and Tab, whichever control has the focus.
    if (::IsDialogMessageW(window_, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  if (message.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(message.wParam));
  ::EnableWindow(mainWindow_, TRUE);
  ::ShowWindow(window_, SW_HIDE);
  ::SetActiveWindow(mainWindow_);
}

// The text of the label that was clicked, to the shell as it stands; what
// the shell does with it is not this window's concern, and it stays open.
void TAboutForm::GotoUrl(HWND sender) {
  const std::wstring address = WideFromUtf8(TextOf(sender)).value_or(L"");
  ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT TAboutForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kButton1 || LOWORD(wParam) == IDCANCEL) Exit();
      return 0;
    case WM_CLOSE:  // the close box
      CloseForm();
      return 0;
    case WM_CTLCOLORSTATIC:
      // Labels lie on the window's colour; the link is in the system's
      // colour for links.
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      if (reinterpret_cast<HWND>(lParam) == link_)
        ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_HOTLIGHT));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

// The link opens as a link does: on a left click, pressed and released on
// it. Other buttons, and a press that leaves the link before its release,
// open nothing.
LRESULT CALLBACK TAboutForm::LinkProcedure(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
  auto* form = reinterpret_cast<TAboutForm*>(data);
  switch (message) {
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_LBUTTONDOWN:
      form->linkPressed_ = true;
      ::SetCapture(link);
      return 0;
    case WM_LBUTTONUP: {
      ::ReleaseCapture();
      RECT area;
      ::GetClientRect(link, &area);
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (OpensTheLink(true, std::exchange(form->linkPressed_, false), ::PtInRect(&area, at) != 0))
        form->GotoUrl(link);
      return 0;
    }
  }
  return ::DefSubclassProc(link, message, wParam, lParam);
}

}  // namespace

void ShowAboutWindow(HWND mainWindow, HINSTANCE instance) {
  TAboutForm about(mainWindow, instance);
  about.ShowModal();
}
