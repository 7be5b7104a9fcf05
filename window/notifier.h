// One kind of notification with any number of handlers. Registering a
// handler gives back a Subscription; the handler stays registered exactly as
// long as that Subscription lives. Nobody can remove a handler but its own
// subscriber, so a second window, a test or a verifier that goes away never
// takes another's handler with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Ends a registration when it is destroyed (or cancelled). It may outlive the
// notifier; it then has nothing left to do.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }

 private:
  std::function<void()> cancel_;
};

template <typename... Args>
class Notifier {
 public:
  using Handler = std::function<void(Args...)>;

  Notifier() = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  Subscription Subscribe(Handler handler) {
    const std::uint64_t id = state_->nextId++;
    state_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return Subscription([weak = std::weak_ptr<State>(state_), id] {
      if (const auto state = weak.lock())
        std::erase_if(state->entries, [id](const Entry& entry) { return entry.id == id; });
    });
  }

  // Calls the handlers in the order they subscribed. A handler may notify
  // again (it is then re-entered) or end subscriptions: one that ends before
  // its turn is not called; one that starts is called from the next
  // notification on.
  void Notify(Args... args) const {
    std::vector<std::weak_ptr<Handler>> turn;
    turn.reserve(state_->entries.size());
    for (const Entry& entry : state_->entries) turn.push_back(entry.handler);
    for (const std::weak_ptr<Handler>& weak : turn)
      if (const std::shared_ptr<Handler> handler = weak.lock()) (*handler)(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
