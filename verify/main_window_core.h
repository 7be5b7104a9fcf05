// What every front end's main window holds besides its controls: the model
// with the verifier and the window's commands over it, wired to the front
// end's clipboard, event loop and view. A front end gives it its toolkit's
// parts and keeps it for the window's life; it holds no toolkit part of its
// own.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "verify/clipboard_source.h"
#include "verify/main_window_commands.h"
#include "verify/main_window_toolkit.h"
#include "verify/verifier.h"
#include "verify/event_pump.h"
#include "window/main_window_model.h"
#include "window/main_window_view.h"

class MainWindowCore {
 public:
  // Every change of the model is shown in `view`, the commands ask
  // `toolkit` for what only the toolkit can do, `repaintNow` paints the
  // window at once, and a hash run turns `pump` while it waits. A close
  // asked for during a run (MainWindowCommands::MayClose) is carried out
  // once the run has ended, by `closeSoon`, which asks the window to close
  // after the handler that ran the run has returned. All of them but the
  // clipboard, which the calls that ask it share, must outlive the core;
  // the view's Show functions are first called when the model first
  // changes.
  MainWindowCore(std::shared_ptr<const ClipboardSource> clipboard, EventPump& pump, MainWindowView& view,
                 MainWindowToolkit& toolkit, std::function<void()> repaintNow, std::function<void()> closeSoon)
      : verifier_(model_, std::move(clipboard)),
        commands_(model_, verifier_, toolkit),
        showChanges_(ShowChangesIn(model_, view)),
        closeWhenTheRunEnds_(model_.OnElementChanged([this, closeSoon = std::move(closeSoon)](Element element) {
          if (element == Element::Progress && commands_.TakePendingClose()) closeSoon();
        })),
        paintNow_(model_.OnRepaint(std::move(repaintNow))),
        lentPump_(verifier_.LendEventPump(pump)) {}
  MainWindowCore(const MainWindowCore&) = delete;
  MainWindowCore& operator=(const MainWindowCore&) = delete;

  MainWindowModel& Model() { return model_; }
  const MainWindowModel& Model() const { return model_; }
  Verifier& TheVerifier() { return verifier_; }
  MainWindowCommands& Commands() { return commands_; }

 private:
  MainWindowModel model_;
  Verifier verifier_;
  MainWindowCommands commands_;
  Subscription showChanges_;
  Subscription closeWhenTheRunEnds_;
  Subscription paintNow_;
  Subscription lentPump_;
};
