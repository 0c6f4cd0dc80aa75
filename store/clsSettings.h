// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/GameType.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

class SettingsStore;

// Whoever applies the stored settings to the main window.
class ISettingsTarget {
public:
    virtual ~ISettingsTarget() = default;
    virtual void RefreshValues() = 0;
};

// The game's options and statistics. Nothing is held here: every read fetches the
// key from the store and every write stores it at once. An option stores its value; a statistic
// stores its change, so that the games of two copies of the game running at once both count.
class clsSettings {
public:
    explicit clsSettings(SettingsStore& store);

    // The stored number, which need not name a game type (see IsGameType).
    int32_t GameType() const;
    void SetGameType(int32_t value);
    void SetGameType(::GameType type) { SetGameType(int32_t(type)); }
    int32_t CellSize() const;
    void SetCellSize(int32_t value);
    int32_t FontType() const;
    void SetFontType(int32_t value);
    int32_t CustomWidth() const;
    void SetCustomWidth(int32_t value);
    int32_t CustomHeight() const;
    void SetCustomHeight(int32_t value);
    int32_t CustomMines() const;
    void SetCustomMines(int32_t value);
    int16_t Sound() const;
    void SetSound(int16_t value);
    // No guessing: boards made at the first uncover, cleared by logic alone. Stored as Sound is.
    int16_t NoGuess() const;
    void SetNoGuess(int16_t value);
    // The line of numbers under the board after each game. Stored as Sound is, once changed.
    int16_t GameSummary() const;
    void SetGameSummary(int16_t value);

    int32_t LightCell() const;
    void SetLightCell(int32_t value);
    int32_t DarkCell() const;
    void SetDarkCell(int32_t value);
    int32_t WrongCell() const;
    void SetWrongCell(int32_t value);
    int32_t Background() const;
    void SetBackground(int32_t value);

    int32_t GamesPlayed() const;
    void SetGamesPlayed(int32_t value);
    int32_t GamesWon() const;
    void SetGamesWon(int32_t value);
    int32_t GamesLost() const;
    void SetGamesLost(int32_t value);
    int32_t GamesUnfinished() const;
    void SetGamesUnfinished(int32_t value);
    int32_t GamesTimePlayed() const;
    void SetGamesTimePlayed(int32_t value);

    // The cell size the board is drawn at: the stored one when the menu offers it, else 0
    // (Normal). An edited store may hold any number; the stored text stays as it is.
    int32_t DrawnCellSize() const { return DrawableCellSize(CellSize()); }
    static int32_t DrawableCellSize(int32_t cellSize);
    // The drawn cell's side in pixels (16, 24 or 32) and the size of the font of its digits.
    int32_t CellPixels() const;
    int32_t CellFontSize() const;

    // A statistics counter after a change: it stops at the 32-bit limits instead of wrapping.
    static int32_t Counted(int32_t counter, int32_t change);

    // Applies the settings to the main window, when one is attached.
    void RefreshValues();
    void SetTarget(ISettingsTarget* target) { m_target = target; }

    // The text of the statistics report, twelve lines joined by CR LF.
    QString StatisticsReport() const;
    static QString StatisticsReport(int32_t won, int32_t lost, int32_t unfinished, int32_t played, int32_t timePlayed);

    // How a stored text reads; nothing stands for an absent key. A number or a colour is the
    // whole text as one 32-bit number, blanks around it allowed; any other text, which the game
    // never writes, reads as the key's default.
    static int32_t DecodeNumber(const std::optional<QString>& text, int32_t fallback);
    // A True/False option (Sound, NoGuess, GameSummary, ...): the word True in any letter case,
    // blanks around it allowed, is -1; anything else, or nothing, 0.
    static int16_t DecodeTrueFalse(const std::optional<QString>& text);

    // False once a write did not reach the store.
    bool LastWriteSucceeded() const { return m_lastWriteOk; }

    // The History window's size, and its table's sort: the column's key and whether ascending.
    // Absent ([History] has no such keys) until the player changes them.
    std::optional<QSize> HistorySize() const;
    void SetHistorySize(const QSize& size);
    std::optional<std::pair<QString, bool>> HistorySort() const;
    void SetHistorySort(const QString& column, bool ascending);

private:
    int32_t readNumber(const char* section, const char* key, int32_t fallback) const;
    void writeNumber(const char* section, const char* key, int32_t value);
    void countNumber(const char* key, int32_t value);

    SettingsStore& m_store;
    ISettingsTarget* m_target = nullptr;
    bool m_lastWriteOk = true;
};
