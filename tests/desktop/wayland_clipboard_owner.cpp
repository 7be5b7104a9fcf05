// Holds the Wayland clipboard as a program of the tests' own, and answers a
// request for its text as told:
//
//   wayland_clipboard_owner answers TEXT   writes TEXT and ends the transfer
//   wayland_clipboard_owner silent         takes the request and never writes
//   wayland_clipboard_owner trickles       writes a byte every 0.9 s, for ever
//
// It offers UTF-8 text, prints "owner" once the compositor has its offer,
// and ends when another program takes the clipboard from it. A compositor
// takes the clipboard only from a program with the keyboard's focus, with
// the serial number of an event it sent it: so it shows a window of one
// pixel for as long as it takes the focus, and sets the clipboard then.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace {

// The one format offered, so Send need not look at which is asked for.
constexpr char kUtf8Text[] = "text/plain;charset=utf-8";

// Every listener gets its address as `data`, so it has to last as long as events are dispatched.
// Callbacks run inside main's own roundtrip and dispatch calls, on its thread, so no lock is
// needed; main's two waiting loops watch `focused` and `taken`.
struct Owner {
  enum class Answer { Writes, Silent, Trickles } answer = Answer::Writes;
  std::string text;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_seat* seat = nullptr;
  wl_data_device_manager* manager = nullptr;
  uint32_t focusSerial = 0;
  // Set by Enter and not cleared by Leave: main waits for the focus to have come once.
  bool focused = false;
  std::vector<int> held;  // the requests it never finishes
  bool taken = false;     // another program holds the clipboard now
};

template <typename Proxy>
Proxy* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, version));
}

// Called for each global during main's first roundtrip. What the compositor lacks stays null,
// which main checks before going on.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  auto* owner = static_cast<Owner*>(data);
  const std::string_view what = interface;
  if (what == wl_compositor_interface.name) owner->compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, 1);
  if (what == wl_shm_interface.name) owner->shm = Bind<wl_shm>(registry, name, wl_shm_interface, 1);
  if (what == xdg_wm_base_interface.name) owner->shell = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1);
  // The first seat is kept, so that the keyboard, the focus serial and the data device all belong
  // to the same one.
  if (what == wl_seat_interface.name && !owner->seat) owner->seat = Bind<wl_seat>(registry, name, wl_seat_interface, 1);
  // Binding a higher version than the compositor offers is a protocol error, hence the smaller of
  // the two: offered 2 it binds 2, offered 4 it binds 3.
  if (what == wl_data_device_manager_interface.name)
    owner->manager = Bind<wl_data_device_manager>(registry, name, wl_data_device_manager_interface, version < 3 ? version : 3);
}
// libwayland aborts when an event arrives for which the listener has a null entry, so events of no
// interest here still get an empty function.
void GlobalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{.global = Global, .global_remove = GlobalRemoved};

void Target(void*, wl_data_source*, const char*) {}
void Send(void* data, wl_data_source*, const char*, int32_t fd) {
  auto* owner = static_cast<Owner*>(data);
  switch (owner->answer) {
    case Owner::Answer::Writes:
      if (write(fd, owner->text.data(), owner->text.size()) < 0) std::perror("write");
      // The descriptor is ours once the event has come, and closing it is what tells the reader
      // that the text is complete.
      close(fd);
      return;
    case Owner::Answer::Silent:
    case Owner::Answer::Trickles:
      // Kept open on purpose: the reader sees no end of file while a write end is open, so it goes
      // on waiting. The trickling mode writes to these from main's last loop.
      owner->held.push_back(fd);
      return;
  }
}
// Comes when another source replaces this one; it only sets the flag, and main's loop ends once
// the dispatch returns.
void Cancelled(void* data, wl_data_source*) { static_cast<Owner*>(data)->taken = true; }
void DropPerformed(void*, wl_data_source*) {}
void Finished(void*, wl_data_source*) {}
void Action(void*, wl_data_source*, uint32_t) {}
const wl_data_source_listener kSource{.target = Target,
                                     .send = Send,
                                     .cancelled = Cancelled,
                                     .dnd_drop_performed = DropPerformed,
                                     .dnd_finished = Finished,
                                     .action = Action};

void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell{.ping = Ping};
// A configure has to be acknowledged before the surface may be given its first buffer.
void Configure(void*, xdg_surface* surface, uint32_t serial) { xdg_surface_ack_configure(surface, serial); }
const xdg_surface_listener kSurface{.configure = Configure};
void ToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
// This event and the next belong to later versions of the interface than the 1 bound here.
void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel{.configure = ToplevelConfigure,
                                      .close = ToplevelClose,
                                      .configure_bounds = ToplevelBounds,
                                      .wm_capabilities = ToplevelCapabilities};

