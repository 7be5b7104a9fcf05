// A Windows program that holds the clipboard as one that renders its text
// only when asked (delayed rendering) and then never does: it puts Unicode
// text on the clipboard without the text itself, says "owner" on its
// output, and from then on handles no message, WM_RENDERFORMAT among them,
// until it is killed. A program that asks for the text waits on it.
#include <windows.h>

#include <cstdio>

int main() {
  const HWND window = ::CreateWindowExW(0, L"STATIC", L"unrendered clipboard owner", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, nullptr, nullptr);
  if (!window || !::OpenClipboard(window)) return 1;
  ::EmptyClipboard();
  ::SetClipboardData(CF_UNICODETEXT, nullptr);
  ::CloseClipboard();
  std::printf("owner\n");
  std::fflush(stdout);
  for (;;) ::Sleep(INFINITE);
}
