#include "qt/about_window.h"

#include <QDesktopServices>
#include <QIcon>
#include <QMouseEvent>
#include <QUrl>

#include <utility>

#include "qt/event_hooks.h"
#include "qt/main_window.h"
#include "qt/place.h"
#include "ui_about_window.h"
#include "window/about_window_layout.h"
#include "window/program_texts.h"
#include "window/typed_keys.h"

namespace layout = about_window_layout;

TAboutForm::TAboutForm() : ui_(std::make_unique<Ui::TAboutForm>()) {
  ui_->setupUi(this);
  // A fixed dialog frame with only the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromStdString(AboutWindowTitle()));
  setFixedSize(layout::kClientWidth, layout::kClientHeight);
  Place(ui_->Image1, layout::kImage1);
  Place(ui_->Button1, layout::kButton1);
  ui_->Button1->setText(QString::fromUtf8(AboutCloseCaption));

  ui_->Image1->setPixmap(
      QIcon(QStringLiteral(":/icons/ulvo-md5.ico")).pixmap(layout::kImage1.width, layout::kImage1.height));

  QFont linkFont = ui_->UrlLbl->font();
  linkFont.setUnderline(true);
  ui_->UrlLbl->setFont(linkFont);
  QPalette linkPalette = ui_->UrlLbl->palette();
  linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
  ui_->UrlLbl->setPalette(linkPalette);
  QFont titleFont = ui_->TitleLbl->font();
  titleFont.setBold(true);
  ui_->TitleLbl->setFont(titleFont);

  OnKeyPreview(this, [this](int key) { return FormKeyPress(key); });
  // The link opens as a link does: on a left click, pressed and released on
  // it. Other buttons, and a press that leaves the link before its release,
  // open nothing.
  OnEvent(ui_->UrlLbl, QEvent::MouseButtonPress, [this](QEvent* event) {
    linkPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    return true;
  });
  OnEvent(ui_->UrlLbl, QEvent::MouseButtonRelease, [this](QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && std::exchange(linkPressed_, false) &&
        ui_->UrlLbl->rect().contains(mouse->position().toPoint()))
      GotoUrl(ui_->UrlLbl);
    return true;
  });
  connect(ui_->Button1, &QPushButton::clicked, this, &TAboutForm::Exit);

  ShowAboutForm();

  // Centred on the main window, which it has no other tie to.
  if (MainForm) move(MainForm->frameGeometry().center() - rect().center());
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::ShowAboutForm() {
  ui_->TitleLbl->setText(QString::fromStdString(AboutTitleText()));
  ui_->TextLbl->setText(QString::fromStdString(MakerText()));
  ui_->UrlLbl->setText(QString::fromStdString(ProjectPageAddress()));
  const struct {
    QLabel* label;
    layout::Corner corner;
  } labels[] = {{ui_->TitleLbl, layout::kTitleLbl}, {ui_->TextLbl, layout::kTextLbl}, {ui_->UrlLbl, layout::kUrlLbl}};
  for (const auto& [label, corner] : labels) {
    label->move(corner.left, corner.top);
    label->adjustSize();
  }
}

// Opens the text the clicked label shows; whether a browser opened it is not
// this window's concern, and the window stays open.
void TAboutForm::GotoUrl(QObject* sender) {
  if (auto* label = qobject_cast<QLabel*>(sender)) QDesktopServices::openUrl(QUrl(label->text()));
}

bool TAboutForm::FormKeyPress(int key) {
  if (key == EscapeKey) {
    CloseForm();
    return true;
  }
  return false;
}

void TAboutForm::Exit() { CloseForm(); }

void TAboutForm::CloseForm() { reject(); }
