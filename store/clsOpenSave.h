// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

class IDialogs;

// The open-file and save-file dialogs as the game uses them: one file type, a title,
// and back the chosen path in File (empty when cancelled).
class clsOpenSave {
public:
    explicit clsOpenSave(IDialogs& dialogs);

    // The file types as "description", NUL, "pattern".
    QString Filter;
    QString File;
    int32_t Flags = 0;
    // The path buffer's size with its terminator: a longer path fails the dialog, and the
    // player is told so (a silent failure would look like a cancelled dialog).
    int32_t MaxFile = 255;

    void OpenFile(const QString& caption);
    void SaveFile(const QString& caption);

private:
    // Keeps a path short enough for the file name; else tells the player why not, opening or saving.
    void takeAnswer(const QString& path, bool opening);
    QString typeName() const;
    QString pattern() const;

    IDialogs& m_dialogs;
};
