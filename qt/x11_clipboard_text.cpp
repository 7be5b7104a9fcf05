/*
 * Fetches the clipboard's text in one pass over a private connection: connect, look up the atoms,
 * check that there is an owner, ask it for its formats, then ask for the text in the chosen one.
 * Both questions go through Convert, which has the owner write into one property of Requestor's
 * window, waits in Await for the event that announces it and empties the property with
 * TakeProperty. One deadline spans both, so time spent on the formats is lost to the text. The
 * Connection must be made first and go last, since the window lives on it.
 */
#include "qt/x11_clipboard_text.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Replies and events from xcb are malloc'ed and belong to the caller, so std::free must release
// them, not delete. Null may be held too; the deleter is then not called.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

// xcb_connect gives an object even when it fails, so Failed has to be asked before use, and the
// destructor disconnects in either case.
class Connection {
 public:
  explicit Connection(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~Connection() { xcb_disconnect(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Failed() const { return xcb_connection_has_error(connection_) != 0; }
  xcb_connection_t* get() const { return connection_; }

  // One round trip to the server for each name. The 0 has the server create an atom it does not
  // know yet, so XCB_ATOM_NONE comes back only when the request failed.
  xcb_atom_t Atom(const char* name) const {
    const auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  // The next event for which `wanted` holds, or none once `deadline` has
  // passed. Other events are dropped: this connection exists for one
  // request.
  template <typename Wanted>
  Owned<xcb_generic_event_t> Await(std::chrono::steady_clock::time_point deadline, Wanted wanted) const {
    pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
      // The queue is emptied before each poll: xcb may have read events off the socket while it
      // waited for some reply, and poll would not wake for those.
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        auto owned = Own(event);
        if (wanted(*owned)) return owned;
      }
      // The cast cuts off fractions: with 0.7 ms left the count is 0 and the wait ends, rather
      // than spinning on polls of 0 ms.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || Failed()) return Own<xcb_generic_event_t>(nullptr);
      ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
  }

 private:
  xcb_connection_t* const connection_;
};

// One window of our own that receives the owner's answers.
class Requestor {
 public:
  explicit Requestor(const Connection& connection)
      : connection_(connection), window_(xcb_generate_id(connection.get())) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    // Property changes tell when the next part of a text handed over in
    // parts has come.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is never mapped, so nothing shows. The event mask is set at creation, before any
    // request, so that no part's notice is missed; SelectionNotify needs no mask.
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  }
  ~Requestor() {
    xcb_destroy_window(connection_.get(), window_);
    xcb_flush(connection_.get());
  }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;

  xcb_window_t get() const { return window_; }

 private:
  // Must outlive this object, whose destructor still sends on it.
  const Connection& connection_;
  const xcb_window_t window_;
};

// `property` is where on our window the owner puts its answers; `incr` is no format to ask for but
// the type that announces a text in parts.
struct Atoms {
  xcb_atom_t clipboard, targets, utf8, utf8Plain, incr, property;
};

// The property's whole value, deleted once read, with its type.
struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  std::vector<std::uint8_t> bytes;
};

// Each request carries the delete flag, but the server deletes only with the read that leaves
// nothing behind it, so a long value lasts until its final piece. In a transfer by parts, that
// deletion is also the owner's signal to write the next one.
Property TakeProperty(const Connection& connection, xcb_window_t window, xcb_atom_t property) {
  Property value;
  std::uint32_t offset = 0;  // in 32-bit units, as the protocol counts
  for (;;) {
    const auto reply =
        Own(xcb_get_property_reply(connection.get(),
                                   xcb_get_property(connection.get(), 1, window, property, XCB_GET_PROPERTY_TYPE_ANY,
                                                    offset, 1 << 20),
                                   nullptr));
    if (!reply) return value;
    value.type = reply->type;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    value.bytes.insert(value.bytes.end(), data, data + length);
    if (reply->bytes_after == 0) return value;
    // A piece with more behind it is full, so the division is exact: 4194304 bytes move the offset
    // by 1048576 units.
    offset += static_cast<std::uint32_t>(length) / 4;
  }
}

// Asks the owner to convert the clipboard to `target` and waits for its
// answer. Its value, or nothing when the owner refused or did not answer.
std::optional<Property> Convert(const Connection& connection, const Requestor& requestor, const Atoms& atoms,
                                xcb_atom_t target, std::chrono::steady_clock::time_point deadline) {
  xcb_convert_selection(connection.get(), requestor.get(), atoms.clipboard, target, atoms.property, XCB_CURRENT_TIME);
  // xcb only buffers requests, and Await does not flush: without this the owner might not be asked
  // before the deadline.
  xcb_flush(connection.get());
  const auto answer = connection.Await(deadline, [&](const xcb_generic_event_t& event) {
    // The top bit marks an event sent by another client, as the owner's answer is: 159 & 0x7f
    // gives 31, XCB_SELECTION_NOTIFY.
    if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
    return notify.requestor == requestor.get() && notify.selection == atoms.clipboard;
  });
  if (!answer || reinterpret_cast<const xcb_selection_notify_event_t&>(*answer).property == XCB_ATOM_NONE)
    return std::nullopt;
  Property value = TakeProperty(connection, requestor.get(), atoms.property);
  if (value.type != atoms.incr) return value;

  // A large text comes in parts: each is put in the property once the one
  // before it has been taken, and an empty part ends it.
  Property whole;
  for (;;) {
    // Our own deletions raise this event too, with another state, hence the check for a new value.
    // The notice for the INCR announcement itself came before SelectionNotify and was dropped by
    // the first Await; here it would pass for an empty part and end the text.
    const auto part = connection.Await(deadline, [&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      return notify.window == requestor.get() && notify.atom == atoms.property &&
             notify.state == XCB_PROPERTY_NEW_VALUE;
    });
    // The parts so far are discarded: a text cut short is not passed off as the whole.
    if (!part) return std::nullopt;
    Property next = TakeProperty(connection, requestor.get(), atoms.property);
    if (next.bytes.empty()) return whole;
    whole.type = next.type;
    whole.bytes.insert(whole.bytes.end(), next.bytes.begin(), next.bytes.end());
  }
}

// A Latin-1 byte is its own code point, so from 0x80 up it takes two bytes: 0xE9 becomes 0xC0 | 3
// = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Utf8FromLatin1(const std::vector<std::uint8_t>& latin1) {
  std::string utf8;
  for (const std::uint8_t c : latin1) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

}  // namespace

