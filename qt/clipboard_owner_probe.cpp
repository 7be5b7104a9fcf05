/*
 * Each call opens a second X connection, sends the clipboard's owner a conversion request from a
 * throwaway window and polls until a SelectionNotify event arrives or time runs out. The converted
 * data is never read. The result is false only when an owner is known and the wait ends without
 * its answer; failures before that count as true, so the caller goes on to read.
 */
#include "qt/clipboard_owner_probe.h"

#include <QGuiApplication>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks the owner for its list of formats and waits for the answer until the
// deadline. Any answer counts, even a refusal: the owner is alive.
bool OwnerAnswers(xcb_connection_t* connection, std::chrono::milliseconds deadline) {
  const xcb_atom_t clipboard = Atom(connection, "CLIPBOARD");
  const xcb_atom_t targets = Atom(connection, "TARGETS");
  const xcb_atom_t property = Atom(connection, "ULVO_MD5_PROBE");
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr),
      &std::free);
  if (!owner || owner->owner == XCB_NONE) return true;

  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  // Never mapped: the window exists only as the requestor that the answer is addressed to, and it
  // goes when the connection closes.
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_convert_selection(connection, window, clipboard, targets, property, XCB_CURRENT_TIME);
  // The request may still sit in the output buffer, and polling does not send it.
  xcb_flush(connection);

  // The round trips above wait for the X server, not the owner, so the deadline starts here.
  const auto end = std::chrono::steady_clock::now() + deadline;
  pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
  for (;;) {
    // Queued events are drained before sleeping, since those already read from the socket would
    // not wake poll.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      // The top bit marks an event sent by another client: 0x9f & 0x7f gives 31, SelectionNotify.
      const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
      std::free(event);
      if (answer) return true;
    }
    // Recomputed on each pass, so an unrelated event does not extend the wait: 300 ms into 1000,
    // 700 remain.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(connection)) return false;
    ::poll(&descriptor, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

bool ClipboardOwnerAnswers(std::chrono::milliseconds deadline) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    // Even a failed connection has to be released.
    xcb_disconnect(connection);
    return true;
  }
  const bool answers = OwnerAnswers(connection, deadline);
  xcb_disconnect(connection);
  return answers;
}
