// The real main window on Qt's offscreen platform, driven as a person would:
// start-up states, activation, keys, mouse, drops, the open dialog and the
// clipboard.
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

#include "tests/support/held_sha1.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/qt/window_driver.h"
#include "qt/about_window.h"
#include "window/main_window_controls.h"
#include "window/upper_case.h"

namespace {

// Expected values go through the program's own capitalising function, since the digest fields and
// Clipfield hold capitals whatever case the source text has.
QString Upper(const std::string& text) { return QString::fromStdString(ToUnicodeUpper(text)); }

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data fills
// the table of rows for the test named before it. One object serves the whole run, so the members
// below are set up once and shared: a test that needs a file to change or to appear late writes
// its own instead of touching file_.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // The members are initialised in the order they are declared, and the later ones use the
  // earlier: the directory and the content must come before the file and the two expected digests.
  TempDir dir_;
  std::string content_ = "content of the downloaded file\n";
  std::string file_ = dir_.Write("download.bin", content_);
  // The expected digests come from the oracle over the same bytes that were written to the file,
  // not from the program's own hashing.
  QString md5_ = Upper(OracleHex(OracleAlgorithm::Md5, content_));
  QString sha1_ = Upper(OracleHex(OracleAlgorithm::Sha1, content_));

  void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

  // A run has happened on this file: its digests are shown.
  void VerifyHashed(QWidget* form) {
    // A failed QCOMPARE returns from the function it stands in, here the helper alone. The test is
    // marked as failed, but its slot goes on after the call.
    QCOMPARE(TextOf(form, "md5sum"), md5_);
    QCOMPARE(TextOf(form, "sha1"), sha1_);
  }

  // Activates another window, then the form again, as a user switching
  // windows does.
  void SwitchAwayAndBack(QWidget* form) {
    QWidget other;
    other.show();
    other.activateWindow();
    // Without this wait the form might never lose the activation, and making it active again would
    // then be no new activation. The other window lives until the function ends, after the form
    // has been reactivated.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Reactivate(form);
  }

  // Each name is both the row's label and its value: the object name by which the test finds the
  // control to focus.
  static void AddFocusRows(std::initializer_list<const char*> names) {
    QTest::addColumn<QString>("focus");
    for (const char* name : names) QTest::newRow(name) << QString(name);
  }

  // A drag that enters the window, and the drop that ends it: Qt delivers
  // a drop to the window that accepted the drag's entry.
  static void DragInto(QWidget* form, QMimeData* mime) {
    // The event points to the mime data without owning it, so the caller keeps the data alive
    // until the drop has been sent as well.
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
  }
  // Kept apart from DragInto so that a test can let something happen between the drag's entry and
  // the drop, as DropDuringARunIsRefused does.
  static void DropOn(QWidget* form, QMimeData* mime) {
    QDropEvent drop(QPointF(200, 150), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
  }
  // The whole gesture in one call. sendEvent delivers at once, so the mime data on the stack
  // outlives both events.
  void Drop(QWidget* form, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    DragInto(form, &mime);
    DropOn(form, &mime);
  }

 private slots:
  // Qt Test calls init before every test and again before every row of a table. Emptying the
  // clipboard keeps one test's reference out of the next window's Clipfield, and the current
  // directory lets the plain name "download.bin" be found.
  void init() {
    SetClipboard(QString());
    QDir::setCurrent(QString::fromStdString(dir_.path().string()));
  }

  void StartStates_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fileField");
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("status");
    const QString file = QString::fromStdString(file_);
    QTest::newRow("no argument") << QStringList{} << "" << false << "";
    QTest::newRow("a name") << QStringList{file} << file << true << "Success";
    QTest::newRow("a relative name") << QStringList{"download.bin"} << "download.bin" << true
                                     << "Success";
    // An empty first argument counts as no name, and the second one does not step in for it: the
    // field stays empty and no run takes place.
    QTest::newRow("an empty first argument") << QStringList{"", file} << "" << false << "";
    // The first argument alone is taken. Had the second been hashed, the digests would not be
    // those of file_.
    QTest::newRow("two arguments") << QStringList{file, "/etc/hostname"} << file << true
                                   << "Success";
  }

