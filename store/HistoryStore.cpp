// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/HistoryStore.h"

#include "platform/Dialogs.h"
#include "store/InputLog.h"
#include "store/WalCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// SQLite's primary result codes that say the file is damaged or is no database at all.
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADatabase = 26;
// ... and the one that says another connection holds the file.
constexpr int SqliteBusy = 5;

// Lines of a check's findings told to the player; the rest says no more.
constexpr int kToldFindings = 3;
// Games read at a time from a damaged file.
constexpr int kCarryBatch = 256;

// How long a write of another copy of the game is waited for, in milliseconds.
constexpr int kBusyTimeoutMs = 5000;

// The columns of the table `games` in a file of that schema version (1 and up), in order.
QStringList columnsOf(int64_t version)
{
    QStringList columns { QStringLiteral("id"), QStringLiteral("started_at"), QStringLiteral("game_type"),
        QStringLiteral("columns"), QStringLiteral("rows"), QStringLiteral("mines"), QStringLiteral("no_guess"),
        QStringLiteral("hint_used"), QStringLiteral("outcome"), QStringLiteral("time_ms"), QStringLiteral("bbbv"),
        QStringLiteral("solved_bbbv"), QStringLiteral("left_clicks"), QStringLiteral("right_clicks"),
        QStringLiteral("chord_clicks"), QStringLiteral("effective_clicks"), QStringLiteral("layout"),
        QStringLiteral("start_cells"), QStringLiteral("inputs") };
    if (version >= 2) columns << QStringLiteral("not_counted");
    return columns;
}

// A board larger than this is no board the game makes; a stored row claiming one is damaged.
constexpr int32_t kMaxSide = 1000;
constexpr int64_t kMaxCells = 1'000'000;

// Schema steps: step n brings version n to n + 1, inside the transaction that sets the version.
const std::vector<QStringList>& migrationSteps()
{
    static const std::vector<QStringList> steps {
        // 0 -> 1: the games.
        {
            QStringLiteral("CREATE TABLE games ("
                           "id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL, game_type INTEGER NOT NULL, "
                           "columns INTEGER NOT NULL, rows INTEGER NOT NULL, mines INTEGER NOT NULL, "
                           "no_guess INTEGER NOT NULL, hint_used INTEGER NOT NULL, outcome INTEGER NOT NULL, "
                           "time_ms INTEGER NOT NULL, bbbv INTEGER NOT NULL, solved_bbbv INTEGER NOT NULL, "
                           "left_clicks INTEGER NOT NULL, right_clicks INTEGER NOT NULL, "
                           "chord_clicks INTEGER NOT NULL, effective_clicks INTEGER NOT NULL, "
                           "layout BLOB, start_cells BLOB, inputs BLOB)"),
            // The History window lists the latest games first and filters by type and outcome,
            // sorted by time; the personal bests read the won games of each type from this index
            // alone.
            QStringLiteral("CREATE INDEX games_started_at ON games (started_at)"),
            QStringLiteral(
                "CREATE INDEX games_type_outcome_time ON games (game_type, outcome, time_ms, no_guess, bbbv)"),
        },
        // 1 -> 2: why a game counts in no personal best. Of the games kept before, a hint and an
        // opened file are known (an opened game kept the cells it began with); a board played
        // again was not told apart.
        {
            QStringLiteral("ALTER TABLE games ADD COLUMN not_counted INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("UPDATE games SET not_counted = (CASE WHEN hint_used <> 0 THEN 1 ELSE 0 END) "
                           "| (CASE WHEN length(start_cells) > 0 THEN 16 ELSE 0 END)"),
            // The personal bests read the won games that count from this index alone.
            QStringLiteral("DROP INDEX IF EXISTS games_type_outcome_time"),
            QStringLiteral("CREATE INDEX games_type_outcome_time ON games "
                           "(game_type, outcome, time_ms, no_guess, bbbv, not_counted)"),
            // The file's identity, which every change to the games carries into the log (see
            // WalCheck): the game's own transactions raise the serial and note where they began,
            // a deletion by anyone raises it.
            QStringLiteral("CREATE TABLE history_mark (mark BLOB NOT NULL, serial INTEGER NOT NULL, "
                           "previous INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO history_mark VALUES (randomblob(16), 0, -1)"),
            QStringLiteral("CREATE TRIGGER games_deleted AFTER DELETE ON games "
                           "BEGIN UPDATE history_mark SET serial = serial + 1; END"),
        },
    };
    return steps;
}

