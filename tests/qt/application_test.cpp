// The application object's error box for a failure that escapes a handler.
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

#include "tests/qt/window_driver.h"

// An object whose handler fails, as a handler with a fault would.
class FailingHandler : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QObject::event(event);
  }
};

class ApplicationTest : public QObject {
  Q_OBJECT

 private:
  // Posts a failing event inside an event loop, answers the error box with
  // `button`, and returns the loop's exit code (7 if the loop went on until
  // the test ended it).
  int AnswerErrorBox(QMessageBox::StandardButton button, QString* caption) {
    FailingHandler handler;
    QEventLoop loop;
    WhenModalShows([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) return;
      *caption = box->windowTitle();
      box->button(button)->click();
      QTimer::singleShot(100, &loop, [&loop] { loop.exit(7); });
    });
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });
    return loop.exec();
  }

 private slots:
  void GoingOnReturnsToTheLoop() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QString caption;
    QCOMPARE(AnswerErrorBox(QMessageBox::Ok, &caption), 7);
    QCOMPARE(caption, QString(ULVO_PRODUCT_NAME));
    QVERIFY(form->isVisible());
    Reactivate(form.get());
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
    // the window still works
    QCOMPARE(StatusOf(form.get()), QString("Browse to a file"));
  }

  void StoppingEndsTheLoopWithExitCodeZero() {
    QString caption;
    QCOMPARE(AnswerErrorBox(QMessageBox::Cancel, &caption), 0);
    QCOMPARE(caption, QString(ULVO_PRODUCT_NAME));
  }
};

int RunWindowTests(int argc, char** argv) {
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
