// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

// Reports the hidden voice widget to a screen reader with the notification role, whatever role its
// widget type would otherwise get.
class VoiceAccessible : public QAccessibleWidget {
public:
    explicit VoiceAccessible(QWidget* voice)
        : QAccessibleWidget(voice, QAccessible::Notification)
    {
    }
    // Only the name is given, and it carries the sentence; every other text is empty.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

// Installed once as a Qt accessibility factory; a null result leaves any other object to the other
// factories and Qt's defaults.
QAccessibleInterface* voiceInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (className == QLatin1String("AnnouncerVoice")) return new VoiceAccessible(widget);
    if (className == QLatin1String("AnnouncerStatus")) return new QAccessibleWidget(widget, QAccessible::StatusBar);
    return nullptr;
}

} // namespace
#endif

Announcer::Announcer(QWidget* window)
    : m_window(window)
{
}

Announcer::~Announcer()
{
    // A QPointer is null for a widget already deleted with its parent, and deleting null does
    // nothing.
    for (const QPointer<AnnouncerVoice>& voice : m_voices)
        delete voice.data();
    delete m_status.data();
}

void Announcer::say(const QString& sentence)
{
    if (sentence.isEmpty() || !QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(m_window, sentence);
    QAccessible::updateAccessibility(&event);
#else
    // The static lambda runs on the first sentence said while a reader is active, so the factory
    // is installed once per process.
    static const bool installed = [] {
        QAccessible::installFactory(&voiceInterface);
        return true;
    }();
    Q_UNUSED(installed);
    constexpr size_t kept = 8;
    // With eight kept, the oldest goes before the ninth is added.
    while (m_voices.size() >= kept) {
        delete m_voices.front().data();
        m_voices.pop_front();
    }
    if (!m_status) {
        m_status = new AnnouncerStatus(m_window);
        m_status->setObjectName(QStringLiteral("announcements"));
        m_status->hide();
    }
    auto* voice = new AnnouncerVoice(m_status);
    voice->setObjectName(QStringLiteral("announcement"));
    voice->hide();
    voice->setAccessibleName(sentence);
    m_voices.emplace_back(voice);
    // The voice stays hidden; the show event alone prompts the reader to speak its name.
    QAccessibleEvent shown(voice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
