// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmHighscore.h"

#include "platform/modGlobal.h"
#include "store/HighscoreError.h"
#include "store/clsHighscore.h"
#include "ui/Announcer.h"

#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

frmHighscore::frmHighscore(std::array<clsHighscore*, 3> lists, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_lists(lists)
{
    setWindowTitle(tr("Best Players"));
    setFixedSize(332, 343);

    // The tabs and their page share one area; the page is a plain frame below the tabs
    // because the list box stays the same widget whichever tab is chosen.
    const QRect tabArea(8, 8, 313, 281);
    m_scoreTab = new QTabBar(this);
    m_scoreTab->setObjectName(QStringLiteral("scoreTab"));
    m_scoreTab->addTab(tr("Beginner"));
    m_scoreTab->addTab(tr("Intermediate"));
    m_scoreTab->addTab(tr("Expert"));
    m_scoreTab->setExpanding(false);
    const int tabHeight = m_scoreTab->sizeHint().height();
    m_scoreTab->setGeometry(tabArea.left(), tabArea.top(), tabArea.width(), tabHeight);

    auto* page = new QFrame(this);
    page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    page->setGeometry(tabArea.adjusted(0, tabHeight - 1, 0, 0));
    page->lower();

    m_lstData = new QListWidget(this);
    m_lstData->setObjectName(QStringLiteral("lstData"));
    m_lstData->setSortingEnabled(false);
    m_lstData->setGeometry(32, 48, 265, 212);

    m_cmdReset = new QPushButton(tr("&Reset scores"), this);
    m_cmdReset->setObjectName(QStringLiteral("cmdReset"));
    m_cmdReset->setGeometry(136, 304, 97, 25);

    m_cmdOK = new QPushButton(tr("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(240, 304, 81, 25);
    m_cmdOK->setDefault(true);

    connect(m_scoreTab, &QTabBar::currentChanged, this, &frmHighscore::RefreshScores);
    m_scoreTab->installEventFilter(this);
    // The window is only hidden: the game shows this same one again later.
    connect(m_cmdOK, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmHighscore::resetScores);
    m_announcer = std::make_unique<Announcer>(this);
}

frmHighscore::~frmHighscore() = default;

void frmHighscore::SetNoGuessLists(std::array<clsHighscore*, 3> lists, std::function<bool()> noGuess)
{
    m_noGuessLists = lists;
    m_noGuess = std::move(noGuess);
}

const std::array<clsHighscore*, 3>& frmHighscore::shownLists()
{
    const bool noGuess = m_noGuess && m_noGuess();
    const QString title = noGuess ? tr("Best Players: No guessing") : tr("Best Players");
    if (windowTitle() != title) setWindowTitle(title);
    if (!noGuess) return m_lists;
    for (size_t i = 0; i < m_noGuessLists.size(); ++i)
        if (m_noGuessLists[i]) m_noGuessLists[i]->OpenNoGuessList(int32_t(i));
    return m_noGuessLists;
}

void frmHighscore::RefreshScores()
{
    const int tab = m_scoreTab->currentIndex();
    const auto& lists = shownLists();
    if (tab < 0 || tab >= int(lists.size())) return;
    clsHighscore* list = lists[size_t(tab)];
    // A screen reader names the list after the game type it shows.
    m_lstData->setAccessibleName(m_scoreTab->tabText(tab));
    m_lstData->clear();
    if (!list) return;
    // As another copy of the game may have left it.
    list->Refresh();
    try {
        for (int32_t i = 1; i <= list->ListCount(); ++i) {
            // Only the tenth place is one digit wider than the places above it.
            //: The unit after a best time, as in "007 second(s)".
            QString line = QString::number(i) + QStringLiteral(".")
                + (i == 10 ? QStringLiteral(" ") : QStringLiteral("   ")) + modGlobal::PadNumber(3, list->Points(i))
                + QStringLiteral(" ") + tr("second(s)") + QStringLiteral(" \t") + list->Navn(i);
            // A list box line ends at its first zero unit: the name of an empty place shows empty.
            const qsizetype end = line.indexOf(QChar(0));
            if (end >= 0) line.truncate(end);
            auto* item = new QListWidgetItem(line, m_lstData);
            // An empty place shows its zeros, but is heard as what it is, not as a time of 0 seconds.
            if (list->Points(i) == 0) item->setData(Qt::AccessibleTextRole, tr("%1. empty").arg(i));
        }
    } catch (const HighscoreError&) {
        // What was read so far stays shown; the dialog itself must keep working.
    }
}

bool frmHighscore::event(QEvent* event)
{
    // The lists may have changed while the dialog was hidden or while the player was back
    // in the main window. Showing refreshes too, as not every window system makes a
    // window shown again the active one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) RefreshScores();
    // Each time it opens, Return means OK: never the reset that the focus last rested on.
    if (event->type() == QEvent::Show) m_cmdOK->setFocus();
    return QDialog::event(event);
}

bool frmHighscore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scoreTab && event->type() == QEvent::KeyPress) RefreshScores();
    return QDialog::eventFilter(watched, event);
}

void frmHighscore::resetScores()
{
    try {
        for (clsHighscore* list : shownLists())
            if (list) list->ClearList();
    } catch (const HighscoreError&) {
        // A list that cannot be cleared (never opened) stops the reset there; an error
        // must not escape into Qt's event loop.
    }
    RefreshScores();
    m_announcer->say(tr("Best times cleared"));
}