  void StartStates() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, fileField);
    QFETCH(bool, hashed);
    QFETCH(QString, status);
    // The clipboard is filled before the window opens, because Clipfield is loaded from it on
    // opening. It is given in small letters and expected in capitals, in the rows without a run
    // too.
    SetClipboard(md5_.toLower());
    std::vector<std::string> args;
    for (const QString& argument : arguments) args.push_back(argument.toStdString());

    const auto form = OpenMainWindow(args);
    QVERIFY(form);
    QCOMPARE(TextOf(form.get(), "FileField"), fileField);
    QCOMPARE(TextOf(form.get(), "Clipfield"), md5_);
    QCOMPARE(StatusOf(form.get()), status);
    if (hashed) {
      VerifyHashed(form.get());
      // The clipboard holds the MD5 sum of file_, so the run that fills the digests must also end
      // in this verdict.
      QCOMPARE(VerdictOf(form.get())->text(), QString("MD5 sum matches"));
    } else {
      QCOMPARE(TextOf(form.get(), "md5sum"), QString());
      QCOMPARE(TextOf(form.get(), "sha1"), QString());
    }
  }

  // The field shows a stand-in for the bytes it cannot show, but as long as
  // the user leaves it alone the open gets the name's own bytes.
  void NameThatIsNotUtf8OnTheCommandLineIsHashed() {
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text, so this name cannot pass through a
    // QString and come back unchanged.
    const std::string raw = dir_.Write("bad\xff\xfe.bin", content_);
    const auto form = OpenMainWindow({raw});
    QVERIFY(form);
    QCOMPARE(form->Model().Text(Field::FileField), raw);
    VerifyHashed(form.get());
    // A second run, from the field as it now stands. Had the name been read back from the widget,
    // the file would not be found and the digests would be empty.
    QTest::keyClick(form.get(), Qt::Key_H, Qt::ControlModifier);
    VerifyHashed(form.get());
  }

  // MainForm is the window while it lives, and the About window, which has
  // no other tie to it, lies centred on it; once it has gone, nothing.
  void TheAboutWindowLiesCentredOnMainForm() {
    auto form = OpenMainWindow();
    QCOMPARE(MainForm, form.get());
    // Moves the window off the place where it opened, so that an About window centred on anything
    // but the window's present place is found out.
    form->move(form->x() + 37, form->y() + 23);
    QRect about, main;
    QSize frame;
    WhenModalShows([&](QWidget* shown) {
      about = shown->frameGeometry();
      // The size with the frame less the size without it: the thickness of both sides together,
      // which the check below allows for.
      frame = about.size() - shown->size();
      main = form->frameGeometry();
      shown->close();
    });
    QTest::keyClick(form.get(), Qt::Key_F1);
    // Centred as whole pixels allow, placed before the window manager says
    // how thick the About window's frame is.
    const QPoint off = (about.topLeft() + about.bottomRight()) - (main.topLeft() + main.bottomRight());
    // The sum of two opposite corners is twice the centre, so off is twice the distance between
    // the centres and needs no halves. An About window from 100 to 199 on a main window from 50 to
    // 250 gives 299 - 300 = -1, half a pixel, which the + 1 admits. The frame's thickness admits a
    // shift by half of it.
    QVERIFY2(std::abs(off.x()) <= frame.width() + 1 && std::abs(off.y()) <= frame.height() + 1,
             qPrintable(QString("About at %1,%2 %3x%4 on the window at %5,%6 %7x%8")
                            .arg(about.x()).arg(about.y()).arg(about.width()).arg(about.height())
                            .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())));
    // Destroys the window here, before the end of the scope, so that the global pointer can be
    // checked afterwards.
    form.reset();
    QCOMPARE(MainForm, nullptr);
  }

  void FirstRunOnActivationHappensOnce() {
    const std::string file = dir_.Write("changing.bin", "before");
    const auto form = OpenMainWindow({file});
    QVERIFY(form);
    const QString first = TextOf(form.get(), "md5sum");
    QCOMPARE(first, Upper(OracleHex(OracleAlgorithm::Md5, "before")));

    // The same name now has other content: a second run on activation would show the digest of
    // "after" in place of the first.
    dir_.Write("changing.bin", "after");
    SwitchAwayAndBack(form.get());
    QCOMPARE(TextOf(form.get(), "md5sum"), first);
  }

  // A run that failed leaves the digests empty: only the status text keeps
  // a later activation from running again over the reference typed since.
  void NoRunOnActivationAfterAFailedRun() {
    // Gives a name under the directory at which no file stands yet, so the run on opening fails.
    const std::string later = dir_.File("arrives-later.bin");
    const auto form = OpenMainWindow({later});
    QVERIFY(form);
    QCOMPARE(StatusOf(form.get()), QString("That file doesn't exist"));

    // From here on a run would succeed, so empty digests at the end prove that none took place,
    // not that one failed again.
    dir_.Write("arrives-later.bin", content_);
    QLineEdit* clip = EditOf(form.get(), "Clipfield");
    clip->setFocus();
    clip->selectAll();
    QTest::keyClicks(clip, "typed");
    SwitchAwayAndBack(form.get());
    // The reference typed by hand is still there, in capitals. A new run would also have replaced
    // the status text checked below.
    QCOMPARE(TextOf(form.get(), "Clipfield"), QString("TYPED"));
    QCOMPARE(TextOf(form.get(), "md5sum"), QString());
    QCOMPARE(StatusOf(form.get()), QString("That file doesn't exist"));
  }

  void TypedNameIsHashedOnTheFirstActivation() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QTest::keyClicks(EditOf(form.get(), "FileField"), QString::fromStdString(file_));
    // Neither opening with an empty field nor typing a name starts a run, and the status stays
    // empty. That leaves the next activation free to make the first one.
    QCOMPARE(StatusOf(form.get()), QString());

    SwitchAwayAndBack(form.get());
    VerifyHashed(form.get());
  }

  void ShortcutsActWhereverTheFocusIs_data() {
    // The rows cover an editable field, a button, the reference field and a read-only field, which
    // handle keys differently before a shortcut gets its turn.
    AddFocusRows({"FileField", "BrowseBtn", "Clipfield", "md5sum"});
  }

  void ShortcutsActWhereverTheFocusIs() {
    QFETCH(QString, focus);
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QWidget* focused = form->findChild<QWidget*>(focus);
    // Set through the model, not typed, because the focus is to be on the control under test,
    // which may be a button or a read-only field.
    form->Model().SetText(Field::FileField, file_);
    focused->setFocus();

    QTest::keyClick(focused, Qt::Key_H, Qt::ControlModifier);
    VerifyHashed(form.get());

    QTest::keyClick(focused, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(TextOf(form.get(), "md5sum"), QString());
    QCOMPARE(StatusOf(form.get()), QString("Browse to a file"));

    // The shortcuts that open a modal window, each closed again.
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      QString title;
    } modals[] = {
        {Qt::Key_O, Qt::ControlModifier, "Open existing file"},
        {Qt::Key_F1, Qt::NoModifier, "About " ULVO_PRODUCT_NAME},
    };
    for (const auto& modal : modals) {
      QString dialogTitle;
      // The handler is set up before the key is pressed: the modal window runs its own event loop
      // inside keyClick, which returns once the window has been closed. That is why dialogTitle
      // can be read straight after it.
      WhenModalShows([&](QWidget* shown) {
        dialogTitle = shown->windowTitle();
        shown->close();
      });
      QTest::keyClick(focused, modal.key, modal.modifiers);
      QCOMPARE(dialogTitle, modal.title);
      // A window's shortcuts act while it is the active one, and the modal window has just taken
      // the activation away.
      Reactivate(form.get());
    }

    // Comes last because it closes the window.
    QTest::keyClick(focused, Qt::Key_X, Qt::AltModifier);
    QVERIFY(!form->isVisible());
  }

  void MenusCarryTheirItemsAndShortcuts() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    // Menus and items go into one flat list, the items indented by two spaces and followed by
    // their shortcut, so a single comparison covers texts, order, access keys and shortcuts. Open
    // becomes "  &Open Ctrl+O".
    QStringList items;
    for (QAction* menu : form->menuBar()->actions()) {
      items << menu->text();
      for (QAction* item : menu->menu()->actions())
        items << "  " + item->text() + " " + item->shortcut().toString();
    }
    QCOMPARE(items, (QStringList{"&File", "  &Open Ctrl+O", "  &Hash Ctrl+H", "  &Reset Ctrl+R",
                                 "  E&xit Alt+X", "&Help", "  &About F1"}));
  }

  void AltKeysOpenTheMenus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "MenuFile";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "MenuHelp";
  }

  void AltKeysOpenTheMenus() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    const auto form = OpenMainWindow();
    QVERIFY(form);
    // The focus is put in a text field to show that the field does not keep the Alt key for
    // itself.
    EditOf(form.get(), "Clipfield")->setFocus();
    QTest::keyClick(EditOf(form.get(), "Clipfield"), Qt::Key(key), Qt::AltModifier);
    QVERIFY(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
    // An open popup takes the keyboard and mouse input, so it is closed before the window goes.
    QApplication::activePopupWidget()->close();
  }

  void TabCyclesFileFieldBrowseClipfield() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    EditOf(form.get(), "FileField")->setFocus();
    QStringList order;
    // Four steps for three controls: the name is noted before each Tab, so the fourth entry shows
    // the focus back at FileField. The digest fields are not in the cycle.
    for (int i = 0; i < 4; ++i) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"FileField", "BrowseBtn", "Clipfield", "FileField"}));
  }

  void DropHashesTheFirstLocalFile() {
    const std::string second = dir_.Write("second.bin", "second");
    const auto form = OpenMainWindow();
    QVERIFY(form);
    // The remote address is passed over, the first local file is taken, and the local file after
    // it is ignored.
    Drop(form.get(), {QUrl("https://example.org/not-local.iso"),
                      QUrl::fromLocalFile(QString::fromStdString(file_)),
                      QUrl::fromLocalFile(QString::fromStdString(second))});
    QCOMPARE(TextOf(form.get(), "FileField"), QString::fromStdString(file_));
    VerifyHashed(form.get());

    // A directory is a local address too, so it is taken as the name and the file after it is not
    // tried. The run then fails and empties the digests of the drop before.
    Drop(form.get(), {QUrl::fromLocalFile(QString::fromStdString(dir_.path().string())),
                      QUrl::fromLocalFile(QString::fromStdString(second))});
    QCOMPARE(StatusOf(form.get()), QString("That file doesn't exist"));
    QCOMPARE(TextOf(form.get(), "md5sum"), QString());

    // FileField must still show the directory from the drop before.
    Drop(form.get(), {QUrl("https://example.org/only-remote.iso")});
    // a drop without local files changes nothing
    QCOMPARE(TextOf(form.get(), "FileField"), QString::fromStdString(dir_.path().string()));
  }

  // During a run (its SHA-1 held until the input is in) the window takes
  // no input but closing: a file dropped while the run reads is refused,
  // not taken once the run is over, even where the drag came in before
  // the run began.
  void DropDuringARunIsRefused() {
    const std::string other = dir_.Write("other.bin", "another file");
    // Made before the run starts, so that the run cannot finish until Release is called.
    const HeldSha1 held;
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QTest::keyClicks(EditOf(form.get(), "FileField"), QString::fromStdString(file_));
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    DragInto(form.get(), &dragged);
    TMainForm* window = form.get();
    // Set up before the key press that starts the run. The timer fires from the events handled
    // while the run is held, and the drop has to come before the release, or it could reach a
    // window that is idle again.
    QTimer::singleShot(0, window, [window, &dragged] {
      DropOn(window, &dragged);
      HeldSha1::Release();
    });
    // The run is over when this returns, so the fields can be checked at once.
    QTest::keyClick(EditOf(form.get(), "FileField"), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(TextOf(form.get(), "FileField"), QString::fromStdString(file_));
    VerifyHashed(form.get());
  }

  void OnlyTheClosingKeysActDuringARun_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << true;
    // Ctrl+X and plain X share the key of Alt+X but not its modifier, and Ctrl+R is a shortcut
    // that acts when no run is on. None of the three may do anything here.
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << false;
    QTest::newRow("X") << int(Qt::Key_X) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << false;
  }

  void OnlyTheClosingKeysActDuringARun() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    const HeldSha1 held;
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QLineEdit* fileField = EditOf(form.get(), "FileField");
    QTest::keyClicks(fileField, QString::fromStdString(file_));
    QTimer::singleShot(0, fileField, [fileField, key, modifiers] {
      // Pressed while the SHA-1 is still held, so the key arrives during the run; the release
      // after it lets the run come to an end.
      QTest::keyClick(fileField, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      HeldSha1::Release();
    });
    QTest::keyClick(fileField, Qt::Key_H, Qt::ControlModifier);
    if (closes) {
      // The window may go a little after the key, so its closing is waited for. Nothing is asked
      // about the digests of a run that was cut short by closing.
      QVERIFY(WaitFor([&form] { return !form->isVisible(); }));
      return;
    }
    // Gives a close or a key that was merely put off the time to take effect, so that the checks
    // below would notice it.
    QTest::qWait(50);
    QVERIFY(form->isVisible());
    // A plain X let through would have added a letter to the name, and Ctrl+R would have emptied
    // the field.
    QCOMPARE(TextOf(form.get(), "FileField"), QString::fromStdString(file_));
    VerifyHashed(form.get());
  }

  void ResetEmptiesTheFieldsAndReloadsTheClipboard() {
    // Gives the window a verdict to begin with, so that the reset has something to clear.
    SetClipboard(sha1_.toLower());
    const auto form = OpenMainWindow({file_});
    QVERIFY(form);
    QCOMPARE(VerdictOf(form.get())->text(), QString("SHA-1 hash matches"));
    SetClipboard("  new reference");
    QTest::keyClick(EditOf(form.get(), "FileField"), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(TextOf(form.get(), "FileField"), QString());
    QCOMPARE(TextOf(form.get(), "md5sum"), QString());
    QCOMPARE(TextOf(form.get(), "sha1"), QString());
    // The reset reads the clipboard anew. Spaces at the front are kept, unlike one typed at the
    // end, and the letters turn to capitals.
    QCOMPARE(TextOf(form.get(), "Clipfield"), QString("  NEW REFERENCE"));
    QCOMPARE(VerdictOf(form.get())->text(), QString());
    QCOMPARE(QAccessible::queryAccessibleInterface(VerdictOf(form.get()))->text(QAccessible::Name), QString());
    // Without a verdict the line shrinks to one pixel and paints no background, so no coloured
    // stripe is left above the status bar.
    QCOMPARE(VerdictOf(form.get())->height(), 1);
    QVERIFY(!VerdictOf(form.get())->autoFillBackground());
    QCOMPARE(StatusOf(form.get()), QString("Browse to a file"));
  }

  void VerdictLineSitsOnTheStatusBarAcrossTheWholeWidth_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("MD5") << md5_ << "MD5 sum matches" << QColor(0, 128, 0);
    // One digest is given in capitals and the other in small letters: the case of the reference
    // makes no difference to the verdict.
    QTest::newRow("SHA-1") << sha1_.toLower() << "SHA-1 hash matches" << QColor(0, 128, 128);
    QTest::newRow("neither") << "0123" << "No match" << QColor(255, 0, 0);
  }

  void VerdictLineSitsOnTheStatusBarAcrossTheWholeWidth() {
    QFETCH(QString, clipboard);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    SetClipboard(clipboard);
    const auto form = OpenMainWindow({file_});
    QVERIFY(form);
    QLabel* verdict = VerdictOf(form.get());
    QCOMPARE(verdict->text(), caption);
    // what a screen reader reads for it (the end-to-end test hears it over AT-SPI)
    QCOMPARE(QAccessible::queryAccessibleInterface(verdict)->text(QAccessible::Name), caption);
    QVERIFY(verdict->autoFillBackground());
    QCOMPARE(verdict->palette().color(QPalette::Window), colour);
    QCOMPARE(verdict->width(), form->width());
    QVERIFY(verdict->height() > 19);
    const QWidget* statusBar = form->findChild<QStatusBar*>("StatusBar1");
    // The point at the label's full height is the first row below it, which must be the status
    // bar's top row: no gap and no overlap.
    QCOMPARE(verdict->mapTo(form.get(), QPoint(0, verdict->height())).y(),
             statusBar->mapTo(form.get(), QPoint(0, 0)).y());

    // The palette tells which colour is meant; the picture tells which one was painted. The point
    // taken lies two pixels from the left edge, at half height, on the background and not on the
    // caption.
    const QImage shot = form->grab().toImage();
    const QPoint middleLeft = verdict->mapTo(form.get(), QPoint(2, verdict->height() / 2));
    QCOMPARE(QColor(shot.pixel(middleLeft)), colour);
  }

  void ClickSelectsAllOfAFilledFieldWithAnyButton_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
  }

  void ClickSelectsAllOfAFilledFieldWithAnyButton() {
    QFETCH(Qt::MouseButton, button);
    const auto form = OpenMainWindow({file_});
    QVERIFY(form);
    QLineEdit* md5 = EditOf(form.get(), "md5sum");
    QTest::mousePress(md5, button, Qt::NoModifier, QPoint(60, 10));
    // All is selected as soon as the button goes down, and the release must not undo it, so both
    // moments are checked.
    QCOMPARE(md5->selectedText(), md5_);
    QTest::mouseRelease(md5, button, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(md5->selectedText(), md5_);
    // A click may bring up the field's context menu, which would take the input of the next click.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    // An emptied field has nothing to select, and the click must leave it so.
    form->Model().SetText(Field::Clipfield, "");
    QLineEdit* clip = EditOf(form.get(), "Clipfield");
    QTest::mouseClick(clip, button, Qt::NoModifier, QPoint(60, 10));
    QVERIFY(!clip->hasSelectedText());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void EscapeClosesTheWindowFromEveryField_data() {
    AddFocusRows({"FileField", "BrowseBtn", "Clipfield", "sha1"});
  }

  void EscapeClosesTheWindowFromEveryField() {
    QFETCH(QString, focus);
    const auto form = OpenMainWindow({file_});
    QVERIFY(form);
    QWidget* focused = form->findChild<QWidget*>(focus);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
  }

  void TypedAndPastedTextTurnsToCapitalsInPlace() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QLineEdit* clip = EditOf(form.get(), "Clipfield");
    clip->setFocus();
    clip->clear();
    QTest::keyClicks(clip, "abc");
    QCOMPARE(clip->text(), QString("ABC"));
    QCOMPARE(form->Model().Text(Field::Clipfield), "ABC");
    // Puts the cursor between B and C, so the letters that follow go into the middle of the text.
    QTest::keyClick(clip, Qt::Key_Left);
    QTest::keyClick(clip, Qt::Key_X);
    // The event is made by hand so that it carries a letter outside ASCII as its text, which shows
    // that capitals are not limited to A to Z.
    QKeyEvent eAcute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xc3\xa9"));
    QApplication::sendEvent(clip, &eAcute);
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    QCOMPARE(clip->text(), QString::fromUtf8("ABX\xc3\x89" "C"));
    // Turning the text to capitals must not move the cursor: it started at 2, and two letters were
    // typed. At the end of the text it would be 5.
    QCOMPARE(clip->cursorPosition(), 4);

    SetClipboard("d41d");
    QTest::keyClick(clip, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(clip->text(), QString::fromUtf8("ABX\xc3\x89" "D41DC"));
    // Four characters pasted at position 4 leave the cursor at 8, before the final C.
    QCOMPARE(clip->cursorPosition(), 8);
  }

  void TypingTheDigestIntoClipfieldFormsTheVerdict() {
    const auto form = OpenMainWindow({file_});
    QVERIFY(form);
    QLineEdit* clip = EditOf(form.get(), "Clipfield");
    clip->setFocus();
    clip->selectAll();
    QTest::keyClick(clip, Qt::Key_Delete);
    // An MD5 sum has 32 digits. With 31 of them there is no match yet; the last one completes it,
    // and the space typed after it does not spoil it.
    QTest::keyClicks(clip, md5_.toLower().left(31));
    QCOMPARE(VerdictOf(form.get())->text(), QString("No match"));
    QTest::keyClicks(clip, md5_.toLower().right(1) + " ");
    QCOMPARE(VerdictOf(form.get())->text(), QString("MD5 sum matches"));
    // the space at the end went at once
    QCOMPARE(clip->text(), md5_);
  }

  void OpenDialog_data() {
    QTest::addColumn<QString>("fieldBefore");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("status");
    QTest::newRow("cancelled with an empty field") << "" << false << "Browse to a file";
    // Cancelling does not stop the run: the name already in the field is hashed. With an empty
    // field the same step ends in the request to browse.
    QTest::newRow("cancelled with a name") << QString::fromStdString(file_) << false << "Success";
    QTest::newRow("a file chosen") << "" << true << "Success";
  }

  void OpenDialog() {
    QFETCH(QString, fieldBefore);
    QFETCH(bool, choose);
    QFETCH(QString, status);
    SetClipboard(md5_);
    const auto form = OpenMainWindow();
    QVERIFY(form);
    form->Model().SetText(Field::FileField, fieldBefore.toStdString());

    QString title, directory, filter;
    bool existingOnly = false;
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      // Any other modal window is closed, so that the click below can return; the title then stays
      // empty and its check fails. The comma with void() gives this return the lambda's return
      // type.
      if (!dialog) return modal->close(), void();
      title = dialog->windowTitle();
      directory = dialog->directory().absolutePath();
      filter = dialog->nameFilters().join('|');
      existingOnly = dialog->fileMode() == QFileDialog::ExistingFile;
      if (choose) {
        // Typed into the dialog's name box and confirmed, as a person would.
        auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
        nameBox->setText(QString::fromStdString(file_));
        QTest::keyClick(nameBox, Qt::Key_Return);
      } else {
        dialog->reject();
      }
    });
    // The dialog runs inside this click, so the values noted by the handler are complete when it
    // returns.
    QTest::mouseClick(form->findChild<QPushButton*>("BrowseBtn"), Qt::LeftButton);

    QCOMPARE(title, QString("Open existing file"));
    QCOMPARE(directory, QDir::current().absolutePath());
    // shown as "*.*", matching names with and without a dot
    QCOMPARE(filter, QString("*.* (*)"));
    QVERIFY(existingOnly);
    QCOMPARE(StatusOf(form.get()), status);
    if (status == "Success") VerifyHashed(form.get());
    if (choose) QCOMPARE(TextOf(form.get(), "FileField"), QString::fromStdString(file_));
  }

  void WindowHasItsLayoutsSizeAndTheTableLayout() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    // The size the window opens with is also its smallest.
    QCOMPARE(form->minimumSize(), form->size());
    QCOMPARE(form->width(), 479);
    // The height counts the area of the controls and the status bar together, without the menu
    // bar.
    QCOMPARE(form->centralWidget()->height() + form->statusBar()->height(), 294);
    QCOMPARE(form->windowTitle(), QString(ULVO_PRODUCT_NAME));
    struct Place {
      const char* name;
      QRect rect;
    };
    // The frames follow one another at a distance of 7 pixels: the first ends at 8 + 48 = 56 and
    // the next starts at 63.
    for (const Place& place : {Place{"GroupBox1", {8, 8, 465, 48}}, Place{"GroupBox2", {8, 63, 465, 49}},
                               Place{"GroupBox4", {8, 119, 465, 49}},
                               Place{"GroupBox3", {8, 175, 465, 49}}})
      QCOMPARE(form->findChild<QWidget*>(place.name)->geometry(), place.rect);
    // The controls where the table puts them in their frames' client areas,
    // which start 2 pixels in and 16 down, below the caption: read off the
    // window, in the coordinates of the area the frames lie in.
    for (const Place& place : {Place{"FileField", {16, 25, 366, 23}}, Place{"BrowseBtn", {390, 24, 75, 23}},
                               Place{"md5sum", {16, 79, 450, 23}}, Place{"sha1", {16, 135, 450, 23}},
                               Place{"Clipfield", {15, 192, 450, 23}}}) {
      const QWidget* control = form->findChild<QWidget*>(place.name);
      // Mapping to the central widget makes the result independent of how the controls are nested.
      // GroupBox1 lies at 8,8, so its client area starts at 10,24, and FileField at 16,25 is at
      // 6,1 within it.
      QCOMPARE(QRect(control->mapTo(form->centralWidget(), QPoint(0, 0)), control->size()), place.rect);
    }
    QVERIFY(EditOf(form.get(), "md5sum")->isReadOnly());
    QVERIFY(EditOf(form.get(), "sha1")->isReadOnly());
    QVERIFY(!EditOf(form.get(), "Clipfield")->isReadOnly());
    QVERIFY(!form->statusBar()->isSizeGripEnabled());
    QCOMPARE(EditOf(form.get(), "Clipfield")->accessibleName(), QString("Clipboard"));
    QCOMPARE(form->statusBar()->accessibleName(), QString("Status"));
    QCOMPARE(form->statusBar()->findChild<QProgressBar*>()->accessibleName(), QString("Progress"));
  }

  // The title bar's buttons as the window's table has them; maximised, the
  // controls keep their places, the status bar and the verdict line on it
  // go to the window's bottom, and the window comes back to its size.
  void MaximisedAndBackTheControlsKeepTheirPlaces() {
    const auto form = OpenMainWindow();
    QVERIFY(form);
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), kMainWindowButtons.minimize);
    QCOMPARE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), kMainWindowButtons.maximize);
    const QSize normal = form->size();
    const QRect browse = form->findChild<QWidget*>("BrowseBtn")->geometry();
    // The bottom of a QRect is the last row inside it, hence the + 1 to reach the first row of
    // what comes below. The check is kept as a function because it is asked repeatedly until the
    // layout has settled.
    const auto verdictOnTheStatusBar = [&form] {
      const QWidget* verdict = form->findChild<QWidget*>("MatchStatus");
      return verdict->mapTo(form.get(), verdict->rect().bottomLeft()).y() + 1 == form->statusBar()->y() &&
             verdict->width() == form->width() && form->statusBar()->geometry().bottom() + 1 == form->height();
    };
    for (const bool maximised : {true, false}) {
      const char* row = maximised ? "maximised" : "brought back";
      if (maximised) form->showMaximized();
      else form->showNormal();
      // The size changes some time after the request, so it is waited for. Growing wider is enough
      // for the first pass, as the screen's size is not fixed here; the second must give back
      // exactly the size noted before.
      QVERIFY2(WaitFor([&] { return maximised ? form->width() > normal.width() : form->size() == normal; }), row);
      QVERIFY2(WaitFor(verdictOnTheStatusBar), row);
      QVERIFY2(form->findChild<QWidget*>("BrowseBtn")->geometry() == browse, row);
    }
  }
};

int RunWindowTests(int argc, char** argv) {
  MainWindowTest test;
  // qExec returns the number of failed tests, so the result is 0 when all have passed.
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