// One bit a cell, row by row, the first cell in the lowest bit of the first byte.
QByteArray packLayout(const std::vector<uint8_t>& cells)
{
    QByteArray bits((qsizetype(cells.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) bits[qsizetype(i / 8)] = char(uint8_t(bits[qsizetype(i / 8)]) | (1u << (i % 8)));
    return bits;
}

std::vector<uint8_t> unpackLayout(const QByteArray& bits, int64_t cells)
{
    std::vector<uint8_t> layout(size_t(cells), 0);
    for (int64_t i = 0; i < cells; ++i)
        layout[size_t(i)] = (uint8_t(bits[qsizetype(i / 8)]) >> (i % 8)) & 1u;
    return layout;
}

QByteArray bytesOf(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Syncs the folder so that a rename in it survives a power loss.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes every missing folder of path, each private to the user.
bool makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makeFolder(parent)) return false;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir();
}

bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// The name SQLite opens a file by to read it as it stands, without its log and making nothing
// beside it; with the connect options this needs.
QString immutableName(const QString& file)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?immutable=1");
}
const QString kImmutableOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");

// Opens a connection of its own to file for reading only: with the log beside it when that is
// its own, else as the file stands.
QSqlDatabase openForReading(const QString& connection, const QString& file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    const WalCheck::Verdict log = WalCheck::Judge(file);
    if (log == WalCheck::Verdict::Belongs || log == WalCheck::Verdict::InUse) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(file);
    } else {
        db.setConnectOptions(kImmutableOptions);
        db.setDatabaseName(immutableName(file));
    }
    db.open();
    return db;
}

// SQLite's own words for an error, and whether they say the file is damaged.
std::pair<QString, bool> damageOf(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return { error.databaseText().isEmpty() ? error.text() : error.databaseText(),
        code == SqliteCorrupt || code == SqliteNotADatabase };
}

// Gives a backup just written an identity of its own, and leaves it one file without a log; the
// reason of a failure, or empty. VACUUM INTO lays the pages out anew, so a log of the history it
// was copied from must never be taken for the backup's own should the backup be copied over it.
QString markAsBackup(const QString& connection, const QString& file)
{
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (!db.open())
            error = db.lastError().text();
        else if (!query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))
            || !query.exec(QStringLiteral("UPDATE history_mark SET mark = randomblob(16)")))
            error = damageOf(query.lastError()).first;
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

// The findings of `PRAGMA quick_check` on db: empty when it finds the file sound or cannot tell.
QString quickCheck(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        const auto [text, damaged] = damageOf(query.lastError());
        return damaged ? text : QString();
    }
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    if (query.lastError().isValid()) {
        const auto [text, damaged] = damageOf(query.lastError());
        return damaged ? text : QString();
    }
    if (findings == QStringList { QStringLiteral("ok") } || findings.isEmpty()) return {};
    if (findings.size() > kToldFindings) {
        findings.resize(kToldFindings);
        findings << QStringLiteral("...");
    }
    return findings.join(QLatin1Char('\n'));
}

} // namespace

// The background check's connection, which the store interrupts when it goes before the check ends.
struct HistoryStore::CheckInterrupt {
    std::mutex lock;
    sqlite3* handle = nullptr;
    bool stopped = false;
};

HistoryStore::HistoryStore(const QString& filePath)
    : m_filePath(filePath)
    , m_receiver(std::make_unique<QObject>())
{
    static std::atomic<int> connections { 0 };
    m_connection = QStringLiteral("Brackenholt.history.%1").arg(++connections);
}

HistoryStore::~HistoryStore()
{
    stopCheck();
    closeConnection();
    QSqlDatabase::removeDatabase(m_connection);
    // Problems nobody could be shown go to standard error, as at the end of the program.
    for (const QString& text : std::as_const(m_untold))
        qWarning("%s", qPrintable(text));
}

QString HistoryStore::DefaultFilePath()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say: the history would land in
    // whatever folder the game was started from.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString folder = !dataHome.isEmpty() && QDir::isRelativePath(dataHome)
        ? QDir::homePath() + QStringLiteral("/.local/share")
        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder + QStringLiteral("/Brackenholt/history.sqlite");
}

void HistoryStore::SetDialogs(IDialogs* dialogs)
{
    m_dialogs = dialogs;
    tellPending();
}

QSqlDatabase HistoryStore::database() const { return QSqlDatabase::database(m_connection, false); }

