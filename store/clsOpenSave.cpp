// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsOpenSave.h"

#include "platform/Dialogs.h"

clsOpenSave::clsOpenSave(IDialogs& dialogs)
    : m_dialogs(dialogs)
{
}

QString clsOpenSave::typeName() const { return Filter.section(QChar(0), 0, 0); }
QString clsOpenSave::pattern() const { return Filter.section(QChar(0), 1, 1); }

void clsOpenSave::takeAnswer(const QString& path)
{
    const QString trimmed = path.trimmed();
    File = trimmed.size() <= MaxFile - 1 ? trimmed : QString();
}

void clsOpenSave::OpenFile(const QString& caption)
{
    takeAnswer(m_dialogs.OpenFileName(caption, typeName(), pattern()));
}

void clsOpenSave::SaveFile(const QString& caption)
{
    takeAnswer(m_dialogs.SaveFileName(caption, typeName(), pattern()));
}
