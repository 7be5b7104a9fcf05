// The Qt main window's view: what the model holds, shown in its controls,
// as the core tells it what changed; and how the verdict line looks.
#include "qt/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <optional>

#include "ui_main_window.h"
#include "qt/utf8_text.h"
#include "window/main_window_controls.h"
#include "window/main_window_layout.h"

namespace {

namespace layout = main_window_layout;

QColor ToQColor(TColor colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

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
