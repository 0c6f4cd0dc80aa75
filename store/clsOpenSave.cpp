// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsOpenSave.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>

clsOpenSave::clsOpenSave(IDialogs& dialogs)
    : m_dialogs(dialogs)
{
}

// Filter is split at its NUL: the part before is the type name, the part after is the pattern. A
// Filter without a NUL gives an empty pattern.
QString clsOpenSave::typeName() const { return Filter.section(QChar(0), 0, 0); }
QString clsOpenSave::pattern() const { return Filter.section(QChar(0), 1, 1); }

void clsOpenSave::takeAnswer(const QString& path, bool opening)
{
    const QString trimmed = path.trimmed();
    // MaxFile counts the terminator, so with 255 a path may have 254 characters. An empty,
    // cancelled answer always fits and clears File.
    const qsizetype limit = qMax(0, MaxFile - 1);
    if (trimmed.size() <= limit) {
        File = trimmed;
        return;
    }
    // A path that is too long leaves File empty, just like a cancel, which is why the player is
    // told.
    File.clear();
    const QString failure = opening
        ? QCoreApplication::translate("clsOpenSave", "The game could not be opened from \"%1\".")
        : QCoreApplication::translate("clsOpenSave", "The game could not be saved to \"%1\".");
    m_dialogs.MessageBox(failure.arg(trimmed) + QStringLiteral("\n\n")
            + QCoreApplication::translate("clsOpenSave", "The path is %1 characters long; it may have at most %2.")
                  .arg(trimmed.size())
                  .arg(limit),
        QCoreApplication::translate("clsOpenSave", "Error"), IDialogs::Icon::Error);
}

void clsOpenSave::OpenFile(const QString& caption)
{
    takeAnswer(m_dialogs.OpenFileName(caption, typeName(), pattern()), true);
}

void clsOpenSave::SaveFile(const QString& caption)
{
    takeAnswer(m_dialogs.SaveFileName(caption, typeName(), pattern()), false);
}
