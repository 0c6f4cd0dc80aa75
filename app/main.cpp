#include "ShutdownSignals.h"
#include "UnloadAllForms.h"
#include "modGlobal.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brackenholt"));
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
    const int result = QApplication::exec();
    program.Settings.SetTarget(nullptr);
    return result;
}
