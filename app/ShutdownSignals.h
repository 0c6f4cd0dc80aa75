// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Routes SIGTERM, SIGINT and SIGHUP into the event loop, where they end the program the
// same orderly way as Exit. A signal handler may only write to a pipe; the rest runs later.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~ShutdownSignals() override;

    // Whether a signal has come: an ending it started before the event loop ran must not
    // be followed by the loop.
    bool Received() const { return m_received; }

private:
    static void handle(int signal);

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
    bool m_received = false;
};
