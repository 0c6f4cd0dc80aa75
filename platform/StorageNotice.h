// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IDialogs;

// Tells the player when best times, statistics or settings could not be stored: once per run,
// with the file and the system's reason, at the first failure. The game plays on, and the
// stores try again at their next write and at the end of the program.
class StorageNotice {
public:
    // Where the notice is shown; without dialogs a failure is only remembered, and told as
    // soon as dialogs are given.
    void SetDialogs(IDialogs* dialogs);

    void Failed(const QString& file, const QString& reason);

    // Whether a failure has been seen, and whether the player has been told of it.
    bool AnyFailed() const { return !m_file.isEmpty(); }
    bool Told() const { return m_told; }
    QString FailedFile() const { return m_file; }
    QString Reason() const { return m_reason; }

    // The text of the notice.
    static QString Text(const QString& file, const QString& reason);

private:
    void tell(const QString& file, const QString& reason);

    IDialogs* m_dialogs = nullptr;
    QString m_file;
    QString m_reason;
    bool m_told = false;
};
