// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramObjects.h"
#include "app/ShutdownSignals.h"
#include "app/Translations.h"
#include "ui/UnloadAllForms.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdlib>

#ifdef BH_QUIT_AFTER_FIRST_PAINT
namespace {

// Compiled only into bench/'s copy of the game, which times the start to the first paint:
// this filter on the main window ends the program as soon as the window has painted. It ends
// it at once, not the orderly way, so that the time is the start's alone; nothing has changed
// that would need writing. The game itself has no such hook.
class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace
#endif

int main(int argc, char* argv[])
{
    // Qt 6.4 asks once, at start, whether a screen reader runs, and cannot follow the desktop
    // bus's status when one starts later: a game started before Orca would stay silent. It joins
    // the accessibility bus from the start instead, as GTK programs do. A value the player set
    // is theirs and stays.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brackenholt.Brackenholt"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));
    // Before anything is built: every window takes its texts when it is made.
    const Translations translations;

    ProgramObjects program;

    // A signal ends the program whatever is open: every modal box and dialog is ended (the name
    // prompt as OK, so the name typed so far is stored; any other as Cancel), every form unloaded
    // (a waiting Custom dialog answers Cancel), and the loops left, the main one among them; then
    // the lists are written. A failure to store is no longer a box nobody would answer: it goes
    // to standard error.
    const auto endBySignal = [&program] {
        program.Notice.SetEnding(StorageNotice::Ending::Signal);
        program.History.SetDialogs(nullptr); // what it could not store goes to standard error
        EndModalWindows();
        UnloadAllForms();
        QCoreApplication::exit(0);
    };
    ShutdownSignals shutdownSignals(endBySignal);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app, [&program](QSessionManager&) { program.SaveHighscores(); });
    // Exit, the window closed, the end of the desktop session: the forms are gone, the lists written.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&program] {
        program.Notice.SetEnding(StorageNotice::Ending::Exit);
        program.SaveHighscores();
    });

    Main(program);
#ifdef BH_QUIT_AFTER_FIRST_PAINT
    QuitAfterFirstPaint quitAfterFirstPaint;
    program.MainForm->installEventFilter(&quitAfterFirstPaint);
#endif
    // A signal that came while a box of the start was open (the board's "Too many mines") ended
    // that box, but no loop ran yet to be left: the loop is not begun.
    int result = 0;
    if (shutdownSignals.Received())
        program.SaveHighscores();
    else
        result = QApplication::exec();
    program.Settings.SetTarget(nullptr);
    return result;
}
