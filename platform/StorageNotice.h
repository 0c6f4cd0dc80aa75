// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class IDialogs;

// Tells the player when best times, statistics or settings could not be stored: once per run,
// with the file and the system's reason, at the first failure. The game plays on, and the
// stores try again at their next write and at the end of the program.
class StorageNotice {
public:
    // Where the program stands, for the words of the notice and where it goes.
    enum class Ending {
        // The game plays on: the notice says the stores try again.
        No,
        // The program ends as the player asked (Exit, the window closed): nothing comes after.
        Exit,
        // A signal ends the program: nobody may be there to answer a box, so every failure
        // goes to standard error instead, and a notice that was on show is written there too.
        Signal,
    };

    // Where the notice is shown; without dialogs a failure is only remembered, and told as
    // soon as dialogs are given.
    void SetDialogs(IDialogs* dialogs);
    void SetEnding(Ending ending);
    Ending GetEnding() const { return m_ending; }

    void Failed(const QString& file, const QString& reason);

    // Whether a failure has been seen, and whether the player has been told of it.
    bool AnyFailed() const { return !m_file.isEmpty(); }
    bool Told() const { return m_told; }
    QString FailedFile() const { return m_file; }
    QString Reason() const { return m_reason; }

    // The text of the notice, in the words that fit how the program stands.
    static QString Text(const QString& file, const QString& reason, Ending ending = Ending::No);
    // The line written to standard error for a failure during an ending by signal.
    static QString Line(const QString& file, const QString& reason);

private:
    void tell(const QString& file, const QString& reason);
    void print(const QString& file, const QString& reason);

    IDialogs* m_dialogs = nullptr;
    Ending m_ending = Ending::No;
    QString m_file;
    QString m_reason;
    bool m_told = false;
    // The failure whose box is on show, if any.
    QString m_showingFile;
    QString m_showingReason;
    // The lines already written to standard error: each is written once.
    QStringList m_printed;
};
