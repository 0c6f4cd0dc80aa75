// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StorageNotice.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>

void StorageNotice::SetDialogs(IDialogs* dialogs)
{
    m_dialogs = dialogs;
    if (!m_file.isEmpty()) tell(m_file, m_reason);
}

void StorageNotice::Failed(const QString& file, const QString& reason)
{
    if (m_file.isEmpty()) {
        m_file = file;
        m_reason = reason;
    }
    tell(file, reason);
}

void StorageNotice::tell(const QString& file, const QString& reason)
{
    if (m_told || !m_dialogs) return;
    // Marked before the box shows: a write that fails while it is open must not show another.
    m_told = true;
    m_dialogs->MessageBox(
        Text(file, reason), QCoreApplication::translate("StorageNotice", "Error"), IDialogs::Icon::Error);
}

QString StorageNotice::Text(const QString& file, const QString& reason)
{
    return QCoreApplication::translate(
               "StorageNotice", "Your best times, statistics or settings could not be saved to \"%1\".")
               .arg(file)
        + QStringLiteral("\n\n") + reason + QStringLiteral("\n\n")
        + QCoreApplication::translate(
            "StorageNotice", "Brackenholt plays on and saves them again at the next chance and when it ends.");
}
