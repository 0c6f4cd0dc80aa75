#include "ShutdownSignals.h"
#include "UnloadAllForms.h"
#include "frmMain.h"
#include "modGlobal.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdlib>

namespace {

// A benchmarking hook: bench/ times the start to the first paint by setting the environment
// variable BRACKENHOLT_QUIT_AFTER_FIRST_PAINT, and this filter on the main window then ends
// the program as soon as the window has painted. It ends it at once, not the orderly way,
// so that the time is the start's alone; nothing has changed that would need writing.
// Without the variable nothing is installed.
class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.brackenholt.Brackenholt"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));

    ProgramObjects program;

    // A signal, the end of the desktop session and Exit all end the program the same way:
    // every form unloaded (a waiting Custom dialog answers Cancel), then the lists written.
    const auto endOrderly = [] {
        UnloadAllForms();
        QCoreApplication::quit();
    };
    ShutdownSignals shutdownSignals(endOrderly);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&program](QSessionManager&) {
        program.SaveHighscores();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&program] { program.SaveHighscores(); });

    Main(program);
    QuitAfterFirstPaint quitAfterFirstPaint;
    if (qEnvironmentVariableIsSet("BRACKENHOLT_QUIT_AFTER_FIRST_PAINT")) program.MainForm->installEventFilter(&quitAfterFirstPaint);
    const int result = QApplication::exec();
    program.Settings.SetTarget(nullptr);
    return result;
}
