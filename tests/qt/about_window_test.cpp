// The About window: its texts, its link and the ways to close it.
#include <QDesktopServices>
#include <QPushButton>

#include "tests/qt/window_driver.h"
#include "qt/about_window.h"
#include "window/build_settings.h"

// A way of closing the About window, as a row of a test's table.
using CloseWay = void (*)(TAboutForm*);
Q_DECLARE_METATYPE(CloseWay)

// Receives the addresses the window asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Kept in order of arrival, repeats included, so a test can tell how many clicks opened
  // something.
  QList<QUrl> opened;

 public slots:
  // Has to be a slot, because QDesktopServices finds it by the name "Open".
  void Open(const QUrl& url) { opened << url; }
};

class AboutWindowTest : public QObject {
  Q_OBJECT

 private:
  // Opens the About window from the main window with F1 and hands it to
  // `check` while it is shown; returns what the main window saw meanwhile.
  void WithAboutShown(const std::function<void(TAboutForm*)>& check) {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    bool shown = false;
    // Set up before the key press, because the window is modal and keyClick comes back only after
    // it has closed.
    WhenModalShows([&](QWidget* modal) {
      auto* about = qobject_cast<TAboutForm*>(modal);
      QVERIFY(about);
      shown = true;
      QVERIFY(QTest::qWaitForWindowExposed(about));
      check(about);
      // A check may have closed the window itself. If it hasn't, the window must be closed here,
      // or the modal loop would go on waiting.
      if (about->isVisible()) about->reject();
    });
    QTest::keyClick(form.get(), Qt::Key_F1);
    // Without this, a window that never opened would pass, since none of its checks would have
    // run.
    QVERIFY(shown);
  }

  static QString LabelText(QWidget* about, const char* name) {
    return about->findChild<QLabel*>(name)->text();
  }

 private slots:
  void ShowsTheNameVersionMakerAndLink() {
    WithAboutShown([](TAboutForm* about) {
      QCOMPARE(about->windowTitle(), QString("About " ULVO_PRODUCT_NAME));
      QCOMPARE(LabelText(about, "TitleLbl"), QString(ULVO_PRODUCT_NAME " v" ULVO_PROJECT_VERSION));
      const QStringList lines = LabelText(about, "TextLbl").split('\n');
      QCOMPARE(lines.size(), 2);
      QCOMPARE(lines[0].trimmed(), QString(ULVO_MAKER));
      QCOMPARE(lines[1], QString("Written by " ULVO_AUTHOR));
      QCOMPARE(LabelText(about, "UrlLbl"), QString(ProjectPage));
      QLabel* link = about->findChild<QLabel*>("UrlLbl");
      QVERIFY(link->font().underline());
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(link->palette().color(QPalette::WindowText), link->palette().color(QPalette::Link));
      QVERIFY(!about->findChild<QLabel*>("Image1")->pixmap().isNull());
      QCOMPARE(about->findChild<QLabel*>("Image1")->pixmap().size(), QSize(32, 32));
      QCOMPARE(about->size(), QSize(358, 101));
      QCOMPARE(about->minimumSize(), about->maximumSize());
      QVERIFY(about->parent() == nullptr);
    });
  }

  // Where each control lies, read off the window: the icon and the button
  // fixed, each label at its corner and as large as its text.
  void ControlsLieWhereTheyAlwaysHave() {
    WithAboutShown([](TAboutForm* about) {
      QCOMPARE(about->findChild<QWidget*>("Image1")->geometry(), QRect(8, 8, 32, 32));
      QCOMPARE(about->findChild<QWidget*>("Button1")->geometry(), QRect(272, 8, 75, 25));
      QCOMPARE(about->findChild<QPushButton*>("Button1")->text(), QString("Close"));
      const struct {
        const char* name;
        QPoint corner;
      } labels[] = {{"TitleLbl", {48, 8}}, {"TextLbl", {48, 32}}, {"UrlLbl", {48, 72}}};
      for (const auto& [name, corner] : labels) {
        const QLabel* label = about->findChild<QLabel*>(name);
        QCOMPARE(label->pos(), corner);
        QCOMPARE(label->size(), label->sizeHint());
      }
    });
  }

