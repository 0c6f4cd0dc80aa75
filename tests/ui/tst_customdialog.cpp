// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestWorld.h"
#include "ui/NumericOnly.h"
#include "ui/UnloadAllForms.h"
#include "ui/frmCustom.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// findChild searches the whole tree below the dialog by object name and yields null when no child
// has that name or it is not a W, so each caller checks the pointer before use.
template <typename W> W* child(frmCustom& dialog, const char* name)
{
    return dialog.findChild<W*>(QLatin1String(name));
}

// The Custom dialog on screen, the one ChooseCustom made.
frmCustom* shownCustomDialog()
{
    // Takes the first visible frmCustom among the top-level windows; hidden ones are passed over,
    // so a dialog left from an earlier answer is not picked. Null when none is showing, which the
    // callers turn into a failed QVERIFY.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* custom = qobject_cast<frmCustom*>(top); custom && custom->isVisible()) return custom;
    return nullptr;
}

// Runs action once the wait that follows has started.
void whileWaiting(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

} // namespace

// Slots run in the order they are declared, one QApplication for all of them; quittingEndsWaits
// quits that application, so it has to stay the last slot.
class tst_CustomDialog : public QObject {
    Q_OBJECT

private slots:
    void layoutAndFocus()
    {
        frmCustom dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Custom Field"));
        QVERIFY(!dialog.parentWidget());
        QCOMPARE(dialog.size(), QSize(196, 138));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        auto* txtWidth = child<QLineEdit>(dialog, "txtWidth");
        auto* txtHeight = child<QLineEdit>(dialog, "txtHeight");
        auto* txtMines = child<QLineEdit>(dialog, "txtMines");
        auto* cmdOK = child<QPushButton>(dialog, "cmdOK");
        auto* cmdCancel = child<QPushButton>(dialog, "cmdCancel");
        QVERIFY(txtWidth && txtHeight && txtMines && cmdOK && cmdCancel);
        QCOMPARE(txtMines->geometry(), QRect(64, 80, 41, 19));
        QCOMPARE(cmdCancel->geometry(), QRect(128, 72, 57, 25));
        QVERIFY(cmdOK->isDefault());

        // All three access keys lead to the width box, and the boxes are drawn over the labels.
        const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Qt paints a later sibling over an earlier one, so a label that comes before txtWidth
        // among the direct children lies under the boxes.
        for (const char* name : { "lblWidth", "lblHeight", "lblMines" }) {
            auto* label = child<QLabel>(dialog, name);
            QVERIFY2(label, name);
            QCOMPARE(label->buddy(), txtWidth);
            QVERIFY(children.indexOf(label) < children.indexOf(txtWidth));
        }

        QCOMPARE(txtWidth->nextInFocusChain(), txtHeight);
        QCOMPARE(txtHeight->nextInFocusChain(), txtMines);
        QCOMPARE(txtMines->nextInFocusChain(), cmdOK);
        QCOMPARE(cmdOK->nextInFocusChain(), cmdCancel);

        dialog.show();
        // The focus is read only once the window is exposed, because it reaches txtWidth only when
        // the dialog is shown.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.focusWidget(), txtWidth);
        // Not modal: what keeps the caller waiting is WaitForAnswer's own loop, not modality.
        QVERIFY(!dialog.isModal());
    }

