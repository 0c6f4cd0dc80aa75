// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::Translations(const QLocale& locale)
{
    // The player's languages in order of preference; without this stop, an English-first list
    // such as en:de would still show German, as there is no file for English.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::English || language.language() == QLocale::C) break;
        if (m_game.load(language, QStringLiteral("brackenholt"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
            m_language = language.name();
            break;
        }
    }
    if (m_language.isEmpty()) {
        // The English texts are the code's own; only the plural forms of a count come from a file.
        if (m_game.load(QStringLiteral(":/i18n/brackenholt_en.qm"))) QCoreApplication::installTranslator(&m_game);
        return;
    }
    QCoreApplication::installTranslator(&m_game);
    // Qt's own texts in the same language, where Debian's qt6-translations-l10n is installed.
    if (m_qt.load(QLocale(m_language), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
}

Translations::~Translations()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_game);
}
