// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include <canberra.h>

namespace {

// The Qt filter for one file type; the type name may already carry its pattern.
QString fileFilter(const QString& typeName, const QString& pattern)
{
    if (typeName.contains(QStringLiteral("(") + pattern + QStringLiteral(")"))) return typeName;
    return typeName + QStringLiteral(" (") + pattern + QStringLiteral(")");
}

// The program's own folder when the user may write there, else the home folder.
QString startFolder()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable()) return programFolder;
    return QDir::homePath();
}

} // namespace

QtDialogs::QtDialogs(QWidget* owner)
    : m_owner(owner)
{
}

QtDialogs::~QtDialogs()
{
    if (m_sound) ca_context_destroy(m_sound);
}

void QtDialogs::MessageBox(const QString& text, const QString& title, Icon icon)
{
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    switch (icon) {
        case Icon::Error: shown = QMessageBox::Critical; break;
        case Icon::Information: shown = QMessageBox::Information; break;
        case Icon::None: break;
    }
    // The texts join their lines with CR LF; a label wants bare line feeds.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(shown, title, lines, QMessageBox::Ok, m_owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int32_t QtDialogs::Choose(const QString& text, const QString& title, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_owner);
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    if (!buttons.empty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    const auto taken = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return taken == buttons.end() ? -1 : int32_t(taken - buttons.begin());
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title)
{
    QString shown = prompt;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto* dialog = new QInputDialog(m_owner);
    const QPointer<QInputDialog> alive(dialog);
    dialog->setWindowTitle(title);
    dialog->setLabelText(shown);
    dialog->setInputMode(QInputDialog::TextInput);
    // A screen reader names the prompt by what it asks: its title is no word to speak.
    dialog->setAccessibleName(shown);
    const bool ok = dialog->exec() == QDialog::Accepted;
    // The window may have gone with its owner while it waited (the program told to end).
    if (!alive) return QString();
    const QString text = ok ? dialog->textValue() : QString();
    delete dialog;
    return text;
}

void QtDialogs::MakeBeep(Beep kind)
{
    // A machine without sound still gets the plain beep; the context is tried only once.
    if (!m_sound && !m_soundFailed) {
        if (ca_context_create(&m_sound) != CA_SUCCESS) {
            m_sound = nullptr;
            m_soundFailed = true;
        }
    }
    if (m_sound) {
        const bool error = kind == Beep::Error;
        // ca_context_play only starts the sound; it does not wait for it to end.
        const int result = ca_context_play(m_sound, 0, CA_PROP_EVENT_ID, error ? "dialog-error" : "dialog-information",
            CA_PROP_EVENT_DESCRIPTION, error ? "Error" : "Information", nullptr);
        if (result == CA_SUCCESS) return;
    }
    QApplication::beep();
}

QString QtDialogs::OpenFileName(const QString& caption, const QString& typeName, const QString& pattern)
{
    const QString path = QFileDialog::getOpenFileName(m_owner, caption, startFolder(), fileFilter(typeName, pattern));
    return path.trimmed();
}

QString QtDialogs::SaveFileName(const QString& caption, const QString& typeName, const QString& pattern)
{
    return SaveFileNameAs(caption, typeName, pattern, QString());
}

QString QtDialogs::SaveFileNameAs(
    const QString& caption, const QString& typeName, const QString& pattern, const QString& suggestedName)
{
    const QString start = suggestedName.isEmpty() ? startFolder() : QDir(startFolder()).filePath(suggestedName);
    // The game overwrites a chosen file without asking.
    const QString path = QFileDialog::getSaveFileName(
        m_owner, caption, start, fileFilter(typeName, pattern), nullptr, QFileDialog::DontConfirmOverwrite);
    return path.trimmed();
}
