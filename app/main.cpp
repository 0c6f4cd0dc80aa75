#include "modGlobal.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brackenholt"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brackenholt"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon48.png")));

    ProgramObjects program;
    Main(program);
    const int result = QApplication::exec();
    program.Settings.SetTarget(nullptr);
    return result;
}
