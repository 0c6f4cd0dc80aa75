// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StorageNotice.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The notice's first sentence, in the box and in the line alike.
QString couldNotBeSaved(const QString& file)
{
    return QCoreApplication::translate(
        "StorageNotice", "Your best times, statistics or settings could not be saved to \"%1\".")
        .arg(file);
}

} // namespace

void StorageNotice::SetDialogs(IDialogs* dialogs)
{
    m_dialogs = dialogs;
    if (!m_file.isEmpty()) tell(m_file, m_reason);
}

void StorageNotice::SetEnding(Ending ending)
{
    if (m_ending == Ending::Signal) return; // nothing undoes a signal
    m_ending = ending;
    // The box on show is closed without an answer: what it said is not lost.
    if (ending == Ending::Signal && !m_showingFile.isEmpty()) print(m_showingFile, m_showingReason);
}

void StorageNotice::Failed(const QString& file, const QString& reason)
{
    if (m_file.isEmpty()) {
        m_file = file;
        m_reason = reason;
    }
    if (m_ending == Ending::Signal) {
        print(file, reason);
        return;
    }
    tell(file, reason);
}

void StorageNotice::tell(const QString& file, const QString& reason)
{
    if (m_told || !m_dialogs || m_ending == Ending::Signal) return;
    // Marked before the box shows: a write that fails while it is open must not show another.
    m_told = true;
    m_showingFile = file;
    m_showingReason = reason;
    m_dialogs->MessageBox(
        Text(file, reason, m_ending), QCoreApplication::translate("StorageNotice", "Error"), IDialogs::Icon::Error);
    m_showingFile.clear();
    m_showingReason.clear();
}

void StorageNotice::print(const QString& file, const QString& reason)
{
    const QString line = Line(file, reason);
    if (m_printed.contains(line)) return;
    m_printed.append(line);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

QString StorageNotice::Text(const QString& file, const QString& reason, Ending ending)
{
    return couldNotBeSaved(file) + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n")
        + (ending == Ending::No ? QCoreApplication::translate(
               "StorageNotice", "Brackenholt plays on and saves them again at the next chance and when it ends.")
                                : QCoreApplication::translate("StorageNotice", "Brackenholt is ending without them."));
}

QString StorageNotice::Line(const QString& file, const QString& reason)
{
    return QStringLiteral("brackenholt: ") + couldNotBeSaved(file) + u' ' + reason;
}
