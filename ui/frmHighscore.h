// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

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

    // Fills the list box from the list of the selected tab; an error of the list ends it quietly.
    void RefreshScores();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetScores();

    std::array<clsHighscore*, 3> m_lists;
    QTabBar* m_scoreTab;
    QListWidget* m_lstData;
    QPushButton* m_cmdReset;
    QPushButton* m_cmdOK;
};
