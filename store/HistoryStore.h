// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class IDialogs;
class QSqlError;

// The best of the won games of one game type and mode, among the games that count in the
// personal bests (GameRecord::notCounted is 0).
struct PersonalBest {
    int32_t gameType = 0;
    bool noGuess = false;
    int32_t won = 0; // games won
    int64_t bestTimeMs = 0;
    int64_t bestTimeId = 0; // the game of the best time
    double bestBbbvPerSecond = 0; // 0 when no won game took any time
    int64_t bestBbbvPerSecondId = 0; // 0 when none

    bool operator==(const PersonalBest&) const = default;
};

// Every game played, kept in an SQLite database (table `games`, one row a game, one transaction
// each). Several copies of the game may write to it at once: it keeps a write-ahead log and
// waits for the other copy's write. A file that is not such a database, or that is damaged, is
// moved aside under a new name (never deleted) and a new one started; a file written by a newer
// version is left alone. Any of these, and a write that fails (a full disk, a read-only folder),
// is told to the player once per run, and the game plays on.
class HistoryStore : public IGameHistory {
    Q_DECLARE_TR_FUNCTIONS(HistoryStore)

public:
    enum class State {
        Closed, // not opened yet
        Open, // games are kept
        Unavailable, // the file could not be opened or made; tried again at the next game
        NewerVersion, // written by a newer version: left as it is, nothing kept this run
    };

    // The schema version this program writes, in `PRAGMA user_version`.
    static constexpr int32_t SchemaVersion = 2;
    // Marks the file as the game's history (`PRAGMA application_id`): "BhHs".
    static constexpr int32_t ApplicationId = 0x42684873;
    // The page size of a new file, in bytes.
    static constexpr int32_t PageSize = 16384;

    // filePath is the database; the game's own is DefaultFilePath().
    explicit HistoryStore(const QString& filePath);
    ~HistoryStore() override;
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // `$XDG_DATA_HOME/Brackenholt/history.sqlite`.
    static QString DefaultFilePath();

    // Where problems are told; without dialogs they are remembered and told once dialogs are given.
    void SetDialogs(IDialogs* dialogs);

    // Opens the database, making its folder (mode 0700) and the file when missing and bringing
    // an older schema up to date; true when games can be kept.
    bool open();
    State state() const { return m_state; }
    QString filePath() const { return m_filePath; }
    // Where a file that could not be used was moved to in this run, or empty.
    QString movedAsideTo() const { return m_movedAsideTo; }

    // The connection, for models over the table `games`; not valid unless open.
    QSqlDatabase database() const;

    // Keeps one finished game in one transaction. A failure is told once per run; the next game
    // tries again.
    void Record(const GameRecord& game) override;
    // The id given to the last game kept, or 0.
    int64_t lastId() const { return m_lastId; }

    // The game stored under id, or nothing when there is none or it cannot be read back whole.
    std::optional<GameRecord> load(int64_t id) const;
    // Per game type and mode that has a won game, ordered by both.
    std::vector<PersonalBest> personalBests() const;

private:
    enum class Verdict { Usable, Damaged, NotOurs, Newer, Failed };

    bool openConnection();
    Verdict prepare();
    bool migrate(int32_t from);
    // The table of games is the one a file of that version holds.
    bool schemaMatches(int64_t version);
    void noteError(const QSqlError& error);
    void rollback();
    bool insert(const GameRecord& game);
    // Renames the file (and its log) to "<file>.<kind>-<date>-<time>" and tells why; false when
    // it could not be moved.
    bool moveAside(const QString& kind, const QString& why);
    void closeConnection();
    bool execute(const QString& statement);
    void failed(const QString& reason);
    void tell(const QString& text);
    void tellPending();

    QString m_filePath;
    QString m_connection;
    State m_state = State::Closed;
    IDialogs* m_dialogs = nullptr;
    QStringList m_untold; // problems waiting for dialogs
    bool m_toldWriteFailure = false;
    QString m_movedAsideTo;
    QString m_lastError;
    int m_lastErrorCode = 0; // SQLite's primary result code
    bool m_lastErrorDamaged = false; // the last error says the file is damaged or not a database
    int64_t m_lastId = 0;
};
