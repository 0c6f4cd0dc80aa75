// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Message boxes, the one-line input box, the two beeps and the file dialogs, as the game asks for them.
class IDialogs {
public:
    enum class Icon { None, Error, Information };
    enum class Beep { Error, Information };

    virtual ~IDialogs() = default;

    // A modal box with an OK button only.
    virtual void MessageBox(const QString& text, const QString& title, Icon icon) = 0;
    // A modal box offering the choices as buttons; the index of the one taken, -1 when closed.
    // Where nobody can answer, the box counts as closed.
    virtual int32_t Choose(const QString& text, const QString& title, const QStringList& choices)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        Q_UNUSED(choices);
        return -1;
    }
    // A modal one-line input box; the empty text when left empty or cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title) = 0;
    virtual void MakeBeep(Beep kind) = 0;
    // A modal file dialog for one file type; the chosen path, or the empty text when cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& typeName, const QString& pattern) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& typeName, const QString& pattern) = 0;
    // A save dialog that offers a file name (without a folder) to begin with.
    virtual QString SaveFileNameAs(
        const QString& caption, const QString& typeName, const QString& pattern, const QString& suggestedName)
    {
        Q_UNUSED(suggestedName);
        return SaveFileName(caption, typeName, pattern);
    }
};
