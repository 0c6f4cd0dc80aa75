// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShutdownSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Shared with the static handler, which can reach no object; the handler writes to [0] and the
// notifier reads [1], and -1 marks an end not open.
int signalPipe[2] = { -1, -1 };
constexpr int shutdownSignals[] = { SIGTERM, SIGINT, SIGHUP };
} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    // Without the pair no handler is installed, so the signals keep their default action and
    // Received stays false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // One byte per wake-up; a failed or empty read returns without calling onSignal.
        if (::read(signalPipe[1], &byte, 1) <= 0) return;
        m_received = true;
        if (m_onSignal) m_onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = &ShutdownSignals::handle;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : shutdownSignals)
        sigaction(signal, &action, nullptr);
}

ShutdownSignals::~ShutdownSignals()
{
    // Default actions come back before the pair closes, so no later handler writes to a closed
    // descriptor.
    for (const int signal : shutdownSignals)
        std::signal(signal, SIG_DFL);
    for (int& fd : signalPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::handle(int)
{
    const char byte = 1;
    // Only async-signal-safe work here; a full pipe just means a shutdown is already on its way.
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}