// The keymap is not needed, but its descriptor came with the event and would stay open.
void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void Enter(void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
  auto* owner = static_cast<Owner*>(data);
  owner->focusSerial = serial;
  owner->focused = true;
}
void Leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard{.keymap = Keymap,
                                     .enter = Enter,
                                     .leave = Leave,
                                     .key = Key,
                                     .modifiers = Modifiers,
                                     .repeat_info = RepeatInfo};

// A window of one white pixel.
wl_buffer* Pixel(wl_shm* shm) {
  const int fd = memfd_create("pixel", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, 4) != 0) return nullptr;
  void* memory = mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // Sets all four bytes of the one pixel, red, green and blue among them, to their highest value:
  // white.
  std::memset(memory, 0xFF, 4);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, 4);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
  // request was made, so both can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  Owner owner;
  const std::string how = argc > 1 ? argv[1] : "";
  if (how == "answers" && argc == 3) {
    owner.text = argv[2];
  } else if (how == "silent") {
    owner.answer = Owner::Answer::Silent;
  } else if (how == "trickles") {
    owner.answer = Owner::Answer::Trickles;
  } else {
    std::fprintf(stderr, "usage: %s answers TEXT | silent | trickles\n", argv[0]);
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &owner);
  // The listener must be in place before this: the globals are announced ahead of the roundtrip's
  // own answer, so Global has seen them all when it returns.
  wl_display_roundtrip(display);
  if (!owner.compositor || !owner.shm || !owner.shell || !owner.seat || !owner.manager) {
    std::fprintf(stderr, "the compositor has no desktop shell, no seat or no clipboard\n");
    return 1;
  }
  xdg_wm_base_add_listener(owner.shell, &kShell, &owner);
  wl_keyboard_add_listener(wl_seat_get_keyboard(owner.seat), &kKeyboard, &owner);
  wl_surface* surface = wl_compositor_create_surface(owner.compositor);
  xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(owner.shell, surface);
  xdg_surface_add_listener(shellSurface, &kSurface, &owner);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &owner);
  xdg_toplevel_set_title(toplevel, "clipboard owner");
  // This first commit carries no buffer, as xdg-shell demands: it asks for the configure event,
  // and the roundtrip gives Configure a turn to acknowledge it before the pixel is attached.
  wl_surface_commit(surface);
  wl_display_roundtrip(display);
  wl_surface_attach(surface, Pixel(owner.shm), 0, 0);
  wl_surface_commit(surface);
  // The window appears with the commit above, and the focus comes when the compositor chooses, so
  // events are dispatched until Enter has run.
  while (!owner.focused)
    if (wl_display_dispatch(display) < 0) return 1;

  wl_data_source* source = wl_data_device_manager_create_data_source(owner.manager);
  wl_data_source_add_listener(source, &kSource, &owner);
  wl_data_source_offer(source, kUtf8Text);
  wl_data_device* device = wl_data_device_manager_get_data_device(owner.manager, owner.seat);
  wl_data_device_set_selection(device, source, owner.focusSerial);
  // The window goes, and the focus back where it was; the clipboard stays.
  xdg_toplevel_destroy(toplevel);
  // The toplevel goes before its xdg_surface, and that before the wl_surface: xdg-shell treats a
  // role object that outlives its surface as a protocol error.
  xdg_surface_destroy(shellSurface);
  wl_surface_destroy(surface);
  // Returns once the compositor has handled the selection request, so whoever waits for the
  // printed line can ask for the clipboard right away. The line is flushed because stdout to a
  // pipe is held back in a buffer.
  wl_display_roundtrip(display);
  std::puts("owner");
  std::fflush(stdout);

  pollfd events{wl_display_get_fd(display), POLLIN, 0};
  while (!owner.taken) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    // Requests made in callbacks, such as a pong, are only buffered and would otherwise sit there
    // throughout the poll.
    wl_display_flush(display);
    // The timeout is also the trickle's clock: a byte goes to each held request when 900 ms pass
    // without an event, and an event starts the wait afresh.
    if (poll(&events, 1, 900) > 0) {
      wl_display_read_events(display);
    } else {
      // A successful prepare_read must be followed by either a read or a cancel, so the quiet
      // branch has to give it up.
      wl_display_cancel_read(display);
      if (owner.answer == Owner::Answer::Trickles)
        for (const int fd : owner.held)
          if (write(fd, "0", 1) < 0) std::perror("write");
    }
    // Reading only queues the events; Send and Cancelled run here, so `taken` is up to date when
    // the loop tests it.
    if (wl_display_dispatch_pending(display) < 0) return 1;
  }
  return 0;
}
