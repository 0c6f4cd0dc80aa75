// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"
#include "tests/support/WindowFixture.h"
#include "ui/Number.h"
#include "ui/frmCustom.h"
#include "ui/frmHighscore.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <optional>

namespace {

// Every menu and menu item of the window as "menu/item/...", separators left out.
QStringList menuTexts(const QWidget& window)
{
    // Walks the menu bar depth first, so each menu comes right before its own items. Ampersands
    // stay in, so "&Game" and its items come out as "&Game", "&Game/New" and so on. Submenus nest
    // further, as in "&Options/Cell size/Normal".
    QStringList texts;
    // The lambda takes itself as its first argument because a generic lambda cannot name itself,
    // and that is the only way it can recurse into submenus.
    const auto walk = [&texts](const auto& self, const QList<QAction*>& actions, const QString& path) -> void {
        for (const QAction* action : actions) {
            if (action->isSeparator()) continue;
            texts << path + action->text();
            if (action->menu()) self(self, action->menu()->actions(), path + action->text() + u'/');
        }
    };
    walk(walk, window.findChild<QMenuBar*>()->actions(), QString());
    return texts;
}

QAction* actionWithKey(const QWidget& window, const QKeySequence& key)
{
    // Returns the first action of the window whose shortcut matches, or null if none does. The
    // tests trigger actions this way so that they go through the same key binding a player would
    // press.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == key) return action;
    return nullptr;
}

template <typename W> QString textOf(const QWidget& parent, const char* name)
{
    // Looks the widget up by object name, so a renamed widget is caught here too.
    const W* widget = parent.findChild<W*>(QLatin1String(name));
    // A missing widget gives a "<no name>" text instead of an empty one, so the test's comparison
    // fails with that name in the message.
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Every file under a folder, by its path inside it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included so that every file the program writes is counted, whatever its
    // name.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // The key keeps the leading separator, so "/tmp/x/game.bhg" under "/tmp/x" becomes
        // "/game.bhg". A file that cannot be opened is left out of the map.
        if (file.open(QIODevice::ReadOnly)) files.insert(path.mid(folder.size()), file.readAll());
    }
    return files;
}

// The player's locale as the program sees it: the texts' language and the numbers' form.
struct PlayerLocale {
    // Optional, so the destructor can drop the translations before the default locale is set back.
    std::optional<Translations> translations;
    explicit PlayerLocale(const QString& name)
    {
        // The default locale is set first, so any code that reads QLocale() while the translations
        // are built already sees the player's locale.
        QLocale::setDefault(QLocale(name));
        translations.emplace(QLocale(name));
    }
    ~PlayerLocale()
    {
        // Teardown runs in reverse order: the translations go first, then the default returns to
        // C, so the next test starts out in English with C number forms.
        translations.reset();
        QLocale::setDefault(QLocale::c());
    }
};

// The expected menu texts in order, as menuTexts produces them; the C and English locales both
// expect this list.
const QStringList englishMenus { "&Game", "&Game/New", "&Game/Open", "&Game/Save", "&Game/Beginner",
    "&Game/Intermediate", "&Game/Expert", "&Game/Custom ...", "&Game/Best times", "&Game/Statistics",
    "&Game/History ...", "&Game/Exit", "&Options", "&Options/Cell size", "&Options/Cell size/Normal",
    "&Options/Cell size/Large", "&Options/Cell size/Extra large", "&Options/Clock font", "&Options/Clock font/Red",
    "&Options/Clock font/Green", "&Options/Sound", "&Options/No guessing", "&Options/Game summary", "&Help",
    "&Help/About", "&Help/Hint" };

