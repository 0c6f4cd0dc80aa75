// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FiguresLoader.h"

#include <QSqlError>
#include <sys/resource.h>
#include <unistd.h>

// The reading side: owns its connection, made and ended on the reading thread.
class FiguresLoader::Reader : public QObject {
public:
    Reader(QString driver, QString file, QString connection)
        : m_driver(std::move(driver))
        , m_file(std::move(file))
        , m_connection(std::move(connection))
    {
    }
    ~Reader() override
    {
        if (!m_made) return;
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // The connection, opened at its first use; why it could not be opened, or empty.
    QSqlDatabase database(QString& why)
    {
        if (!m_made) {
            m_made = true;
            QSqlDatabase database = QSqlDatabase::addDatabase(m_driver, m_connection);
            database.setDatabaseName(m_file);
            // Another copy of the game may be checkpointing the log.
            database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            database.open();
        }
        QSqlDatabase database = QSqlDatabase::database(m_connection, false);
        if (!database.isOpen() && !database.open()) why = database.lastError().text();
        return database;
    }

private:
    QString m_driver;
    QString m_file;
    QString m_connection;
    bool m_made = false;
};

FiguresLoader::FiguresLoader(const QSqlDatabase& database, QObject* parent)
    : QObject(parent)
{
    static std::atomic<int> made { 0 };
    m_reader = new Reader(database.driverName(), database.databaseName(),
        QStringLiteral("history-figures-%1").arg(made.fetch_add(1) + 1));
    m_reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    // On a busy machine the game's own thread goes first: the reading thread runs at a lower
    // priority (a thread's own nice value on Linux), which an idle machine does not notice.
    connect(&m_thread, &QThread::started, [] { setpriority(PRIO_PROCESS, id_t(gettid()), 10); });
    m_thread.setObjectName(QStringLiteral("History figures"));
    m_thread.start();
}

FiguresLoader::~FiguresLoader()
{
    m_thread.quit();
    m_thread.wait();
}

void FiguresLoader::readStatistics(GameSelection selection)
{
    const uint64_t wanted = ++m_statisticsWanted;
    m_statisticsPending = true;
    QMetaObject::invokeMethod(
        m_reader,
        [this, wanted, selection = std::move(selection)] {
            if (wanted != m_statisticsWanted) return; // a later request follows
            QString why;
            HistoryFigures figures(m_reader->database(why), selection);
            std::vector<TypeFigures> read = figures.perType();
            if (why.isEmpty()) why = figures.error();
            QMetaObject::invokeMethod(
                this,
                [this, wanted, read = std::move(read), why] {
                    if (wanted != m_statisticsWanted) return;
                    m_statisticsPending = false;
                    if (!why.isEmpty()) emit failed(why);
                    emit statisticsRead(read);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void FiguresLoader::readCharts(GameSelection selection, int maxPoints)
{
    const uint64_t wanted = ++m_chartsWanted;
    m_chartsPending = true;
    QMetaObject::invokeMethod(
        m_reader,
        [this, wanted, maxPoints, selection = std::move(selection)] {
            if (wanted != m_chartsWanted) return;
            QString why;
            HistoryFigures figures(m_reader->database(why), selection);
            ChartFigures read;
            read.rates = figures.rates(maxPoints);
            read.winRate = figures.winRate(maxPoints);
            if (why.isEmpty()) why = figures.error();
            QMetaObject::invokeMethod(
                this,
                [this, wanted, read = std::move(read), why] {
                    if (wanted != m_chartsWanted) return;
                    m_chartsPending = false;
                    if (!why.isEmpty()) emit failed(why);
                    emit chartsRead(read);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