bool HistoryStore::open()
{
    if (m_state == State::Open || m_state == State::ReadOnly) return true;
    if (m_state == State::NewerVersion) return false;
    // A file moved aside is told once the new one is open, with the games carried over.
    const auto tellAside = qScopeGuard([this] {
        if (m_asideWhy.isEmpty()) return;
        const int64_t carried = m_asideDamaged && m_state == State::Open ? carryOver(m_movedAsideTo) : 0;
        tellMovedAside(std::exchange(m_asideWhy, {}), carried);
    });
    checkLog();
    const QString folder = QFileInfo(m_filePath).path();
    if (m_ignoreLog || (QFileInfo::exists(m_filePath) && (!writable(folder) || !writable(m_filePath))))
        return openReadOnly();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!openConnection()) {
            m_state = State::Unavailable;
            failed(m_lastError);
            return false;
        }
        switch (prepare()) {
            case Verdict::Usable: m_state = State::Open; return true;
            case Verdict::Newer:
                closeConnection();
                m_state = State::NewerVersion;
                tell(tr("The game history \"%1\" was written by a newer version of Brackenholt. It is left as it "
                        "is, and the games of this run are not kept.")
                         .arg(QDir::toNativeSeparators(m_filePath)));
                return false;
            case Verdict::Failed:
                closeConnection();
                m_state = State::Unavailable;
                failed(m_lastError);
                return false;
            case Verdict::NotOurs:
                if (!moveAside(QStringLiteral("foreign"), tr("It is not a Brackenholt game history."))) return false;
                break;
            case Verdict::Damaged:
                if (!moveAside(QStringLiteral("corrupt"), tr("It is damaged: %1").arg(m_lastError))) return false;
                break;
        }
    }
    m_state = State::Unavailable;
    return false;
}

bool HistoryStore::openConnection()
{
    const QString folder = QFileInfo(m_filePath).path();
    if (!makeFolder(folder)) {
        m_lastError = tr("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        m_lastError = tr("Qt's SQLite driver is not installed.");
        return false;
    }
    db.setConnectOptions(QString());
    db.setDatabaseName(m_filePath);
    if (!db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    return true;
}

void HistoryStore::checkLog()
{
    const WalCheck::Verdict verdict = WalCheck::Judge(m_filePath);
    QString kind, whose;
    switch (verdict) {
        case WalCheck::Verdict::Foreign:
            kind = QStringLiteral("foreign");
            whose = tr("It belongs to another history.");
            break;
        case WalCheck::Verdict::Stale:
            kind = QStringLiteral("stale");
            whose = tr("It was left by a run of the game that stopped, and the history has been replaced since.");
            break;
        case WalCheck::Verdict::Orphan:
            kind = QStringLiteral("orphan");
            whose = tr("The history it was written for is not there.");
            break;
        default: return;
    }
    QString why;
    const QString aside = WalCheck::MoveAside(m_filePath, kind, &why);
    if (aside.isEmpty()) {
        // Read as it stands, without the log, until the log can be moved.
        m_ignoreLog = true;
        tell(tr("A log file beside the game history \"%1\" does not belong to it. %2 It could not be moved "
                "aside: %3\n\nThe history is shown without it, and the games of this run are not kept.")
                 .arg(QDir::toNativeSeparators(m_filePath), whose, why));
        return;
    }
    tell(tr("A log file beside the game history \"%1\" does not belong to it. %2\n\nIt was not merged into "
            "your history, which is as it was: it has been kept as \"%3\".")
             .arg(QDir::toNativeSeparators(m_filePath), whose, QDir::toNativeSeparators(aside)));
}

bool HistoryStore::openReadOnly()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // SQLite reads a file with a log only where it can make the log's index; elsewhere, and
    // when the log is not the file's own, the file is read as it stands.
    const QString folder = QFileInfo(m_filePath).path();
    const bool withLog = !m_ignoreLog && QFileInfo::exists(m_filePath + QStringLiteral("-wal"))
        && (writable(folder) || QFileInfo::exists(m_filePath + QStringLiteral("-shm")));
    db.setConnectOptions(withLog ? QStringLiteral("QSQLITE_OPEN_READONLY") : kImmutableOptions);
    db.setDatabaseName(withLog ? m_filePath : immutableName(m_filePath));
    QSqlQuery marks(db);
    if (!db.open()
        || !marks.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                      "(SELECT user_version FROM pragma_user_version)"))
        || !marks.next()) {
        m_lastError = db.isOpen() ? damageOf(marks.lastError()).first : db.lastError().text();
        marks.finish();
        closeConnection();
        m_state = State::Unavailable;
        failed(m_lastError);
        return false;
    }
    const int64_t applicationId = marks.value(0).toLongLong();
    const int64_t version = marks.value(1).toLongLong();
    marks.finish();
    if (applicationId != ApplicationId || version < 1 || version > SchemaVersion || !schemaMatches(version)) {
        closeConnection();
        m_state = version > SchemaVersion ? State::NewerVersion : State::Unavailable;
        failed(tr("It cannot be read by this version of Brackenholt, and its folder cannot be written."));
        return false;
    }
    m_state = State::ReadOnly;
    tell(tr("The game history \"%1\" can be read but not written: the file or its folder is read-only. It is "
            "shown as it is, and the games of this run are not kept.")
             .arg(QDir::toNativeSeparators(m_filePath)));
    return true;
}

