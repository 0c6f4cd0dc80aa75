// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReplayBar.h"

#include "ui/Announcer.h"
#include "ui/FilterBox.h"
#include "ui/ReplayPlayer.h"

#include <QAction>
#include <QLocale>
#include <QPushButton>

namespace {

// "2×", "0.5×": the speed as the player's language writes the number.
QString speedText(double speed) { return QLocale().toString(speed) + QStringLiteral("×"); }

} // namespace

ReplayBar::ReplayBar(ReplayPlayer& player, Announcer& announcer, QWidget* parent)
    : QToolBar(tr("Replay"), parent)
    , m_player(player)
    , m_announcer(announcer)
{
    setObjectName(QStringLiteral("replayBar"));
    setMovable(false);
    setFloatable(false);
    // Shown for a replay only: the player cannot hide it or bring it back.
    toggleViewAction()->setVisible(false);

    const auto button = [this](const QString& name, const QString& text) {
        auto* cmd = new QPushButton(text, this);
        cmd->setObjectName(name);
        cmd->setAutoDefault(false);
        cmd->setFocusPolicy(Qt::StrongFocus);
        addWidget(cmd);
        return cmd;
    };
    m_cmdPlay = button(QStringLiteral("cmdReplayPlay"), tr("Play"));
    m_cmdStep = button(QStringLiteral("cmdReplayStep"), tr("Step"));
    // Heard by its name and the speed chosen, as the History window's filters are.
    m_cboSpeed = new FilterBox(this);
    m_cboSpeed->setObjectName(QStringLiteral("cboReplaySpeed"));
    m_cboSpeed->setAccessibleName(tr("Speed"));
    m_cboSpeed->setFocusPolicy(Qt::StrongFocus);
    for (const double speed : ReplayPlayer::Speeds)
        m_cboSpeed->addItem(speedText(speed), speed);
    addWidget(m_cboSpeed);
    m_cmdLeave = button(QStringLiteral("cmdReplayLeave"), tr("Leave"));
    m_cmdLeave->setAccessibleDescription(tr("Back to a new game"));
    // Escape leaves as well, wherever the keys are in the window; only while the bar shows.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    m_cmdLeave->addAction(escape);
    connect(escape, &QAction::triggered, this, &ReplayBar::leaveAsked);

    connect(m_cmdPlay, &QPushButton::clicked, this, &ReplayBar::playOrPause);
    connect(m_cmdStep, &QPushButton::clicked, this, [this] {
        m_player.Step();
        showState();
    });
    connect(m_cboSpeed, &QComboBox::activated, this, &ReplayBar::speedChosen);
    connect(m_cmdLeave, &QPushButton::clicked, this, &ReplayBar::leaveAsked);
    connect(&m_player, &ReplayPlayer::playingChanged, this, &ReplayBar::showState);
}

void ReplayBar::ended() { showState(); }

QWidget* ReplayBar::focusControl() const
{
    return m_cmdPlay->isEnabled() ? static_cast<QWidget*>(m_cmdPlay) : m_cmdLeave;
}

void ReplayBar::begin()
{
    const int index = m_cboSpeed->findData(m_player.Speed());
    m_cboSpeed->setCurrentIndex(index >= 0 ? index : 1);
    showState();
}

void ReplayBar::playOrPause()
{
    if (m_player.Playing()) {
        m_player.Pause();
        m_announcer.say(tr("Paused"));
    } else {
        m_player.Play();
        m_announcer.say(tr("Playing"));
    }
    showState();
}

void ReplayBar::speedChosen(int index)
{
    const double speed = m_cboSpeed->itemData(index).toDouble();
    m_player.SetSpeed(speed);
    m_announcer.say(tr("Speed %1").arg(speedText(speed)));
}

void ReplayBar::showState()
{
    const bool atEnd = m_player.AtEnd();
    // At the end Play and Step go grey: a key on either goes to Leave instead.
    if (atEnd && (m_cmdPlay->hasFocus() || m_cmdStep->hasFocus())) m_cmdLeave->setFocus();
    m_cmdPlay->setText(m_player.Playing() ? tr("Pause") : tr("Play"));
    m_cmdPlay->setEnabled(!atEnd);
    m_cmdStep->setEnabled(!atEnd);
}
