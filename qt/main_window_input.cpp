// The Qt main window's input mapped onto the window's commands: its
// events, keys, drops and pastes, and what the commands ask of the toolkit
// (the dialogs, a selection, closing).
#include "qt/main_window.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <optional>

#include "qt/about_window.h"
#include "qt/edit_paste.h"
#include "qt/event_hooks.h"
#include "ui_main_window.h"
#include "qt/utf8_text.h"
#include "verify/system_encoding.h"
#include "window/main_window_controls.h"

namespace {

// What kind of input an event is, as a hash run sees it; none for events
// that are not input (paints, the window manager's messages). Moving the
// window by its frame and its close box reach no widget as input.
std::optional<Input> InputOf(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
      return Input::Key;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return Input::Pointer;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return Input::Drop;
    default:
      return std::nullopt;
  }
}

// The local files of a drop, in the order the drag source lists them, as raw
// file-system bytes turned into window text.
std::vector<std::string> DroppedLocalFiles(const QMimeData* mime) {
  std::vector<std::string> names;
  if (!mime || !mime->hasUrls()) return names;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    names.push_back(FromSystemEncoding(bytes.toStdString()));
  }
  return names;
}

}  // namespace

// The window's event table.
void TMainForm::BindEvents() {
  OnEvent(this, QEvent::WindowActivate, [this](QEvent*) {
    core_.Commands().ActivateForm();
    return false;
  });
  OnEvent(this, QEvent::DragEnter, [](QEvent* event) {
    auto* drag = static_cast<QDragEnterEvent*>(event);
    if (!DroppedLocalFiles(drag->mimeData()).empty()) drag->acceptProposedAction();
    return true;
  });
  OnEvent(this, QEvent::Drop, [this](QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> names = DroppedLocalFiles(drop->mimeData());
    if (names.empty()) return true;
    drop->acceptProposedAction();
    DropFiles(names);
    return true;
  });
  // Maximised and back, the verdict line stays on the status bar.
  OnEvent(centralWidget(), QEvent::Resize, [this](QEvent*) {
    PlaceVerdictLine();
    return false;
  });
  // The program shows no tips; a menu's empty tip must not blank the status.
  OnEvent(this, QEvent::StatusTip, [](QEvent*) { return true; });
  OnKeyPreview(this, [this](const KeyPress& key) { return core_.Commands().FormKeyPress(key); });

  connect(ui_->BrowseBtn, &QPushButton::clicked, this, [this] { core_.Commands().BrowseBtnClick(); });
  for (const FramedEdit& control : kFramedEdits) {
    QLineEdit* edit = Edit(control.field);
    OnEvent(edit, QEvent::MouseButtonPress, [this, edit, field = control.field](QEvent* event) {
      // The edit places its caret first; the selection is made after that.
      static_cast<QObject*>(edit)->event(event);
      core_.Commands().EditPressed(field);
      return true;
    });
    // A press selects the field and does nothing else: on X11 the edit would
    // paste the primary selection when the middle button comes up.
    OnEvent(edit, QEvent::MouseButtonRelease, [](QEvent* event) {
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    });
    if (control.readOnly) continue;
    connect(edit, &QLineEdit::textEdited, this,
            [this, field = control.field](const QString& text) { core_.Model().SetText(field, ToStdString(text)); });
    PasteFrom(edit, [this] { return core_.Commands().TextToPaste(); });
  }

  // During a hash run the window stays alive, but no input reaches its
  // commands: it is dropped, not kept for later, so that a run is never
  // entered twice. Closing is the one way out.
  OnApplicationEvent(&applicationHooks_, [this](QObject*, QEvent* event) { return DuringRun(event); });
  OnEvent(this, QEvent::Close, [this](QEvent* event) {
    if (core_.Commands().MayClose()) return false;
    event->ignore();
    return true;
  });
}

// Input that arrives while a run is under way, which the commands say what
// to do with: a closing key closes the window, and all of it is dropped. A
// drag is refused.
bool TMainForm::DuringRun(QEvent* event) {
  const std::optional<Input> input = InputOf(event->type());
  if (!input || !core_.Commands().Drops(*input)) return false;
  if (event->type() == QEvent::KeyPress) core_.Commands().FormKeyPress(KeyPressOf(*static_cast<QKeyEvent*>(event)));
  // Accepted, an override keeps a shortcut from firing.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) event->ignore();
  return true;
}

void TMainForm::RestoreAndBringForward() {
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  show();
  raise();
}

// Qt's own file dialog, modal to the window; its one filter, shown as the
// window's table has it, is "*" so that names without a dot show too. One
// dialog serves every use: a dialog waits, as it goes, for the thread that
// lists its folder, and on a share that stopped answering that thread never
// returns (see ~TMainForm).
std::optional<std::string> TMainForm::ChooseFile(const OpenDialog& request) {
  if (!openDialog_) {
    openDialog_ = new QFileDialog(this, QString::fromUtf8(request.title));
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setOption(QFileDialog::HideNameFilterDetails);
    openDialog_->setNameFilter(QString::fromUtf8(request.filterShown) + QStringLiteral(" (*)"));
  }
  openDialog_->setDirectory(ToQString(request.startFolder));
  openDialog_->selectFile(QString());
  if (openDialog_->exec() != QDialog::Accepted || openDialog_->selectedFiles().isEmpty()) return std::nullopt;
  return ToStdString(openDialog_->selectedFiles().first());
}

void TMainForm::DropFiles(const std::vector<std::string>& names) { core_.Commands().UseDroppedFiles(names); }

void TMainForm::Close() { close(); }

void TMainForm::SelectAll(Field field) { Edit(field)->selectAll(); }

void TMainForm::ShowAbout() {
  auto* about = new TAboutForm();
  about->exec();
  about->deleteLater();
}
