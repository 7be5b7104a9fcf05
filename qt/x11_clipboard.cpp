#include "qt/x11_clipboard.h"

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

// The properties a request's answer is put in, taken in turn: an answer
// that comes late, to a request given up on, lands in a property no later
// request waits on.
constexpr int kAnswerProperties = 4;

struct Atoms {
  xcb_atom_t clipboard, targets, utf8, utf8Plain, incr;
  xcb_atom_t answers[kAnswerProperties];
};

// The property's whole value, deleted once read, with its type.
struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  std::vector<std::uint8_t> bytes;
};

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

// A connection kept from one request to the next, with one window of our
// own that receives the owners' answers, and that hears when the clipboard
// changes hands.
struct X11Clipboard::Connection {
  explicit Connection(const std::string& display) : xcb(xcb_connect(display.c_str(), nullptr)) {
    if (Failed()) return;
    atoms = {Atom("CLIPBOARD"), Atom("TARGETS"), Atom("UTF8_STRING"), Atom("text/plain;charset=utf-8"),
             Atom("INCR"), {}};
    for (int i = 0; i < kAnswerProperties; ++i)
      atoms.answers[i] = Atom(("ULVO_MD5_CLIPBOARD_" + std::to_string(i)).c_str());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
    // Property changes tell when the next part of a text handed over in
    // parts has come.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    requestor = xcb_generate_id(xcb);
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(xcb, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
      free(xcb_xfixes_query_version_reply(xcb, xcb_xfixes_query_version(xcb, 1, 0), nullptr));
      xcb_xfixes_select_selection_input(xcb, requestor, atoms.clipboard,
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                            XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                            XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
      xfixesEvent = xfixes->first_event;
      watchesChanges = true;
    }
    xcb_flush(xcb);
  }
  ~Connection() { xcb_disconnect(xcb); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Failed() const { return xcb_connection_has_error(xcb) != 0; }

  xcb_atom_t Atom(const char* name) const {
    const auto reply = Own(xcb_intern_atom_reply(
        xcb, xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  // What an event no request waits for says: the clipboard changed hands,
  // or an owner answered a request given up on (and may be asked again).
  void Note(const xcb_generic_event_t& event) {
    const std::uint8_t type = event.response_type & 0x7f;
    if (watchesChanges && type == xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
      ++changes;
    } else if (type == XCB_SELECTION_NOTIFY) {
      const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
      if (notify.property != XCB_ATOM_NONE) xcb_delete_property(xcb, requestor, notify.property);
      unanswered.reset();
    }
  }

  void NoteWaitingEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) Note(*Own(event));
  }

  // The next event for which `wanted` holds, or none once `deadline` has
  // passed; every other event is noted.
  template <typename Wanted>
  Owned<xcb_generic_event_t> Await(std::chrono::steady_clock::time_point deadline, Wanted wanted) {
    pollfd descriptor{xcb_get_file_descriptor(xcb), POLLIN, 0};
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
        auto owned = Own(event);
        if (wanted(*owned)) return owned;
        Note(*owned);
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || Failed()) return Own<xcb_generic_event_t>(nullptr);
      ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
  }

  Property TakeProperty(xcb_atom_t property) {
    Property value;
    std::uint32_t offset = 0;  // in 32-bit units, as the protocol counts
    for (;;) {
      const auto reply = Own(xcb_get_property_reply(
          xcb, xcb_get_property(xcb, 1, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, offset, 1 << 20), nullptr));
      if (!reply) return value;
      value.type = reply->type;
      const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
      const int length = xcb_get_property_value_length(reply.get());
      value.bytes.insert(value.bytes.end(), data, data + length);
      if (reply->bytes_after == 0) return value;
      offset += static_cast<std::uint32_t>(length) / 4;
    }
  }

  // Asks the owner to convert the clipboard to `target` and waits for its
  // answer. Its value, or nothing when the owner refused or did not answer
  // (then `unanswered` marks the owner).
  std::optional<Property> Convert(xcb_atom_t target, std::chrono::steady_clock::time_point deadline) {
    const xcb_atom_t property = atoms.answers[nextAnswer];
    nextAnswer = (nextAnswer + 1) % kAnswerProperties;
    const std::uint64_t owner = changes;
    xcb_convert_selection(xcb, requestor, atoms.clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(xcb);
    const auto answer = Await(deadline, [&](const xcb_generic_event_t& event) {
      if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
      const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
      return notify.selection == atoms.clipboard && notify.target == target &&
             (notify.property == property || notify.property == XCB_ATOM_NONE);
    });
    if (!answer) {
      if (watchesChanges) unanswered = owner;
      return std::nullopt;
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*answer).property == XCB_ATOM_NONE)
      return std::nullopt;
    Property value = TakeProperty(property);
    if (value.type != atoms.incr) return value;

    // A large text comes in parts: each is put in the property once the one
    // before it has been taken, and an empty part ends it.
    Property whole;
    for (;;) {
      const auto part = Await(deadline, [&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return notify.window == requestor && notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
      });
      if (!part) {
        if (watchesChanges) unanswered = owner;
        return std::nullopt;
      }
      Property next = TakeProperty(property);
      if (next.bytes.empty()) return whole;
      whole.type = next.type;
      whole.bytes.insert(whole.bytes.end(), next.bytes.begin(), next.bytes.end());
    }
  }

  xcb_connection_t* const xcb;
  Atoms atoms{};
  xcb_window_t requestor = XCB_NONE;
  bool watchesChanges = false;  // the server tells of the clipboard's changes (XFixes)
  std::uint8_t xfixesEvent = 0;
  std::uint64_t changes = 0;  // how often the clipboard changed hands since
  // The `changes` of an owner that left a request unanswered.
  std::optional<std::uint64_t> unanswered;
  int nextAnswer = 0;
};

X11Clipboard::X11Clipboard(std::string display) : display_(std::move(display)) {}

X11Clipboard::~X11Clipboard() = default;

std::optional<std::string> X11Clipboard::Text(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (!lock.try_lock_until(deadline)) return "";
  if (!connection_ || connection_->Failed()) connection_ = std::make_unique<Connection>(display_);
  Connection& connection = *connection_;
  if (connection.Failed()) return std::nullopt;
  connection.NoteWaitingEvents();
  const auto owner = Own(xcb_get_selection_owner_reply(
      connection.xcb, xcb_get_selection_owner(connection.xcb, connection.atoms.clipboard), nullptr));
  if (!owner || owner->owner == XCB_NONE) return std::nullopt;
  if (connection.unanswered == connection.changes) return "";

  // The best text format the owner lists; an owner that lists none is
  // asked for UTF-8 all the same.
  const Atoms& atoms = connection.atoms;
  xcb_atom_t target = atoms.utf8;
  if (const std::optional<Property> listed = connection.Convert(atoms.targets, deadline)) {
    std::vector<xcb_atom_t> formats(listed->bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(formats.data(), listed->bytes.data(), formats.size() * sizeof(xcb_atom_t));
    const auto lists = [&](xcb_atom_t format) {
      return std::find(formats.begin(), formats.end(), format) != formats.end();
    };
    const xcb_atom_t preferred[] = {atoms.utf8, atoms.utf8Plain, XCB_ATOM_STRING};
    const auto best = std::find_if(std::begin(preferred), std::end(preferred), lists);
    if (best == std::end(preferred)) return "";
    target = *best;
  } else if (std::chrono::steady_clock::now() >= deadline) {
    return "";
  }

  const std::optional<Property> text = connection.Convert(target, deadline);
  if (!text) return "";
  if (target == XCB_ATOM_STRING) return Utf8FromLatin1(text->bytes);
  return std::string(text->bytes.begin(), text->bytes.end());
}