std::string X11ClipboardText(const std::string& display, std::chrono::steady_clock::time_point deadline) {
  const Connection connection(display);
  if (connection.Failed()) return {};
  const Atoms atoms{connection.Atom("CLIPBOARD"), connection.Atom("TARGETS"), connection.Atom("UTF8_STRING"),
                    connection.Atom("text/plain;charset=utf-8"), connection.Atom("INCR"),
                    connection.Atom("ULVO_MD5_CLIPBOARD")};
  const auto owner = Own(xcb_get_selection_owner_reply(
      connection.get(), xcb_get_selection_owner(connection.get(), atoms.clipboard), nullptr));
  if (!owner || owner->owner == XCB_NONE) return {};

  const Requestor requestor(connection);
  // The best text format the owner lists; an owner that lists none is
  // asked for UTF-8 all the same.
  xcb_atom_t target = atoms.utf8;
  if (const std::optional<Property> listed = Convert(connection, requestor, atoms, atoms.targets, deadline)) {
    // The list is an array of 32-bit atoms; the division drops an incomplete one at the end, so 10
    // bytes give 2 formats.
    std::vector<xcb_atom_t> formats(listed->bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(formats.data(), listed->bytes.data(), formats.size() * sizeof(xcb_atom_t));
    const auto lists = [&](xcb_atom_t format) {
      return std::find(formats.begin(), formats.end(), format) != formats.end();
    };
    // The order here decides, not the owner's: one that lists STRING before UTF8_STRING is still
    // asked for UTF8_STRING.
    const xcb_atom_t preferred[] = {atoms.utf8, atoms.utf8Plain, XCB_ATOM_STRING};
    const auto best = std::find_if(std::begin(preferred), std::end(preferred), lists);
    if (best == std::end(preferred)) return {};
    target = *best;
  } else if (std::chrono::steady_clock::now() >= deadline) {
    // Convert gives nothing for a refusal and for silence alike; the clock tells them apart. With
    // the deadline gone, a second request would have no time to be answered.
    return {};
  }

  const std::optional<Property> text = Convert(connection, requestor, atoms, target, deadline);
  if (!text) return {};
  if (target == XCB_ATOM_STRING) return Utf8FromLatin1(text->bytes);
  return std::string(text->bytes.begin(), text->bytes.end());
}
