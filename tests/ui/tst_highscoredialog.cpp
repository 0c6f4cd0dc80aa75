// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"
#include "store/clsHighscore.h"
#include "ui/frmHighscore.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// An empty place keeps the zero units of its name; only blanks are trimmed.
const QString emptyName(14, QChar(u'\0'));
// How the list box shows an empty place: the line ends where the zero units begin.
const QString shownEmpty;

QString line(int place, const QString& time, const QString& name)
{
    // Place 10 gets a two-character separator and every other place gets the longer one, so
    // line(1, "009", "Cy") gives "1.   009 second(s) \tCy" while line(10, "120", "Bob") gives "10.
    // 120 second(s) \tBob"; places 11 and 12 keep the longer separator.
    return QString::number(place) + (place == 10 ? QStringLiteral(". ") : QStringLiteral(".   ")) + time
        + QStringLiteral(" second(s) \t") + name;
}

// The three best-time lists on a temporary registry, and the dialog showing them.
struct Fixture {
    QTemporaryDir dir;
    // The registry lives under the temporary directory, so each fixture starts from an empty
    // store; dir is declared first so its path exists before registry is built from it.
    Registry registry { dir.path() + QStringLiteral("/registry/HKEY_CURRENT_USER") };
    // All three lists share one registry object and differ only by the list name each opens.
    clsHighscore beginner { registry }, intermediate { registry }, expert { registry };
    std::unique_ptr<frmHighscore> dialog;

    // openIntermediate set to false leaves the intermediate list unopened so a test can check how
    // reset copes with it; intermediateLength sets how many places that list holds.
    explicit Fixture(int16_t intermediateLength = 10, bool openIntermediate = true)
    {
        beginner.OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
        if (openIntermediate) intermediate.OpenList(QStringLiteral("Brackenholt.Intermediate"), intermediateLength);
        expert.OpenList(QStringLiteral("Brackenholt.Expert"), 10);
        // The dialog keeps pointers to the three lists; being declared after them, it is destroyed
        // first, so those pointers never outlive the lists.
        dialog = std::make_unique<frmHighscore>(std::array<clsHighscore*, 3> { &beginner, &intermediate, &expert });
    }

    QTabBar* tabs() const { return dialog->findChild<QTabBar*>(QStringLiteral("scoreTab")); }
    // findChild returns null when no child has that object name, so a renamed button fails the
    // test at its first use.
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(QLatin1String(name)); }

    bool show() const
    {
        dialog->show();
        // Returns false if the window is not active before the timeout, which is why every caller
        // wraps show() in QVERIFY.
        return QTest::qWaitForWindowActive(dialog.get());
    }

    // Reads only what the list box holds now, that is the current tab's list as last filled.
    QStringList lines() const
    {
        QStringList result;
        const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstData"));
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }
};

// Both ends are inclusive: emptyLines(3, 10) gives eight lines.
QStringList emptyLines(int from, int to)
{
    QStringList result;
    for (int i = from; i <= to; ++i)
        result << line(i, QStringLiteral("000"), shownEmpty);
    return result;
}

} // namespace

class tst_HighscoreDialog : public QObject {
    Q_OBJECT

private slots:
    void showsTheListOfEachTab();
    void formatsLongListsAndLongTimes();
    void keyOnTabsRefreshes();
    void resetClearsEveryList();
    void resetWithAnUnopenedListKeepsWorking();
    void hidesAndRefreshesWhenShownAgain_data();
    void hidesAndRefreshesWhenShownAgain();
    void refreshesWhenActiveAgain();
    void opensWithOKFocusedEveryTime();
};

void tst_HighscoreDialog::showsTheListOfEachTab()
{
    Fixture f;
    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    f.beginner.NewEntry(QStringLiteral("Cy"), 9);
    f.intermediate.NewEntry(QStringLiteral("Bob"), 120);
    QVERIFY(f.show());
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Best Players"));
    QCOMPARE(f.tabs()->count(), 3);

    // Entries come out in rising order of time, so Cy's 9 seconds rank above Ann's 57 even though
    // Ann was entered first.
    QCOMPARE(f.lines(),
        QStringList({ line(1, QStringLiteral("009"), QStringLiteral("Cy")),
            line(2, QStringLiteral("057"), QStringLiteral("Ann")) })
            + emptyLines(3, 10));
    QCOMPARE(f.lines().first(), QStringLiteral("1.   009 second(s) \tCy"));

    f.tabs()->setCurrentIndex(1);
    QCOMPARE(f.lines(), QStringList({ line(1, QStringLiteral("120"), QStringLiteral("Bob")) }) + emptyLines(2, 10));

    f.tabs()->setCurrentIndex(2);
    QCOMPARE(f.lines(), emptyLines(1, 10));
}

void tst_HighscoreDialog::formatsLongListsAndLongTimes()
{
    // Twelve places on the intermediate list, so all twelve entries below are kept and shown.
    Fixture f(12);
    for (int i = 1; i <= 9; ++i)
        f.intermediate.NewEntry(QStringLiteral("P%1").arg(i), i);
    f.intermediate.NewEntry(QStringLiteral("Bob"), 120);
    f.intermediate.NewEntry(QStringLiteral("Eve"), 1000);
    f.intermediate.NewEntry(QStringLiteral("Max"), 123456);
    QVERIFY(f.show());
    f.tabs()->setCurrentIndex(1);

    const QStringList lines = f.lines();
    QCOMPARE(lines.size(), 12);
    // Times below 1000 are padded to three digits.
    QCOMPARE(lines[8], QStringLiteral("9.   009 second(s) \tP9"));
    QCOMPARE(lines[9], QStringLiteral("10. 120 second(s) \tBob"));
    QCOMPARE(lines[10], QStringLiteral("11.   1000 second(s) \tEve"));
    // A time longer than three digits is shown whole and does not shift the separator.
    QCOMPARE(lines[11], QStringLiteral("12.   123456 second(s) \tMax"));
}

