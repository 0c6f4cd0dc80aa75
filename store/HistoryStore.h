// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameRecord.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IDialogs;
class QSqlError;
class QObject;
class QThread;

// Every game played, kept in an SQLite database (table `games`, one row a game, one transaction
// each). Several copies of the game may write to it at once: it keeps a write-ahead log and
// waits for the other copy's write. A file that is not such a database, or that is damaged, is
// moved aside under a new name (never deleted) and a new one started, with the games that can
// still be read carried over; a file written by a newer version is left alone, and one in a
// folder that cannot be written is read but not written. A log beside the file that is not its
// own is moved aside before SQLite could merge it (see WalCheck). Any of these, and a write that
// fails (a full disk), is told to the player once per run, and the game plays on.
class HistoryStore : public IGameHistory {
    Q_DECLARE_TR_FUNCTIONS(HistoryStore)

public:
    enum class State {
        Closed, // not opened yet
        Open, // games are kept
        Unavailable, // the file could not be opened or made; tried again at the next game
        NewerVersion, // written by a newer version: left as it is, nothing kept this run
        ReadOnly, // the file or its folder cannot be written: shown, nothing kept this run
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

    // `$XDG_DATA_HOME/Brackenholt/history.sqlite`; a relative XDG_DATA_HOME is ignored.
    static QString DefaultFilePath();

    // Where problems are told; without dialogs they are remembered and told once dialogs are given.
    void SetDialogs(IDialogs* dialogs);

    // Opens the database, making its folder (mode 0700) and the file when missing and bringing
    // an older schema up to date; true when the games can be read (readOnly() tells whether
    // new ones are kept).
    bool open();
    State state() const { return m_state; }
    // The history is shown but no game is kept in it this run.
    bool readOnly() const { return m_state == State::ReadOnly; }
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

    // Checks the open file (`PRAGMA quick_check`) on a thread with a connection of its own,
    // off the path of play. A damaged file is then moved aside, the games that can still be
    // read are carried into a new file, and the player is told how many. done runs in this
    // object's thread when all that is over; it needs this thread's event loop.
    void checkInBackground(std::function<void()> done = {});

    // Writes a copy of the whole history to path, consistent even while another copy of the game
    // writes; a file at path is replaced only by a complete copy. why gets the reason of a failure.
    bool backUpTo(const QString& path, QString* why);
    // Replaces every game with those of the backup at path, in one transaction, after checking
    // that it is a sound history this version reads. why gets the reason of a refusal or failure.
    bool restoreFrom(const QString& path, QString* why);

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
    // Checks the log beside the file before it is opened; one that is not its own is moved aside.
    void checkLog();
    // Opens the file for reading only, as it stands.
    bool openReadOnly();
    // Copies the games that can still be read from the damaged file aside into the open file,
    // in one transaction; how many were carried.
    int64_t carryOver(const QString& aside);
    struct CheckInterrupt;
    // Acts on the background check's outcome, in this object's thread, unless the check was
    // stopped before it arrived (the file it checked is then no longer the one open).
    void checked(const std::shared_ptr<CheckInterrupt>& check, const QString& damage, std::function<void()> done);
    // Raises the serial of the file's mark, in the transaction of a change to the games.
    bool raiseMark();
    void stopCheck();
    // Renames the file (and its log) to "<file>.<kind>-<date>-<time>", to be told once a new file
    // is open; false when it could not be moved.
    bool moveAside(const QString& kind, const QString& why);
    // Tells the player what moveAside kept, with the games carried over from a damaged file.
    void tellMovedAside(const QString& why, int64_t carried);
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
    bool m_ignoreLog = false; // a log not the file's own could not be moved: the file is read as it stands
    QString m_asideWhy; // why the file was moved aside, until it is told
    bool m_asideDamaged = false; // ... and whether its games are to be carried over
    std::unique_ptr<QObject> m_receiver; // receives the background check's outcome
    QThread* m_checker = nullptr;
    std::shared_ptr<CheckInterrupt> m_interrupt;
};