HistoryStore::Verdict HistoryStore::prepare()
{
    const auto text = [this](const QString& statement) -> std::optional<QVariant> {
        QSqlQuery query(database());
        if (query.exec(statement) && query.next()) return query.value(0);
        noteError(query.lastError());
        return std::nullopt;
    };
    const auto fault = [this] { return m_lastErrorDamaged ? Verdict::Damaged : Verdict::Failed; };

    m_lastErrorCode = 0;
    m_lastErrorDamaged = false;
    // A copy of the game writing at the same moment is waited for, this long at most.
    if (!execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs))) return fault();
    // Read in one statement, so in one snapshot: another copy of the game may be making the file
    // its tables and its mark at this moment, and must not be seen half done.
    QSqlQuery marks(database());
    if (!marks.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                   "(SELECT user_version FROM pragma_user_version), "
                                   "(SELECT count(*) FROM sqlite_master)"))
        || !marks.next()) {
        noteError(marks.lastError());
        return m_lastErrorCode == SqliteNotADatabase ? Verdict::NotOurs : fault();
    }
    const int64_t applicationId = marks.value(0).toLongLong();
    const int64_t version = marks.value(1).toLongLong();
    const int64_t objects = marks.value(2).toLongLong();
    marks.finish();
    if (applicationId == 0) {
        if (objects != 0 || version != 0) return Verdict::NotOurs;
        // A new file: pages that hold several games each (an Expert game's row is about 1.6 KiB,
        // of which 4 KiB pages held one or two and left the rest empty). Only a file without
        // pages takes a page size, so this comes before the log is switched on.
        if (!execute(QStringLiteral("PRAGMA page_size = %1").arg(PageSize))) return fault();
    } else if (applicationId != ApplicationId) {
        return Verdict::NotOurs;
    } else if (version > SchemaVersion) {
        return Verdict::Newer;
    } else if (version > 0 && !schemaMatches(version)) {
        // Found before anything is written, so that the file is moved aside as it was.
        return fault();
    }
    // Readers never wait for a writer, and a killed writer leaves the last whole game.
    // While another copy makes the same new file, the switch can find it busy without waiting
    // for it as other statements do; it is tried again for as long as they would wait.
    auto journal = text(QStringLiteral("PRAGMA journal_mode = WAL"));
    QElapsedTimer waited;
    waited.start();
    while (!journal && m_lastErrorCode == SqliteBusy && waited.elapsed() < kBusyTimeoutMs) {
        QThread::msleep(5);
        journal = text(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    if (!journal) return fault();
    if (!execute(QStringLiteral("PRAGMA synchronous = FULL"))) return fault();
    if (version < SchemaVersion && (!migrate(int32_t(version)) || !schemaMatches(SchemaVersion))) return fault();
    return Verdict::Usable;
}

bool HistoryStore::migrate(int32_t from)
{
    if (!execute(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    // Another copy of the game may have brought the file up to date since it was first read.
    QSqlQuery read(database());
    int64_t version = from;
    int64_t applicationId = 0;
    if (read.exec(QStringLiteral("PRAGMA user_version")) && read.next()) version = read.value(0).toLongLong();
    if (read.exec(QStringLiteral("PRAGMA application_id")) && read.next()) applicationId = read.value(0).toLongLong();
    read.finish();
    const auto& steps = migrationSteps();
    bool done = applicationId == 0 || applicationId == ApplicationId;
    if (!done) m_lastError = tr("It is not a Brackenholt game history.");
    for (int64_t step = version; done && step < SchemaVersion; ++step)
        for (const QString& statement : steps[size_t(step)])
            if (done) done = execute(statement);
    // Pragmas take no bound values; these are the program's own constants.
    if (done && version < SchemaVersion)
        done = execute(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId))
            && execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
    if (done && execute(QStringLiteral("COMMIT"))) return true;
    rollback();
    return false;
}

bool HistoryStore::schemaMatches(int64_t version)
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("PRAGMA table_info(games)"))) {
        noteError(query.lastError());
        return false;
    }
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString();
    // Another copy of the game may have brought an older file up to date since its version was read.
    if (columns == columnsOf(version) || columns == columnsOf(SchemaVersion)) return true;
    m_lastError = tr("Its table of games is not the one this version keeps.");
    m_lastErrorDamaged = true;
    return false;
}