  void LinkOpensThePageAndTheWindowStays() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    WithAboutShown([&](TAboutForm* about) {
      QLabel* link = about->findChild<QLabel*>("UrlLbl");
      QTest::mouseClick(link, Qt::LeftButton);
      // a link opens on a left click on it, and on nothing else
      QTest::mouseClick(link, Qt::RightButton);
      QTest::mouseClick(link, Qt::MiddleButton);
      QTest::mousePress(link, Qt::LeftButton);
      QTest::mouseRelease(link, Qt::LeftButton, Qt::NoModifier, QPoint(link->width() + 40, 5));
      QTest::mouseClick(link, Qt::LeftButton);
      QTest::mouseClick(about->findChild<QLabel*>("TitleLbl"), Qt::LeftButton);
      QTest::mouseClick(about->findChild<QLabel*>("Image1"), Qt::LeftButton);
      QVERIFY(about->isVisible());
    });
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    const QUrl page{QString(ProjectPage)};
    QCOMPARE(catcher.opened, (QList<QUrl>{page, page}));
  }

  // Each way a person closes it from the keyboard or the mouse, wherever
  // the focus is: Close is the only control that takes it, the default
  // button, which Enter and Space press. (The window manager's close box
  // is the end-to-end test's.)
  void EachWayOfClosingItEndsIt_data() {
    QTest::addColumn<CloseWay>("way");
    QTest::newRow("a click on Close") << CloseWay([](TAboutForm* about) {
      QTest::mouseClick(about->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
    QTest::newRow("Enter") << CloseWay([](TAboutForm* about) { QTest::keyClick(about->focusWidget(), Qt::Key_Return); });
    QTest::newRow("Space") << CloseWay([](TAboutForm* about) { QTest::keyClick(about->focusWidget(), Qt::Key_Space); });
    QTest::newRow("Escape on a label") << CloseWay([](TAboutForm* about) {
      QTest::keyClick(about->findChild<QLabel*>("TitleLbl"), Qt::Key_Escape);
    });
  }

  void EachWayOfClosingItEndsIt() {
    QFETCH(CloseWay, way);
    bool closed = false;
    WithAboutShown([&](TAboutForm* about) {
      QCOMPARE(QApplication::activeModalWidget(), about);
      QCOMPARE(about->focusWidget(), about->findChild<QPushButton*>("Button1"));
      way(about);
      closed = !about->isVisible();
    });
    QVERIFY(closed);
  }

  void EachShowingIsANewWindowWithTheSameTexts() {
    QList<QString> texts;
    // A QPointer turns null when its object is deleted, which is how the release of the first
    // window is seen.
    QPointer<TAboutForm> first;
    const auto form = OpenMainWindow();
    QVERIFY(form);
    for (int i = 0; i < 2; ++i) {
      WhenModalShows([&](QWidget* modal) {
        auto* about = qobject_cast<TAboutForm*>(modal);
        if (i == 0) first = about;
        else QVERIFY(about != first.data());
        texts << LabelText(about, "TitleLbl") + LabelText(about, "UrlLbl");
        // Changed after the texts were taken; a window that was kept and shown again would give
        // "changed" the second time.
        about->findChild<QLabel*>("TitleLbl")->setText("changed");
        about->reject();
      });
      QTest::keyClick(form.get(), Qt::Key_F1);
      // A deleteLater() takes effect only when its event is delivered. Sending those events now
      // releases the closed window before the next one opens.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      Reactivate(form.get());
    }
    QVERIFY2(first.isNull(), "the first window was released");
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], texts[1]);
  }
};

int RunWindowTests(int argc, char** argv) {
  AboutWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "about_window_test.moc"
