#include "qt/main_window.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>

#include <new>
#include <optional>
#include <utility>

#include "qt/about_window.h"
#include "qt/edit_paste.h"
#include "qt/event_hooks.h"
#include "qt/place.h"
#include "ui_main_window.h"
#include "qt/upper_case_validator.h"
#include "qt/utf8_text.h"
#include "verify/system_encoding.h"
#include "window/main_menu.h"
#include "window/main_window_controls.h"
#include "window/main_window_layout.h"
#include "window/program_texts.h"

TMainForm* MainForm = nullptr;

namespace {

namespace layout = main_window_layout;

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

QColor ToQColor(TColor colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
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

void* TMainForm::operator new(std::size_t size) {
  void* memory = ::operator new(size);
  MainForm = static_cast<TMainForm*>(memory);
  return memory;
}

void TMainForm::operator delete(void* memory) {
  if (memory == MainForm) MainForm = nullptr;
  ::operator delete(memory);
}

TMainForm::TMainForm(std::vector<std::string> arguments)
    : ui_(std::make_unique<Ui::TMainForm>()), arguments_(std::move(arguments)) {
  ui_->setupUi(this);
  setWindowTitle(ToQString(ApplicationTitle()));
  SetUpEdits();
  BuildMenus();
  ApplyFonts();

  QPalette framePalette = ui_->GroupBox1->palette();
  framePalette.setColor(QPalette::Window, framePalette.color(QPalette::Button));
  ui_->GroupBox1->setPalette(framePalette);
  ui_->GroupBox1->setAutoFillBackground(true);

  // Win32's status and progress bars have their names from the system.
  ui_->StatusBar1->setAccessibleName(QString::fromUtf8(kStatusBarName));
  simpleText_ = new QLabel(ui_->StatusBar1);
  ui_->StatusBar1->addWidget(simpleText_, 1);
  progress_ = new QProgressBar(ui_->StatusBar1);
  progress_->setAccessibleName(QString::fromUtf8(kProgressName));
  progress_->setFixedWidth(layout::kProgressWidth);
  progress_->hide();
  ui_->StatusBar1->addPermanentWidget(progress_);
  ui_->StatusBar1->setFixedHeight(layout::kStatusBarHeight);

  // The window at its layout's size, never smaller. A window manager lets
  // a window be maximised only where it may be made larger, which the
  // border's drag then does too; the controls keep their places either way.
  setWindowFlags(Qt::Window | TitleBarFlags(kMainWindowButtons));
  centralWidget()->setMinimumSize(layout::kClientWidth, layout::kHeightAboveStatusBar);
  ShowVerdict();
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) CentreOn(this, screen->availableGeometry());

  BindEvents();
  FillFields();
}

// The open dialog is left to the process's end, never destroyed: as it went
// it would wait for the thread that lists its folder, which a share that
// stopped answering holds for good, and the window would never close.
TMainForm::~TMainForm() {
  if (openDialog_) openDialog_->setParent(nullptr);
}

// The frames and their edits as the window's table has them: captions (which
// also name the edits to screen readers), places, what a person may type
// and how it shows; then the tab order.
void TMainForm::SetUpEdits() {
  for (const FramedEdit& control : kFramedEdits) {
    auto* frame = findChild<QGroupBox*>(QString::fromUtf8(control.frameName));
    QLineEdit* edit = Edit(control.field);
    frame->setTitle(QString::fromUtf8(control.caption));
    edit->setAccessibleName(QString::fromUtf8(control.caption));
    Place(frame, control.frame);
    Place(edit, layout::InFrame(control.place));
    if (HoldsUpperCase(control.field)) edit->setValidator(new UpperCaseValidator(edit));
    if (control.readOnly) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::ClickFocus);
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, palette.color(QPalette::Button));
      edit->setPalette(palette);
    }
  }
  ui_->BrowseBtn->setText(QString::fromUtf8(kBrowseBtn.caption));
  Place(ui_->BrowseBtn, layout::InFrame(kBrowseBtn.place));
  QWidget* previous = nullptr;
  for (const char* name : kTabOrder) {
    auto* control = findChild<QWidget*>(QString::fromUtf8(name));
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
}

