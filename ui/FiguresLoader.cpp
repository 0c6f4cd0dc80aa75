// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FiguresLoader.h"

#include <QSqlError>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A connection of the reading thread's own to the history's file, for one read and closed after
// it, so that a file that gave way to a new one (a damaged history replaced) is not read again.
class ReadConnection {
public:
    // options are those of the game's own connection: a history that cannot be written is opened
    // by a name and options of its own.
    ReadConnection(const QString& driver, const QString& file, const QString& options, QString name)
        : m_name(std::move(name))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, m_name);
        database.setDatabaseName(file);
        // Another copy of the game may be checkpointing the log.
        const QString wait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        database.setConnectOptions(options.isEmpty() ? wait : options + u';' + wait);
        if (!database.open()) m_error = database.lastError().text();
    }
    ~ReadConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }
    // Why it could not be opened, or empty.
    const QString& error() const { return m_error; }

private:
    QString m_name;
    QString m_error;
};

} // namespace

// The reading side, living on the reading thread: where the history is.
class FiguresLoader::Reader : public QObject {
public:
    Reader(QString driver, QString file, QString options, QString connection)
        : driver(std::move(driver))
        , file(std::move(file))
        , options(std::move(options))
        , connection(std::move(connection))
    {
    }
    const QString driver;
    const QString file;
    const QString options;
    const QString connection;
};

FiguresLoader::FiguresLoader(const QSqlDatabase& database, QObject* parent)
    : QObject(parent)
{
    static std::atomic<int> made { 0 };
    m_reader = new Reader(database.driverName(), database.databaseName(), database.connectOptions(),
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
            const ReadConnection connection(m_reader->driver, m_reader->file, m_reader->options, m_reader->connection);
            HistoryFigures figures(connection.database(), selection);
            std::vector<TypeFigures> read = figures.perType();
            const QString why = connection.error().isEmpty() ? figures.error() : connection.error();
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
            const ReadConnection connection(m_reader->driver, m_reader->file, m_reader->options, m_reader->connection);
            HistoryFigures figures(connection.database(), selection);
            ChartFigures read;
            read.rates = figures.rates(maxPoints);
            read.winRate = figures.winRate(maxPoints);
            const QString why = connection.error().isEmpty() ? figures.error() : connection.error();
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
