/*
 * Builds a fixed-size dialog from the layout constants and the kAboutLabels table: the constructor
 * styles each label and hooks the mouse on the links, then ShowAboutForm fills in texts and
 * positions. A click on a link ends in GotoUrl, while the button and the closing keys both end in
 * CloseForm, which rejects the dialog.
 */
#include "qt/about_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include <utility>

#include "qt/event_hooks.h"
#include "qt/main_window.h"
#include "qt/place.h"
#include "ui_about_window.h"
#include "window/about_window_controls.h"

namespace layout = about_window_layout;

TAboutForm::TAboutForm() : ui_(std::make_unique<Ui::TAboutForm>()) {
  ui_->setupUi(this);
  // A fixed dialog frame with only the close box.
  setWindowFlags(Qt::Dialog | TitleBarFlags(kAboutWindowButtons));
  setWindowTitle(QString::fromStdString(AboutWindowTitle()));
  setFixedSize(layout::kClientWidth, layout::kClientHeight);
  Place(ui_->Image1, layout::kImage1);
  Place(ui_->Button1, layout::kButton1);
  ui_->Button1->setText(QString::fromUtf8(kAboutClose.caption));
  ui_->Button1->setDefault(kAboutClose.isDefault);
  ui_->Button1->setFocus();

  // The program's icon, as the application gives it to every window.
  ui_->Image1->setPixmap(QApplication::windowIcon().pixmap(layout::kImage1.width, layout::kImage1.height));

  for (const AboutLabel& label : kAboutLabels) {
    // Each name in the table must be the object name of a QLabel that setupUi created, or the
    // lookup finds nothing.
    auto* shown = findChild<QLabel*>(QString::fromUtf8(label.name));
    QFont font = shown->font();
    font.setBold(label.look == LabelLook::Bold);
    font.setUnderline(label.look == LabelLook::Link);
    shown->setFont(font);
    if (label.look != LabelLook::Link) continue;
    QPalette palette = shown->palette();
    // QLabel paints its plain text in the WindowText role, so the link colour is copied there.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    shown->setPalette(palette);
    shown->setCursor(Qt::PointingHandCursor);
    OnEvent(shown, QEvent::MouseButtonPress, [this](QEvent* event) {
      // A press of another button clears the flag: left down, right down, left up reaches
      // OpensTheLink with no left press recorded.
      linkPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      return true;
    });
    OnEvent(shown, QEvent::MouseButtonRelease, [this, shown](QEvent* event) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // The exchange clears the flag whichever button comes up, so one press serves one release at
      // most. Qt sends the release to the pressed label even after the pointer has left it, hence
      // the test against its rectangle.
      if (OpensTheLink(mouse->button() == Qt::LeftButton, std::exchange(linkPressed_, false),
                       shown->rect().contains(mouse->position().toPoint())))
        GotoUrl(shown);
      return true;
    });
  }

  OnKeyPreview(this, [this](const KeyPress& key) { return FormKeyPress(key); });
  connect(ui_->Button1, &QPushButton::clicked, this, &TAboutForm::Exit);

  // Must follow the font changes above, because adjustSize measures the text in the label's
  // current font.
  ShowAboutForm();

  // Centred on the main window, which it has no other tie to.
  if (MainForm) CentreOn(this, MainForm->frameGeometry());
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::ShowAboutForm() {
  for (const AboutLabel& label : kAboutLabels) {
    auto* shown = findChild<QLabel*>(QString::fromUtf8(label.name));
    shown->setText(QString::fromStdString(label.text()));
    shown->move(label.corner.left, label.corner.top);
    shown->adjustSize();
  }
}

// Opens the text the clicked label shows; whether a browser opened it is not
// this window's concern, and the window stays open.
void TAboutForm::GotoUrl(QObject* sender) {
  if (auto* label = qobject_cast<QLabel*>(sender)) QDesktopServices::openUrl(QUrl(label->text()));
}

bool TAboutForm::FormKeyPress(const KeyPress& key) {
  // False lets the key go on to the focused widget.
  if (!ClosesTheAboutWindow(key)) return false;
  CloseForm();
  return true;
}

void TAboutForm::Exit() { CloseForm(); }

void TAboutForm::CloseForm() { reject(); }
