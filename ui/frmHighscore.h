// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class Announcer;
class QListWidget;
class QPushButton;
class QTabBar;
class clsHighscore;

// The best players of the three levels, one tab each. It is hidden, not destroyed, when
// closed, and reads the lists again each time it becomes the active window.
class frmHighscore : public QDialog {
    Q_OBJECT

public:
    explicit frmHighscore(std::array<clsHighscore*, 3> lists, QWidget* parent = nullptr);
    ~frmHighscore() override;

    // The lists of games without guessing, shown instead while noGuess says the option is on.
    void SetNoGuessLists(std::array<clsHighscore*, 3> lists, std::function<bool()> noGuess);

    // Fills the list box from the list of the selected tab as it is on disk now; an error of the list
    // ends it quietly.
    void RefreshScores();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetScores();
    // The lists of the mode that is on; the title says which.
    const std::array<clsHighscore*, 3>& shownLists();

    std::array<clsHighscore*, 3> m_lists;
    std::array<clsHighscore*, 3> m_noGuessLists {};
    std::function<bool()> m_noGuess;
    QTabBar* m_scoreTab;
    QListWidget* m_lstData;
    QPushButton* m_cmdReset;
    QPushButton* m_cmdOK;
    std::unique_ptr<Announcer> m_announcer;
};