bool HistoryStore::execute(const QString& statement)
{
    QSqlQuery query(database());
    if (query.exec(statement)) return true;
    noteError(query.lastError());
    return false;
}

void HistoryStore::rollback()
{
    // The error that made the transaction fail is the one to tell, not the rollback's own.
    const QString error = m_lastError;
    const int code = m_lastErrorCode;
    const bool damaged = m_lastErrorDamaged;
    execute(QStringLiteral("ROLLBACK"));
    m_lastError = error;
    m_lastErrorCode = code;
    m_lastErrorDamaged = damaged;
}

void HistoryStore::noteError(const QSqlError& error)
{
    // SQLite's own words ("database or disk is full"), without Qt's note of the step.
    m_lastError = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    m_lastErrorCode = error.nativeErrorCode().toInt() & 0xff;
    m_lastErrorDamaged = m_lastErrorCode == SqliteCorrupt || m_lastErrorCode == SqliteNotADatabase;
}

void HistoryStore::closeConnection()
{
    if (!QSqlDatabase::contains(m_connection)) return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.close();
}

bool HistoryStore::moveAside(const QString& kind, const QString& why)
{
    stopCheck();
    closeConnection();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = QStringLiteral("%1.%2-%3").arg(m_filePath, kind, stamp);
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-wal")); ++n)
        target = QStringLiteral("%1.%2-%3-%4").arg(m_filePath, kind, stamp).arg(n);
    // The log and the shared index go with the file, under the names SQLite looks for beside it.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
        if (QFileInfo::exists(m_filePath + suffix)) QFile::rename(m_filePath + suffix, target + suffix);
    }
    QFile file(m_filePath);
    if (!file.rename(target)) {
        m_state = State::Unavailable;
        failed(tr("It could not be moved aside: %1").arg(file.errorString()));
        return false;
    }
    syncFolder(QFileInfo(m_filePath).path());
    m_movedAsideTo = target;
    m_asideWhy = why;
    m_asideDamaged = kind == QStringLiteral("corrupt");
    return true;
}

void HistoryStore::tellMovedAside(const QString& why, int64_t carried)
{
    QString text = tr("The game history \"%1\" could not be used. %2\n\nIt has been kept as \"%3\", and a new "
                      "history has been started.")
                       .arg(QDir::toNativeSeparators(m_filePath), why, QDir::toNativeSeparators(m_movedAsideTo));
    if (m_asideDamaged)
        text += QLatin1Char(' ')
            + tr("%n games that could still be read have been carried over into it.", nullptr, int(carried));
    tell(text);
}

