// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramObjects.h"

#include "ui/HistoryWindow.h"
#include "ui/frmCustom.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <functional>

namespace {

// Runs its work once, soon after the window it watches first painted.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_work();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

ProgramObjects::ProgramObjects()
    : Store(SettingsStore::DefaultFilePath(), &Notice)
    , HkeyCurrentUser(Registry::DefaultRootFolder(), &Notice, SettingsStore::DefaultLockFile())
    , Highscores { std::make_unique<clsHighscore>(HkeyCurrentUser), std::make_unique<clsHighscore>(HkeyCurrentUser),
        std::make_unique<clsHighscore>(HkeyCurrentUser) }
    , NoGuessHighscores { std::make_unique<clsHighscore>(HkeyCurrentUser),
        std::make_unique<clsHighscore>(HkeyCurrentUser), std::make_unique<clsHighscore>(HkeyCurrentUser) }
    , Settings(Store)
    , OpenSave(Dialogs)
    , History(HistoryStore::DefaultFilePath())
    , Board(Settings, Dialogs, Random)
    , Game(Board, Settings, { Highscores[0].get(), Highscores[1].get(), Highscores[2].get() }, Dialogs)
{
    Board.SetGame(&Game);
    Game.SetNoGuessHighscores({ NoGuessHighscores[0].get(), NoGuessHighscores[1].get(), NoGuessHighscores[2].get() });
    Game.SetCustomFieldDialogFactory(&frmCustom::Create);
    Game.Recorder.SetHistory(&History);
}

ProgramObjects::~ProgramObjects()
{
    MainForm.reset();
    Game.DrawBox = nullptr;
    for (auto& list : Highscores)
        list.reset();
    for (auto& list : NoGuessHighscores)
        list.reset();
    Store.flush();
    Notice.SetDialogs(nullptr);
    History.SetDialogs(nullptr);
}

void ProgramObjects::SaveHighscores()
{
    Store.flush();
    for (auto& list : Highscores)
        if (list) list->SaveHighscore();
    for (auto& list : NoGuessHighscores)
        if (list) list->SaveHighscore();
}

void Main(ProgramObjects& program)
{
    program.MainForm
        = std::make_unique<frmMain>(GameWorld { program.Game, program.Board, program.Settings, program.OpenSave,
            { program.Highscores[0].get(), program.Highscores[1].get(), program.Highscores[2].get() }, program.Dialogs,
            { program.NoGuessHighscores[0].get(), program.NoGuessHighscores[1].get(),
                program.NoGuessHighscores[2].get() } });
    frmMain& form = *program.MainForm;
    program.Dialogs.SetOwner(&form);
    program.Settings.SetTarget(&form);
    program.Game.DrawBox = &form.picBoardSurface();
    form.SetHistory(&program.History);

    program.Highscores[size_t(GameType::Beginner)]->OpenList(QStringLiteral("Brackenholt.Beginner"), 10);
    program.Highscores[size_t(GameType::Intermediate)]->OpenList(QStringLiteral("Brackenholt.Intermediate"), 10);
    program.Highscores[size_t(GameType::Expert)]->OpenList(QStringLiteral("Brackenholt.Expert"), 10);
    // The lists of games without guessing open when first needed (see OpenNoGuessList), so
    // that a player who never turns the option on finds nothing new stored.
    program.Settings.RefreshValues();
    program.Game.NewGame();
    form.show();
    // The history opens once the board is on the screen: loading the database driver and
    // reading the file would keep it from the player's eyes. Whatever needs it first (a game
    // that ends, Game › History) opens it then. Its check for damage then runs beside play; a
    // damaged file replaced by a new one is shown at once in a History window already open.
    new AfterFirstPaint(&form, [&program, &form] {
        program.History.open();
        program.History.checkInBackground([&form] {
            if (form.historyWindow()) form.historyWindow()->refresh();
        });
    });
    // A write that failed while the world was built (the new game's statistics) is told when
    // the window is up, as is every later one.
    QTimer::singleShot(0, &form, [&program] {
        program.Notice.SetDialogs(&program.Dialogs);
        program.History.SetDialogs(&program.Dialogs);
    });
    if (!program.Store.Problem().isEmpty()) {
        // Said once, when the window is up: the game plays on with what it could read.
        QTimer::singleShot(0, &form, [&program] {
            program.Dialogs.MessageBox(program.Store.Problem() + QStringLiteral("\n\n")
                    + QCoreApplication::translate("ProgramObjects",
                        "Brackenholt plays on, but your settings and statistics "
                        "will not be saved until the file is repaired or removed."),
                QCoreApplication::translate("ProgramObjects", "Error"), IDialogs::Icon::Error);
        });
    }
}