void tst_HighscoreDialog::keyOnTabsRefreshes()
{
    Fixture f;
    QVERIFY(f.show());
    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    // An entry added while the dialog is open does not show until something refreshes the list.
    QCOMPARE(f.lines().first(), line(1, QStringLiteral("000"), shownEmpty));

    QTest::keyClick(f.tabs(), Qt::Key_A);
    // The key does not change the tab, but it still reloads the list.
    QCOMPARE(f.tabs()->currentIndex(), 0);
    QCOMPARE(f.lines().first(), line(1, QStringLiteral("057"), QStringLiteral("Ann")));
}

void tst_HighscoreDialog::resetClearsEveryList()
{
    Fixture f(12);
    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    f.intermediate.NewEntry(QStringLiteral("Bob"), 120);
    f.expert.NewEntry(QStringLiteral("Cy"), 300);
    QVERIFY(f.show());
    // Reset is pressed with the expert tab current, yet the checks below expect every list
    // cleared, not only the one in sight.
    f.tabs()->setCurrentIndex(2);

    QTest::mouseClick(f.button("cmdReset"), Qt::LeftButton);
    for (clsHighscore* list : { &f.beginner, &f.intermediate, &f.expert }) {
        QCOMPARE(list->Points(1), 0);
        QCOMPARE(list->Navn(1), emptyName);
    }
    // Clearing keeps each list's length, so the 12-place intermediate list stays at 12.
    QCOMPARE(f.beginner.ListCount(), 10);
    QCOMPARE(f.intermediate.ListCount(), 12);
    QCOMPARE(f.expert.ListCount(), 10);
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.lines(), emptyLines(1, 10));
}

// Clearing a list that was never opened fails; the error must not leave the dialog.
void tst_HighscoreDialog::resetWithAnUnopenedListKeepsWorking()
{
    Fixture f(10, false);
    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    QVERIFY(f.show());

    QTest::mouseClick(f.button("cmdReset"), Qt::LeftButton);
    QCOMPARE(f.beginner.Points(1), 0);
    QVERIFY(f.dialog->isVisible());

    f.tabs()->setCurrentIndex(1);
    // The unopened list's tab shows no lines at all, not ten empty ones.
    QCOMPARE(f.lines(), QStringList());
    f.tabs()->setCurrentIndex(0);
    QCOMPARE(f.lines(), emptyLines(1, 10));
}

void tst_HighscoreDialog::hidesAndRefreshesWhenShownAgain_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("OK clicked") << false;
    QTest::newRow("Enter pressed") << true;
}

void tst_HighscoreDialog::hidesAndRefreshesWhenShownAgain()
{
    QFETCH(bool, byEnter);
    Fixture f;
    QVERIFY(f.show());
    // QPointer turns null if the dialog is deleted, so this tells hiding apart from closing for
    // good.
    QPointer<frmHighscore> same = f.dialog.get();

    if (byEnter)
        QTest::keyClick(f.dialog.get(), Qt::Key_Return);
    else
        QTest::mouseClick(f.button("cmdOK"), Qt::LeftButton);
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(same);

    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    f.dialog->show();
    // Showing the hidden dialog again reloads the list without any tab change.
    QCOMPARE(f.lines().first(), line(1, QStringLiteral("057"), QStringLiteral("Ann")));
}

// The player goes to the main window, wins a place there, and comes back to the dialog.
void tst_HighscoreDialog::refreshesWhenActiveAgain()
{
    Fixture f;
    QVERIFY(f.show());
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    // While the main window holds activation, the dialog still shows the old list.
    QCOMPARE(f.lines().first(), line(1, QStringLiteral("000"), shownEmpty));
    f.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
    QCOMPARE(f.lines().first(), line(1, QStringLiteral("057"), QStringLiteral("Ann")));
}

void tst_HighscoreDialog::opensWithOKFocusedEveryTime()
{
    Fixture f;
    f.beginner.NewEntry(QStringLiteral("Ann"), 57);
    QVERIFY(f.show());
    QCOMPARE(QApplication::focusWidget(), f.button("cmdOK"));
    // The player leaves the focus on the reset and closes the dialog with Escape.
    f.button("cmdReset")->setFocus();
    QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
    QVERIFY(f.dialog->isHidden());
    QVERIFY(f.show());
    QCOMPARE(QApplication::focusWidget(), f.button("cmdOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f.dialog->isHidden());
    // Return on OK only hides the dialog; the list keeps Ann.
    QCOMPARE(f.beginner.Navn(1), QStringLiteral("Ann"));
}

// QTEST_MAIN supplies main, creating the QApplication that the widgets and focus checks need, and
// runs every private slot in order.
QTEST_MAIN(tst_HighscoreDialog)
#include "tst_highscoredialog.moc"