// The menu bar's menus and their actions, with shortcuts that work wherever
// the focus is in the window.
void TMainForm::BuildMenus() {
  for (const Menu& menu : kMainMenu) {
    QMenu* items = ui_->MainMenu1->addMenu(QString::fromUtf8(menu.text));
    items->setObjectName(QString::fromUtf8(menu.name));
    for (const MenuItem& item : menu.items) {
      QAction* action = items->addAction(QString::fromUtf8(item.text));
      action->setObjectName(QString::fromUtf8(item.name));
      action->setShortcut(QKeySequence(ToQString(ShortcutText(item.shortcut)), QKeySequence::PortableText));
      action->setShortcutContext(Qt::WindowShortcut);
      connect(action, &QAction::triggered, this, [this, command = item.command] { core_.Commands().Carry(command); });
    }
  }
}

// The window's controls all show the platform's default font, which Qt
// gives them, but the verdict line.
void TMainForm::ApplyFonts() {
  QFont verdictFont = QApplication::font();
  verdictFont.setBold(true);
  verdictFont.setPixelSize(layout::kVerdictFontPixels);
  verdictFont.setStyleStrategy(QFont::PreferAntialias);
  ui_->MatchStatus->setFont(verdictFont);
  QPalette palette = ui_->MatchStatus->palette();
  palette.setColor(QPalette::WindowText, ToQColor(kVerdictTextColour));
  ui_->MatchStatus->setPalette(palette);
}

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
  OnKeyPreview(this, [this](const KeyPress& key) { return core_.Commands().KeyPressed(key); });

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

QLineEdit* TMainForm::Edit(Field field) const {
  switch (field) {
    case Field::FileField: return ui_->FileField;
    case Field::md5sum: return ui_->md5sum;
    case Field::sha1: return ui_->sha1;
    case Field::Clipfield: return ui_->Clipfield;
  }
  return nullptr;
}

void TMainForm::ShowText(Field field) {
  const QString text = ToQString(core_.Model().Text(field));
  // An edit the user is typing in already shows this text; setting it again
  // would move the caret.
  if (Edit(field)->text() != text) Edit(field)->setText(text);
}

void TMainForm::ShowStatus() { simpleText_->setText(ToQString(core_.Model().StatusText())); }

// A bar of per cent while the file's size is known, a busy bar for a pipe;
// none before the file is open.
void TMainForm::ShowProgress() {
  const RunProgress& progress = core_.Model().Progress();
  progress_->setVisible(progress.reading);
  if (!progress.reading) return;
  const std::optional<int> percent = progress.Percent();
  progress_->setRange(0, percent ? 100 : 0);
  if (percent) progress_->setValue(*percent);
}

// Input that arrives while a run is under way, which the commands say what
// to do with: a closing key closes the window, and all of it is dropped. A
// drag is refused.
bool TMainForm::DuringRun(QEvent* event) {
  const std::optional<Input> input = InputOf(event->type());
  if (!input || !core_.Commands().Drops(*input)) return false;
  if (event->type() == QEvent::KeyPress) core_.Commands().KeyPressed(KeyPressOf(*static_cast<QKeyEvent*>(event)));
  // Accepted, an override keeps a shortcut from firing.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) event->ignore();
  return true;
}

// The verdict line sits on the status bar and is as high as its text: one
// pixel while empty. With a colour it paints its whole width.
void TMainForm::ShowVerdict() {
  QLabel* label = ui_->MatchStatus;
  label->setText(ToQString(core_.Model().MatchStatusCaption()));
  const TColor colour = core_.Model().MatchStatusColor();
  label->setAutoFillBackground(colour != clNone);
  if (colour != clNone) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    label->setPalette(palette);
  }
  PlaceVerdictLine();
}

void TMainForm::PlaceVerdictLine() {
  QLabel* label = ui_->MatchStatus;
  const int height = layout::VerdictLineHeight(label->text().isEmpty(), label->fontMetrics().height());
  label->setGeometry(0, centralWidget()->height() - height, centralWidget()->width(), height);
}

void TMainForm::FillFields() {
  setAcceptDrops(true);
  std::vector<std::string> arguments;
  for (const std::string& argument : arguments_) arguments.push_back(FromSystemEncoding(argument));
  core_.Commands().FillFields(arguments);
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
