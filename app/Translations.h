// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QTranslator>

// The game's texts, and Qt's own (standard buttons, the file dialog), in the first language of
// the player's that the game is translated into; English, the language of the code, stops the
// search. Installed into the application while this object lives.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language whose texts are shown, "" for English.
    QString Language() const { return m_language; }

private:
    QTranslator m_game;
    QTranslator m_qt;
    QString m_language;
};
