// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolBar>

class Announcer;
class QComboBox;
class QPushButton;
class ReplayPlayer;

// The controls of a replay, under the board while one plays: play or pause, one step, the
// speed, and leave. Each is a named control the keys reach; what it changes is told briefly.
class ReplayBar : public QToolBar {
    Q_OBJECT
public:
    ReplayBar(ReplayPlayer& player, Announcer& announcer, QWidget* parent = nullptr);

    QPushButton* cmdPlay() const { return m_cmdPlay; }
    QPushButton* cmdStep() const { return m_cmdStep; }
    QComboBox* cboSpeed() const { return m_cboSpeed; }
    QPushButton* cmdLeave() const { return m_cmdLeave; }

    // A replay begins: the speed as the player has it, the buttons as it stands.
    void begin();
    // The last input was replayed: Play and Step go grey, the keys go to Leave if they were there.
    void ended();
    // Told when a replay ends without an end of its game to tell.
    static QString endedSentence() { return tr("Replay ended"); }
    // Where the keys go when a replay takes the window: Pause (or Play), or Leave at the end.
    QWidget* focusControl() const;

signals:
    // Leave (or Escape) was pressed: the window goes back to a new game.
    void leaveAsked();

private:
    void playOrPause();
    void speedChosen(int index);
    void showState();

    ReplayPlayer& m_player;
    Announcer& m_announcer;
    QPushButton* m_cmdPlay = nullptr;
    QPushButton* m_cmdStep = nullptr;
    QComboBox* m_cboSpeed = nullptr;
    QPushButton* m_cmdLeave = nullptr;
};