int64_t HistoryStore::carryOver(const QString& aside)
{
    const QString connection = m_connection + QStringLiteral(".carry");
    int64_t carried = 0;
    {
        QSqlDatabase source = openForReading(connection, aside);
        QSqlQuery read(source);
        QStringList columns;
        if (source.isOpen() && read.exec(QStringLiteral("PRAGMA table_info(games)")))
            while (read.next())
                if (columnsOf(SchemaVersion).contains(read.value(1).toString())) columns << read.value(1).toString();
        read.finish();
        if (!columns.contains(QStringLiteral("id"))) columns.clear();
        if (!columns.isEmpty() && execute(QStringLiteral("BEGIN IMMEDIATE"))) {
            // Row by row along the table itself, never through an index that may be what is
            // damaged; a stretch that cannot be read is stepped over, further each time.
            read.prepare(QStringLiteral("SELECT %1 FROM games NOT INDEXED WHERE id > ? ORDER BY id LIMIT %2")
                             .arg(columns.join(QStringLiteral(", ")))
                             .arg(kCarryBatch));
            QSqlQuery write(database());
            write.prepare(QStringLiteral("INSERT INTO games (%1) VALUES (%2)")
                              .arg(columns.join(QStringLiteral(", ")),
                                  QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
            const qsizetype idColumn = columns.indexOf(QStringLiteral("id"));
            int64_t after = 0;
            int64_t step = 1;
            while (true) {
                read.addBindValue(qint64(after));
                bool any = false;
                if (read.exec()) {
                    while (read.next()) {
                        any = true;
                        after = read.value(int(idColumn)).toLongLong();
                        for (int i = 0; i < columns.size(); ++i)
                            write.addBindValue(read.value(i));
                        if (write.exec()) ++carried;
                    }
                }
                const bool failed = read.lastError().isValid();
                read.finish();
                if (!failed && !any) break;
                if (!failed) {
                    step = 1;
                    continue;
                }
                if (after > std::numeric_limits<int64_t>::max() - step) break;
                after += step;
                if (step <= std::numeric_limits<int64_t>::max() / 2) step *= 2;
            }
            write.finish();
            if (!raiseMark() || !execute(QStringLiteral("COMMIT"))) {
                rollback();
                carried = 0;
            }
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return carried;
}

void HistoryStore::Record(const GameRecord& game)
{
    if (m_state == State::ReadOnly) return; // told once when opened
    if (m_state != State::Open && (!open() || m_state != State::Open)) return;
    if (insert(game)) return;
    if (m_lastErrorDamaged) {
        // Found damaged while writing: kept aside, and the game goes into a new file.
        m_state = State::Closed;
        if (!moveAside(QStringLiteral("corrupt"), tr("It is damaged: %1").arg(m_lastError))) return;
        if (!open()) return;
        if (insert(game)) return;
    }
    failed(m_lastError);
}

bool HistoryStore::insert(const GameRecord& game)
{
    m_lastErrorCode = 0;
    m_lastErrorDamaged = false;
    if (!execute(QStringLiteral("BEGIN IMMEDIATE"))) return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "INSERT INTO games (started_at, game_type, columns, rows, mines, no_guess, hint_used, outcome, time_ms, bbbv, "
        "solved_bbbv, left_clicks, right_clicks, chord_clicks, effective_clicks, layout, start_cells, inputs, "
        "not_counted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const GameNumbersRecord& n = game.numbers;
    for (const QVariant& value : { QVariant(qint64(game.startedAtMs)), QVariant(game.gameType), QVariant(game.columns),
             QVariant(game.rows), QVariant(game.mines), QVariant(int(game.noGuess)), QVariant(int(game.hintUsed)),
             QVariant(int(game.outcome)), QVariant(qint64(game.timeMs)), QVariant(n.bbbv), QVariant(n.solvedBbbv),
             QVariant(n.leftClicks), QVariant(n.rightClicks), QVariant(n.chordClicks), QVariant(n.effectiveClicks),
             QVariant(packLayout(game.layout)), QVariant(bytesOf(game.startCells)), QVariant(EncodeInputs(game.inputs)),
             QVariant(int(game.notCounted)) })
        query.addBindValue(value);
    bool stored = query.exec();
    if (stored) {
        const int64_t id = query.lastInsertId().toLongLong();
        query.finish();
        stored = raiseMark() && execute(QStringLiteral("COMMIT"));
        if (stored) m_lastId = id;
    } else {
        noteError(query.lastError());
        query.finish();
    }
    if (stored) return true;
    rollback();
    return false;
}

std::optional<GameRecord> HistoryStore::load(int64_t id) const
{
    if (m_state != State::Open && m_state != State::ReadOnly) return std::nullopt;
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT started_at, game_type, columns, rows, mines, no_guess, hint_used, outcome, time_ms, bbbv, "
        "solved_bbbv, left_clicks, right_clicks, chord_clicks, effective_clicks, layout, start_cells, inputs, "
        "not_counted FROM games WHERE id = ?"));
    query.addBindValue(qint64(id));
    if (!query.exec() || !query.next()) return std::nullopt;
    GameRecord game;
    game.startedAtMs = query.value(0).toLongLong();
    game.gameType = query.value(1).toInt();
    game.columns = query.value(2).toInt();
    game.rows = query.value(3).toInt();
    game.mines = query.value(4).toInt();
    game.noGuess = query.value(5).toInt() != 0;
    game.hintUsed = query.value(6).toInt() != 0;
    const int outcome = query.value(7).toInt();
    game.timeMs = query.value(8).toLongLong();
    game.numbers.bbbv = query.value(9).toInt();
    game.numbers.solvedBbbv = query.value(10).toInt();
    game.numbers.leftClicks = query.value(11).toInt();
    game.numbers.rightClicks = query.value(12).toInt();
    game.numbers.chordClicks = query.value(13).toInt();
    game.numbers.effectiveClicks = query.value(14).toInt();
    const QByteArray layout = query.value(15).toByteArray();
    const QByteArray startCells = query.value(16).toByteArray();
    const QByteArray inputs = query.value(17).toByteArray();
    const int notCounted = query.value(18).toInt();

    // A row edited or damaged outside the game is not handed to a replay.
    if (outcome < 0 || outcome > int(RecordOutcome::Unfinished)) return std::nullopt;
    game.outcome = RecordOutcome(outcome);
    if (notCounted < 0 || notCounted > 0xff) return std::nullopt;
    game.notCounted = uint8_t(notCounted);
    if (game.columns < 1 || game.rows < 1 || game.columns > kMaxSide || game.rows > kMaxSide) return std::nullopt;
    const int64_t cells = int64_t(game.columns) * game.rows;
    if (cells > kMaxCells || game.mines < 0 || game.mines > cells) return std::nullopt;
    if (!layout.isEmpty()) {
        if (layout.size() != (cells + 7) / 8) return std::nullopt;
        game.layout = unpackLayout(layout, cells);
        int64_t mines = 0;
        for (uint8_t cell : game.layout)
            mines += cell;
        if (mines != game.mines) return std::nullopt;
    }
    if (!startCells.isEmpty()) {
        if (startCells.size() != cells) return std::nullopt;
        game.startCells.assign(startCells.begin(), startCells.end());
        for (uint8_t cell : game.startCells)
            if (cell > 2) return std::nullopt;
    }
    auto events = DecodeInputs(inputs);
    if (!events) return std::nullopt;
    game.inputs = std::move(*events);
    return game;
}

void HistoryStore::failed(const QString& reason)
{
    if (m_toldWriteFailure) return;
    m_toldWriteFailure = true;
    tell(tr("Your game history could not be saved to \"%1\".").arg(QDir::toNativeSeparators(m_filePath))
        + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n")
        + tr("Brackenholt plays on and tries again after the next game."));
}

void HistoryStore::tell(const QString& text)
{
    m_untold << text;
    tellPending();
}

void HistoryStore::tellPending()
{
    if (!m_dialogs) return;
    // Taken off the list before the box shows: a failure while it is open is not told twice.
    const QStringList texts = std::exchange(m_untold, {});
    for (const QString& text : texts)
        m_dialogs->MessageBox(text, tr("Error"), IDialogs::Icon::Error);
}

bool HistoryStore::raiseMark()
{
    return execute(QStringLiteral("UPDATE history_mark SET previous = serial, serial = serial + 1"));
}

void HistoryStore::checkInBackground(std::function<void()> done)
{
    if ((m_state != State::Open && m_state != State::ReadOnly) || m_checker) {
        if (done) QMetaObject::invokeMethod(m_receiver.get(), std::move(done), Qt::QueuedConnection);
        return;
    }
    m_interrupt = std::make_shared<CheckInterrupt>();
    const QSqlDatabase db = database();
    // Read-only: the check changes nothing, and a file read as it stands is read so again.
    const QString options
        = db.connectOptions().isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY") : db.connectOptions();
    const QString name = db.databaseName();
    const QString connection = m_connection + QStringLiteral(".check");
    const QPointer<QObject> receiver = m_receiver.get();
    m_checker = QThread::create([this, options, name, connection, receiver, interrupt = m_interrupt, done] {
        QString damage;
        {
            QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            check.setConnectOptions(options);
            check.setDatabaseName(name);
            if (check.open()) {
                const QVariant handle = check.driver()->handle();
                bool stopped = false;
                {
                    const std::lock_guard guard(interrupt->lock);
                    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
                        interrupt->handle = *static_cast<sqlite3* const*>(handle.constData());
                    stopped = interrupt->stopped;
                }
                if (!stopped) damage = quickCheck(check);
                const std::lock_guard guard(interrupt->lock);
                interrupt->handle = nullptr;
            }
            check.close();
        }
        QSqlDatabase::removeDatabase(connection);
        QMetaObject::invokeMethod(
            receiver, [this, interrupt, damage, done] { checked(interrupt, damage, done); }, Qt::QueuedConnection);
    });
    m_checker->start();
}

void HistoryStore::checked(
    const std::shared_ptr<CheckInterrupt>& check, const QString& damage, std::function<void()> done)
{
    bool current = check == m_interrupt;
    if (current) {
        const std::lock_guard guard(check->lock);
        current = !check->stopped;
    }
    if (current) stopCheck();
    if (current && !damage.isEmpty()) {
        if (m_state == State::ReadOnly) {
            tell(tr("The game history \"%1\" is damaged: %2\n\nIt cannot be repaired where it is, as it cannot be "
                    "written.")
                     .arg(QDir::toNativeSeparators(m_filePath), damage));
        } else if (m_state == State::Open) {
            m_state = State::Closed;
            if (moveAside(QStringLiteral("corrupt"), tr("It is damaged: %1").arg(damage))) open();
        }
    }
    if (done) done();
}

void HistoryStore::stopCheck()
{
    if (!m_checker) return;
    {
        const std::lock_guard guard(m_interrupt->lock);
        m_interrupt->stopped = true;
        if (m_interrupt->handle) sqlite3_interrupt(m_interrupt->handle);
    }
    m_checker->wait();
    delete m_checker;
    m_checker = nullptr;
}

bool HistoryStore::backUpTo(const QString& path, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!open()) return fail(m_lastError);
    const QFileInfo target(path);
    if (target.exists() && target.canonicalFilePath() == QFileInfo(m_filePath).canonicalFilePath())
        return fail(tr("That is the game history itself."));
    const QString temporary = QStringLiteral("%1/.%2.%3.part")
                                  .arg(target.absolutePath(), target.fileName())
                                  .arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    // One snapshot of the whole file, whatever another copy of the game writes meanwhile; the
    // name is bound, never written into the statement.
    QSqlQuery query(database());
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(temporary);
    if (!query.exec()) {
        const QString reason = damageOf(query.lastError()).first;
        QFile::remove(temporary);
        return fail(reason);
    }
    query.finish();
    if (const QString error = markAsBackup(m_connection + QStringLiteral(".backup"), temporary); !error.isEmpty()) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        return fail(error);
    }
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const QString syncError = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0) ::close(fd);
    if (!synced) {
        QFile::remove(temporary);
        return fail(syncError);
    }
    // Put in place of the chosen name, never written through a link there.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return fail(reason);
    }
    syncFolder(target.absolutePath());
    return true;
}

