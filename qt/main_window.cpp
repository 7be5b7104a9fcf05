// The Qt main window built from the window's tables: its controls' names,
// captions, places and tab order from its .ui file and window/, its menus.
#include "qt/main_window.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>

#include <new>
#include <utility>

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

namespace layout = main_window_layout;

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

QLineEdit* TMainForm::Edit(Field field) const {
  switch (field) {
    case Field::FileField: return ui_->FileField;
    case Field::md5sum: return ui_->md5sum;
    case Field::sha1: return ui_->sha1;
    case Field::Clipfield: return ui_->Clipfield;
  }
  return nullptr;
}

void TMainForm::FillFields() {
  setAcceptDrops(true);
  std::vector<std::string> arguments;
  for (const std::string& argument : arguments_) arguments.push_back(FromSystemEncoding(argument));
  core_.Commands().FillFields(arguments);
}