    // Six ways out of the wait; only the OK button and Enter in a box answer "OK", and every other
    // way answers "CANCEL".
    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("tag");
        QTest::newRow("OK clicked") << "ok"
                                    << "OK";
        QTest::newRow("Enter in a box") << "enter"
                                        << "OK";
        QTest::newRow("Cancel clicked") << "cancel"
                                        << "CANCEL";
        QTest::newRow("closed") << "close"
                                << "CANCEL";
        QTest::newRow("UnloadAllForms") << "unload"
                                        << "CANCEL";
        QTest::newRow("EndAllWaits") << "endAll"
                                     << "CANCEL";
    }

    void answers()
    {
        QFETCH(QString, how);
        QFETCH(QString, tag);
        frmCustom dialog;
        dialog.SetTexts(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("10"));
        bool waitRan = false;
        // The action is queued with a zero timer, so it runs only inside WaitForAnswer's event
        // processing: there it sees the dialog shown and Tag still empty, and only then answers.
        whileWaiting([&] {
            waitRan = dialog.isVisible() && dialog.Tag().isEmpty();
            auto* txtHeight = child<QLineEdit>(dialog, "txtHeight");
            if (how == u"ok")
                QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
            else if (how == u"enter")
                QTest::keyClick(txtHeight, Qt::Key_Return);
            else if (how == u"cancel")
                QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
            else if (how == u"close")
                dialog.close();
            else if (how == u"unload")
                UnloadAllForms();
            else
                frmCustom::EndAllWaits();
        });
        // The answer comes back as the return value and stays in Tag. The dialog is hidden
        // afterwards, and its boxes keep their texts even after a cancel.
        QCOMPARE(dialog.WaitForAnswer(), tag);
        QVERIFY(waitRan);
        QCOMPARE(dialog.Tag(), tag);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.MinesText(), QStringLiteral("10"));
    }

    // Escape leaves the dialog open and unanswered, wherever the focus is; Cancel is the way out.
    void escapeDoesNothing()
    {
        frmCustom dialog;
        dialog.SetTexts(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("10"));
        bool stayed = true;
        bool altC = false;
        whileWaiting([&] {
            // Escape is tried from four places where the focus can be; stayed is combined with &&,
            // so one failure stays false.
            for (const char* name : { "txtWidth", "txtMines", "cmdOK", "cmdCancel" }) {
                auto* widget = child<QWidget>(dialog, name);
                widget->setFocus();
                QTest::keyClick(widget, Qt::Key_Escape);
                stayed = stayed && dialog.isVisible() && dialog.Tag().isEmpty();
            }
            // Cancel's mnemonic presses it as a click looks; the click comes when it is let go.
            QApplication::setActiveWindow(&dialog);
            QTest::qWaitForWindowActive(&dialog);
            QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
            // qWaitFor keeps events flowing until Tag is set or its timeout passes. On a timeout
            // close() ends the wait with CANCEL, so the test fails on altC instead of hanging.
            altC = QTest::qWaitFor([&] { return !dialog.Tag().isEmpty(); });
            if (!altC) dialog.close();
        });
        // A close also answers CANCEL, so this value alone cannot show that Alt+C worked; altC
        // shows it.
        QCOMPARE(dialog.WaitForAnswer(), QStringLiteral("CANCEL"));
        QVERIFY(stayed);
        QVERIFY(altC);
        QCOMPARE(dialog.MinesText(), QStringLiteral("10"));
    }

    // A screen reader gets each box's text whole: one run of one style over all of it (Orca speaks
    // a text run by run), each character inside the box, the text selected when Tab brings the focus.
    void aReaderGetsEachBoxWhole()
    {
        frmCustom dialog;
        dialog.SetTexts(QStringLiteral("16"), QStringLiteral("9"), QStringLiteral("40"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // For each box, the reader's text must match the box, e.g. "16" for the width. At every
        // offset the style run must cover 0 to the character count. Each character rectangle, in
        // screen coordinates, must lie inside the box's rectangle mapped to the screen.
        for (const auto& [name, text] :
            { std::pair { "txtWidth", "16" }, { "txtHeight", "9" }, { "txtMines", "40" } }) {
            auto* box = child<QLineEdit>(dialog, name);
            QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(box)->textInterface();
            QVERIFY(reader);
            QCOMPARE(reader->text(0, reader->characterCount()), QString::fromLatin1(text));
            const QRect shown(box->mapToGlobal(QPoint(0, 0)), box->size());
            for (int offset = 0; offset < reader->characterCount(); ++offset) {
                int start = -1;
                int end = -1;
                reader->attributes(offset, &start, &end);
                QCOMPARE(QPair(start, end), QPair(0, reader->characterCount()));
                QVERIFY(shown.contains(reader->characterRect(offset)));
            }
        }
        // Tab into txtHeight selects its whole text: "9" gives the selection 0 to 1.
        QTest::keyClick(child<QLineEdit>(dialog, "txtWidth"), Qt::Key_Tab);
        QAccessibleTextInterface* height
            = QAccessible::queryAccessibleInterface(child<QLineEdit>(dialog, "txtHeight"))->textInterface();
        int start = -1;
        int end = -1;
        height->selection(0, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, 1));
    }

    void onlyDigitsAreTyped()
    {
        frmCustom dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* box = child<QLineEdit>(dialog, "txtWidth");
        // Only the digits of "1a2b -.3" are kept, giving "123". Backspace then leaves "12", Home
        // followed by Delete leaves "2", and Ctrl+A followed by typing 7 replaces everything with
        // "7".
        QTest::keyClicks(box, QStringLiteral("1a2b -.3"));
        QCOMPARE(box->text(), QStringLiteral("123"));
        // Editing keys and Ctrl shortcuts still act.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QStringLiteral("2"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("7"));
        QCOMPARE(box->text(), QStringLiteral("7"));
        // A paste is not filtered: the leading-number rule reads it later.
        box->insert(QStringLiteral("3x"));
        QCOMPARE(box->text(), QStringLiteral("73x"));
        // Tab still moves on, to the height box.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), child<QLineEdit>(dialog, "txtHeight"));
    }

    void numericOnlyCanBeLifted()
    {
        QLineEdit box;
        SetNumericOnly(&box, true);
        // A single false lifts the filter below, which holds only if the second true added no
        // second filter.
        SetNumericOnly(&box, true); // twice on stays a single filter
        QTest::keyClicks(&box, QStringLiteral("4q"));
        QCOMPARE(box.text(), QStringLiteral("4"));
        SetNumericOnly(&box, false);
        QTest::keyClicks(&box, QStringLiteral("q"));
        QCOMPARE(box.text(), QStringLiteral("4q"));
    }

    // The clock ticks every 5 ms only while WaitForAnswer keeps events flowing. The third tick
    // closes the dialog, and no tick runs after the wait returns, so exactly 3 are counted.
    void waitKeepsTheProgramRunning()
    {
        frmCustom dialog;
        int ticks = 0;
        QTimer clock;
        clock.setInterval(5);
        connect(&clock, &QTimer::timeout, [&] {
            if (++ticks == 3) dialog.close();
        });
        clock.start();
        QCOMPARE(dialog.WaitForAnswer(), QStringLiteral("CANCEL"));
        QCOMPARE(ticks, 3);
    }

    // A is queued before the outer wait, and its own wait is the inner one. B, run inside the
    // inner wait, clicks outer OK and queues C, which cancels the inner dialog. The inner call
    // returns first, since the outer one sits below it on the stack.
    void nestedWaitsAnswerInnermostFirst()
    {
        frmCustom outer;
        frmCustom inner;
        QStringList returned;
        whileWaiting([&] {
            // The inner dialog is asked during the outer wait; the outer is answered first.
            whileWaiting([&] {
                QTest::mouseClick(child<QPushButton>(outer, "cmdOK"), Qt::LeftButton);
                whileWaiting([&] { QTest::mouseClick(child<QPushButton>(inner, "cmdCancel"), Qt::LeftButton); });
            });
            returned << QStringLiteral("inner ") + inner.WaitForAnswer();
            // The outer answer stands even when every wait is ended after it was given.
            frmCustom::EndAllWaits();
        });
        returned << QStringLiteral("outer ") + outer.WaitForAnswer();
        QCOMPARE(returned, (QStringList { QStringLiteral("inner CANCEL"), QStringLiteral("outer OK") }));
    }

    void unloadAllFormsEndsNestedWaits()
    {
        frmCustom outer;
        frmCustom inner;
        QString innerAnswer;
        whileWaiting([&] {
            // Queued from inside the outer wait, this runs inside the inner wait; one
            // UnloadAllForms must end both, the inner one returning first.
            whileWaiting([] { UnloadAllForms(); });
            innerAnswer = inner.WaitForAnswer();
        });
        QCOMPARE(outer.WaitForAnswer(), QStringLiteral("CANCEL"));
        QCOMPARE(innerAnswer, QStringLiteral("CANCEL"));
    }

    void chooseCustomStoresTheLeadingNumbers_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("mines");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("plain") << "20"
                               << "15"
                               << "50" << QList<int> { 20, 15, 50 };
        // Only the leading number counts: "12abc" stores 12, an empty box stores 0, and " 7 x"
        // stores 7 after skipping the space.
        QTest::newRow("pasted tails, empty box") << "12abc"
                                                 << ""
                                                 << " 7 x" << QList<int> { 12, 0, 7 };
        // Values past the 32-bit range are clamped to 2147483647, including 2147483648, one above
        // it.
        QTest::newRow("beyond 32 bits") << "99999999999"
                                        << "2147483648"
                                        << "1" << QList<int> { 2147483647, 2147483647, 1 };
    }

    void chooseCustomStoresTheLeadingNumbers()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, mines);
        QFETCH(QList<int>, stored);
        TestWorld w;
        // With the real dialog's factory, ChooseCustom opens an actual frmCustom that the queued
        // action finds on screen. The stored 30, 20 and 100 become the starting texts of its
        // boxes.
        w.game.SetCustomFieldDialogFactory(&frmCustom::Create);
        w.settings.SetCustomWidth(30);
        w.settings.SetCustomHeight(20);
        w.settings.SetCustomMines(100);
        whileWaiting([&] {
            frmCustom* dialog = shownCustomDialog();
            QVERIFY(dialog);
            QCOMPARE(dialog->WidthText(), QStringLiteral("30"));
            QCOMPARE(dialog->MinesText(), QStringLiteral("100"));
            child<QLineEdit>(*dialog, "txtWidth")->setText(width);
            child<QLineEdit>(*dialog, "txtHeight")->setText(height);
            child<QLineEdit>(*dialog, "txtMines")->setText(mines);
            QTest::mouseClick(child<QPushButton>(*dialog, "cmdOK"), Qt::LeftButton);
        });
        // ChooseCustom returns 0 after OK; the cancel test below shows 1 after Cancel.
        QCOMPARE(w.game.ChooseCustom(), 0);
        QCOMPARE(
            (QList<int> { w.settings.CustomWidth(), w.settings.CustomHeight(), w.settings.CustomMines() }), stored);
    }

    void chooseCustomCancelStoresNothing()
    {
        TestWorld w;
        w.game.SetCustomFieldDialogFactory(&frmCustom::Create);
        w.settings.SetCustomWidth(30);
        w.settings.SetCustomHeight(20);
        w.settings.SetCustomMines(100);
        whileWaiting([] {
            frmCustom* dialog = shownCustomDialog();
            QVERIFY(dialog);
            // The edited width must not reach the settings on Cancel: all three keep 30, 20 and
            // 100.
            child<QLineEdit>(*dialog, "txtWidth")->setText(QStringLiteral("5"));
            QTest::mouseClick(child<QPushButton>(*dialog, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(w.game.ChooseCustom(), 1);
        QCOMPARE(w.settings.CustomWidth(), 30);
        QCOMPARE(w.settings.CustomHeight(), 20);
        QCOMPARE(w.settings.CustomMines(), 100);
    }

    // Last: once the application has quit, every later wait answers CANCEL at once.
    void quittingEndsWaits()
    {
        // Timers with guard as their context die with it, so none fires in a later slot. The 5000
        // ms exit(1) makes exec return 1, failing the comparison instead of hanging.
        QObject guard; // a stuck wait fails instead of hanging
        frmCustom dialog;
        QString answer;
        // At 0 ms the wait starts inside exec; the quit at 20 ms must end it with CANCEL and let
        // exec return 0.
        QTimer::singleShot(0, &guard, [&] { answer = dialog.WaitForAnswer(); });
        QTimer::singleShot(20, &guard, &QCoreApplication::quit);
        QTimer::singleShot(5000, &guard, [] { QCoreApplication::exit(1); });
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(answer, QStringLiteral("CANCEL"));

        frmCustom late;
        bool stuck = false;
        // If the late wait really waited, after a second this timer would mark it stuck and close
        // the dialog. Stuck staying false shows the wait returned at once.
        QTimer::singleShot(1000, &guard, [&] {
            stuck = true;
            late.close();
        });
        QCOMPARE(late.WaitForAnswer(), QStringLiteral("CANCEL"));
        QVERIFY(!stuck);
        QVERIFY(late.isHidden());
    }
};

// QTEST_MAIN makes the QApplication and runs the slots; the moc include supplies the Q_OBJECT code
// for this class, which lives in this file.
QTEST_MAIN(tst_CustomDialog)
#include "tst_customdialog.moc"