bool HistoryStore::restoreFrom(const QString& path, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!open()) return fail(m_lastError);
    if (m_state != State::Open) return fail(tr("The game history cannot be written."));

    // The backup is read as it stands, copied into a private file beside the history, and that
    // copy brought up to this version's schema: only then does anything of the history change.
    const QString copy = m_filePath + QStringLiteral(".restore-%1").arg(QCoreApplication::applicationPid());
    const auto removeCopy = [copy] {
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(copy + suffix);
    };
    removeCopy();
    const auto removeCopyAtEnd = qScopeGuard(removeCopy);
    QString refusal;
    {
        const QString connection = m_connection + QStringLiteral(".backup");
        {
            QSqlDatabase backup = openForReading(connection, path);
            QSqlQuery query(backup);
            if (!backup.isOpen()) {
                refusal = backup.lastError().text();
            } else if (!query.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                                  "(SELECT user_version FROM pragma_user_version)"))
                || !query.next()) {
                refusal = damageOf(query.lastError()).second ? tr("It is not a Brackenholt game history.")
                                                             : damageOf(query.lastError()).first;
            } else if (query.value(0).toLongLong() != ApplicationId || query.value(1).toLongLong() < 1) {
                refusal = tr("It is not a Brackenholt game history.");
            } else if (query.value(1).toLongLong() > SchemaVersion) {
                refusal = tr("It was written by a newer version of Brackenholt.");
            } else if (const QString damage = quickCheck(backup); !damage.isEmpty()) {
                refusal = tr("It is damaged: %1").arg(damage);
            } else {
                query.finish();
                query.prepare(QStringLiteral("VACUUM INTO ?"));
                query.addBindValue(copy);
                if (!query.exec()) refusal = damageOf(query.lastError()).first;
            }
            query.finish();
            backup.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    if (!refusal.isEmpty()) return fail(refusal);
    {
        HistoryStore migrated(copy);
        if (!migrated.open() || !migrated.movedAsideTo().isEmpty())
            return fail(tr("It is not a Brackenholt game history of a version this one reads."));
    }

    // One transaction: another copy of the game sees the old games or the restored ones.
    const QStringList columns = columnsOf(SchemaVersion);
    QSqlQuery attach(database());
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS backup"));
    attach.addBindValue(copy);
    if (!attach.exec()) return fail(damageOf(attach.lastError()).first);
    attach.finish();
    bool done = execute(QStringLiteral("BEGIN IMMEDIATE"));
    QSqlQuery start(database());
    const int64_t serial = done && start.exec(QStringLiteral("SELECT serial FROM main.history_mark")) && start.next()
        ? start.value(0).toLongLong()
        : 0;
    start.finish();
    done = done && execute(QStringLiteral("DELETE FROM main.games"))
        && execute(QStringLiteral("INSERT INTO main.games (%1) SELECT %1 FROM backup.games ORDER BY id")
                       .arg(columns.join(QStringLiteral(", "))))
        && execute(QStringLiteral("UPDATE main.history_mark SET previous = %1, serial = serial + 1").arg(serial));
    if (done) done = execute(QStringLiteral("COMMIT"));
    if (!done) rollback();
    const QString error = m_lastError;
    execute(QStringLiteral("DETACH DATABASE backup"));
    return done || fail(error);
}
