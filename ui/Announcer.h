// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>

// Tells a screen reader a sentence it should speak unasked: the result of a key, the end of
// a game, a new game. Nothing happens while no screen reader listens.
//
// Qt from 6.8 has an announcement event for this. Before it, the sentence becomes the name
// of a hidden object of the notification role that is reported as just shown: Orca speaks
// a notification that shows. Each sentence has an object of its own, as Orca reads the name
// only when it comes to the event: two sentences in quick succession must not share one.
// The notifications sit in a hidden object of the status bar role: Orca speaks a status
// bar's notification as its text alone, where any other begins with the word "notification".
// The hidden notification that carries the sentences where Qt has no announcement event.
class AnnouncerVoice : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The hidden status bar that holds the notifications.
class AnnouncerStatus : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class Announcer {
public:
    // Announces in the name of `window`, which must outlive the announcer.
    explicit Announcer(QWidget* window);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void say(const QString& sentence);

private:
    QWidget* m_window;
    QPointer<AnnouncerStatus> m_status;
    // The latest sentences' notifications, oldest first; a few are kept for the reader to read.
    std::deque<QPointer<AnnouncerVoice>> m_voices;
};