// The same menu tree in German, entry for entry in the same order as englishMenus.
const QStringList germanMenus { "&Spiel", "&Spiel/Neu", "&Spiel/Öffnen", "&Spiel/Speichern", "&Spiel/Anfänger",
    "&Spiel/Fortgeschrittene", "&Spiel/Experten", "&Spiel/Benutzerdefiniert ...", "&Spiel/Bestzeiten",
    "&Spiel/Statistik", "&Spiel/Verlauf ...", "&Spiel/Beenden", "&Optionen", "&Optionen/Kästchengröße",
    "&Optionen/Kästchengröße/Normal", "&Optionen/Kästchengröße/Groß", "&Optionen/Kästchengröße/Sehr groß",
    "&Optionen/Uhrziffern", "&Optionen/Uhrziffern/Rot", "&Optionen/Uhrziffern/Grün", "&Optionen/Ton",
    "&Optionen/Ohne Raten", "&Optionen/Spielübersicht", "&Hilfe", "&Hilfe/Über", "&Hilfe/Tipp" };

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    // The language column is what Translations reports. It is empty when no game translation is
    // used, and it keeps the region, so Austrian gives "de_AT".
    void theLanguageFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("qtCancel");
        QTest::newRow("German") << "de_DE"
                                << "de_DE"
                                << "&Spiel"
                                << "Abbrechen";
        QTest::newRow("Austrian German") << "de_AT"
                                         << "de_AT"
                                         << "&Spiel"
                                         << "Abbrechen";
        QTest::newRow("English") << "en_US"
                                 << ""
                                 << "&Game"
                                 << "Cancel";
        QTest::newRow("C") << "C"
                           << ""
                           << "&Game"
                           << "Cancel";
        // No game texts in French: Qt's own stay English too, so no window mixes two languages.
        QTest::newRow("French") << "fr_FR"
                                << ""
                                << "&Game"
                                << "Cancel";
    }
    void theLanguageFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, game);
        QFETCH(QString, qtCancel);
        // Each row builds its own Translations, so the texts checked below come from that one
        // locale.
        const Translations translations { QLocale(locale) };
        QCOMPARE(translations.Language(), language);
        // The game's own translation of a main-window text.
        QCOMPARE(QCoreApplication::translate("frmMain", "&Game"), game);
        // Qt's own translation, checked to be in the same language as the game's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    }

    void menus_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("menus");
        QTest::newRow("C") << "C" << englishMenus;
        QTest::newRow("English") << "en_GB" << englishMenus;
        QTest::newRow("German") << "de_DE" << germanMenus;
    }
    void menus()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, menus);
        // The locale has to be in place before the window is built, because the menu texts are set
        // when it is created.
        const PlayerLocale player(locale);
        Window win;
        QCOMPARE(menuTexts(win.form), menus);
        // The keys are the same in every language.
        QCOMPARE(win.form.mnuSound()->shortcut(), QKeySequence(Qt::Key_F6));
    }

    void germanStatisticsKeepTheLocalesDecimalComma()
    {
        const PlayerLocale player(QStringLiteral("de_DE"));
        Window win;
        // The counters are written straight into the settings, so the statistics box shows known
        // numbers.
        clsSettings& s = win.w.settings;
        s.SetGamesWon(1);
        s.SetGamesLost(0);
        s.SetGamesUnfinished(1);
        s.SetGamesPlayed(2);
        s.SetGamesTimePlayed(3);
        // Ctrl+T brings up the statistics message, which is recorded by the fixture's dialogs.
        actionWithKey(win.form, QKeySequence(Qt::CTRL | Qt::Key_T))->trigger();
        // Each rule is 38 dashes followed by 4 spaces.
        const QString rule = QString(38, u'-') + QString(4, u' ');
        // The lines are joined with CR LF, so the text ends with the last rule and has no line
        // break after it. The expected numbers are 1 won out of 2 played, giving "0,5", and 3
        // seconds over the 2 games, giving "1,5", each with the German decimal comma.
        const QString expected = QStringList {
            QStringLiteral("Statistik:"),
            rule,
            QStringLiteral("Gewonnene Spiele: \t\t1"),
            QStringLiteral("Verlorene Spiele: \t\t0"),
            QStringLiteral("Nicht beendete Spiele: \t\t1"),
            QStringLiteral("Gespielte Spiele: \t\t2"),
            rule,
            QStringLiteral("Gewonnen/Gespielt: \t\t0,5"),
            rule,
            QStringLiteral("Durchschnittszeit: \t\t1,5"),
            QStringLiteral("Gesamtzeit: \t\t3"),
            rule,
        }.join(QStringLiteral("\r\n"));
        QCOMPARE(win.w.dialogs.messages.back().text, expected);
        QCOMPARE(win.w.dialogs.messages.back().title, QStringLiteral("Statistik"));
    }

    void germanDialogsAndMessages()
    {
        const PlayerLocale player(QStringLiteral("de_DE"));
        {
            // The dialog is built in its own scope, so it is gone before the main window is made.
            frmCustom custom;
            QCOMPARE(custom.windowTitle(), QStringLiteral("Benutzerdefiniertes Spielfeld"));
            QCOMPARE(textOf<QLabel>(custom, "lblWidth"), QStringLiteral("&Breite:"));
            QCOMPARE(textOf<QLabel>(custom, "lblHeight"), QStringLiteral("&Höhe:"));
            QCOMPARE(textOf<QLabel>(custom, "lblMines"), QStringLiteral("&Minen:"));
            QCOMPARE(textOf<QPushButton>(custom, "cmdCancel"), QStringLiteral("&Abbrechen"));
            // The longer German caption widens both buttons to the left, short of the boxes.
            for (const char* name : { "cmdOK", "cmdCancel" }) {
                const QPushButton* button = custom.findChild<QPushButton*>(QLatin1String(name));
                QVERIFY(button->width() > button->fontMetrics().horizontalAdvance(QStringLiteral("Abbrechen")));
                // The right edges of both buttons stay at 185 whatever the caption's width.
                QCOMPARE(button->x() + button->width(), 128 + 57);
                // The left edge has to stay to the right of 105, so the wider button does not run
                // into the boxes.
                QVERIFY(button->x() > 64 + 41);
            }
        }

        // The window is created while German is still the default locale, so its accessible names
        // and messages are translated.
        Window win;
        // A screen reader hears the German names.
        QCOMPARE(win.form.cmdGame()->accessibleName(), QStringLiteral("Neues Spiel"));
        QCOMPARE(win.form.numMines()->accessibleName(), QStringLiteral("Verbleibende Minen"));
        // A won game asks for the name in German and shows it in the German best-time list.
        win.board("*.\n..");
        // The fixture answers the best-time prompt with this name, and it has a non-ASCII letter
        // to check that it comes through the list unchanged.
        win.w.dialogs.nameToType = QStringLiteral("Jörg");
        win.click(1, 1, 0);
        win.click(1, 0, 1);
        win.click(1, 1, 1);
        QCOMPARE(win.w.dialogs.prompts.back(),
            QStringLiteral("Herzlichen Glückwunsch! Das ist eine neue Bestzeit! \r\nBitte geben Sie Ihren Namen ein."));
        QCOMPARE(win.w.dialogs.promptTitles.back(), QStringLiteral("pBrackenholt"));
        // The dialog is taken before Ctrl+H, so the check sees the same object that the shortcut
        // shows.
        frmHighscore* best = win.form.highscoreDialog();
        actionWithKey(win.form, QKeySequence(Qt::CTRL | Qt::Key_H))->trigger();
        QCOMPARE(best->windowTitle(), QStringLiteral("Bestenliste"));
        const QTabBar* tabs = best->findChild<QTabBar*>();
        QCOMPARE(QStringList({ tabs->tabText(0), tabs->tabText(1), tabs->tabText(2) }),
            QStringList({ "Anfänger", "Fortgeschrittene", "Experten" }));
        QCOMPARE(textOf<QPushButton>(*best, "cmdReset"), QStringLiteral("&Zurücksetzen"));
        // The time is padded to three digits and followed by a tab before the name.
        QCOMPARE(best->findChild<QListWidget*>()->item(0)->text(), QStringLiteral("1.   001 Sekunde(n) \tJörg"));
        // Hiding the list keeps it from being shown during the file check that follows.
        best->hide();

        // A refused file: the message is put together in German around the path.
        const QString missing = win.w.path(QStringLiteral("nowhere.bhg"));
        // The chosen file does not exist, so opening it fails with the "does not exist" reason.
        win.w.dialogs.fileToChoose = missing;
        actionWithKey(win.form, QKeySequence(Qt::CTRL | Qt::Key_O))->trigger();
        QCOMPARE(win.w.dialogs.fileCaptions.back(), QStringLiteral("Spiel öffnen ..."));
        // The filter holds the translated description and the pattern, with a NUL character
        // between them.
        QCOMPARE(win.openSave.Filter, QStringLiteral("Brackenholt-Spiel (*.bhg)") + QChar(0) + QStringLiteral("*.bhg"));
        QCOMPARE(win.w.dialogs.messages.back().text,
            QStringLiteral("Das Spiel konnte nicht aus „%1“ geöffnet werden.\n\nDie Datei existiert nicht.")
                .arg(missing));
        QCOMPARE(win.w.dialogs.messages.back().title, QStringLiteral("Fehler"));
    }

    void overLongPathBoxSpeaksThePlayersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "C"
                                 << "The game could not be opened from \"%1\"."
                                 << "The game could not be saved to \"%1\"."
                                 << "The path is 21 characters long; it may have at most 11."
                                 << "Error";
        QTest::newRow("German") << "de_DE"
                                << "Das Spiel konnte nicht aus „%1“ geöffnet werden."
                                << "Das Spiel konnte nicht in „%1“ gespeichert werden."
                                << "Der Pfad ist 21 Zeichen lang; er darf höchstens 11 haben."
                                << "Fehler";
    }
    void overLongPathBoxSpeaksThePlayersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, opened);
        QFETCH(QString, saved);
        QFETCH(QString, why);
        QFETCH(QString, title);
        const PlayerLocale player(locale);
        Window win;
        // With MaxFile at 12, the message allows at most 11 characters. The 21-character path
        // below is over that limit in both rows.
        win.openSave.MaxFile = 12;
        const QString longPath = QStringLiteral("/tmp/far/too/long.bhg");
        // Ctrl+O and Ctrl+S run in turn on the same window. Each one has to leave a message made
        // of the failed action, a blank line and the reason.
        for (const auto& [key, failure] : { std::pair { Qt::Key_O, opened }, std::pair { Qt::Key_S, saved } }) {
            // The path is set again before each shortcut, so both actions are given the same
            // over-long path.
            win.w.dialogs.fileToChoose = longPath;
            actionWithKey(win.form, QKeySequence(Qt::CTRL | key))->trigger();
            QCOMPARE(win.w.dialogs.messages.back().text, failure.arg(longPath) + QStringLiteral("\n\n") + why);
            QCOMPARE(win.w.dialogs.messages.back().title, title);
        }
    }

    void storedBytesAreTheSameInEveryLanguage()
    {
        // One course of play, with every kind of stored value, in each language; the store
        // and the saved game it leaves behind, file by file.
        const auto play = [](const QString& locale) {
            const PlayerLocale player(locale);
            Window win;
            // Sound, clock font and cell size are each changed from their defaults, so a boolean
            // and menu indices end up in the store.
            win.form.mnuSound()->trigger();
            win.form.mnuFont(1)->trigger();
            win.form.mnuSize(2)->trigger();
            win.board("*.\n..");
            win.w.dialogs.nameToType = QStringLiteral("Jörg");
            win.click(1, 1, 0);
            win.click(1, 0, 1);
            win.click(1, 1, 1); // won, into the best-time list
            win.form.mnuNew_Click();
            win.board("*..\n...");
            win.click(2, 1, 1);
            win.click(1, 2, 1);
            // A saved game in progress adds the game file to what is compared.
            win.w.dialogs.fileToChoose = win.w.path(QStringLiteral("game"));
            win.form.mnuSave_Click(); // a game under way, with a flag
            win.click(1, 0, 0); // lost
            win.form.mnuGameType(1)->trigger();
            // All three best-time lists are saved, so each one's stored data is compared.
            win.w.beginner.SaveHighscore();
            win.w.intermediate.SaveHighscore();
            win.w.expert.SaveHighscore();
            return filesUnder(win.w.dir.path());
        };
        // The C run is checked on its own first, so that the comparison below is between files
        // that really hold the game, settings and best-time data.
        const QMap<QString, QByteArray> english = play(QStringLiteral("C"));
        QVERIFY(english.contains(QStringLiteral("/game.bhg")));
        QVERIFY(english.value(QStringLiteral("/Brackenholt.conf")).contains("Sound=True"));
        QVERIFY(
            english.value(QStringLiteral("/registry/HKEY_CURRENT_USER/Highscore/Brackenholt.Beginner/Data.REG_BINARY"))
                .startsWith(QByteArray("J\0\xf6\0r\0g\0", 8)));
        const QMap<QString, QByteArray> german = play(QStringLiteral("de_DE"));
        // Both runs have to leave the same file names, and then the same bytes file by file. A
        // number or text written in the locale's form would make them differ.
        QCOMPARE(german.keys(), english.keys());
        // Each file is checked on its own, with its path as the failure message, so a mismatch
        // names the file.
        for (const QString& file : english.keys())
            QVERIFY2(german.value(file) == english.value(file), qPrintable(file));
    }
};

// Builds the test program's main function, which runs every private slot of TestLanguage, with
// each _data slot feeding rows to the slot of the same name.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
