// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

struct ca_context;

// The game's message boxes, input box, beeps and file dialogs as Qt and libcanberra give them.
class QtDialogs : public IDialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr);
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    // The window the modal dialogs stand over.
    void SetOwner(QWidget* owner) { m_owner = owner; }

    void MessageBox(const QString& text, const QString& title, Icon icon) override;
    int32_t Choose(const QString& text, const QString& title, const QStringList& choices) override;
    QString InputBox(const QString& prompt, const QString& title) override;
    void MakeBeep(Beep kind) override;
    QString OpenFileName(const QString& caption, const QString& typeName, const QString& pattern) override;
    QString SaveFileName(const QString& caption, const QString& typeName, const QString& pattern) override;
    QString SaveFileNameAs(
        const QString& caption, const QString& typeName, const QString& pattern, const QString& suggestedName) override;

private:
    QPointer<QWidget> m_owner;
    ca_context* m_sound = nullptr;
    bool m_soundFailed = false;
};
