// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include "ui/Announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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

// Qt's own file dialog as a screen reader hears it (a native one is heard by its own means): the
// file name offered is selected whole, so it is read whole with its extension; the file name and
// the files shown name the folder they are in, and another folder entered is told.
class HeardFileDialog {
public:
    explicit HeardFileDialog(QFileDialog& dialog)
        : m_dialog(dialog)
        , m_announcer(&dialog)
    {
        m_name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        m_label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        if (m_label) m_nameLabel = QString(m_label->text()).remove(u'&').remove(u':');
        if (m_name && QAccessible::isActive()) QTimer::singleShot(0, m_name, [name = m_name] { name->selectAll(); });
        // The files are shown as a list or, in detail, as a tree.
        for (const char* name : { "listView", "treeView" })
            if (auto* files = dialog.findChild<QAbstractItemView*>(QLatin1String(name))) m_files.push_back(files);
        // Every way into another folder (a path typed, a folder opened, Back) sets the files' root.
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::rootPathChanged, &dialog,
                [this](const QString& folder) { tellFolder(folder); });
        tellFolder(dialog.directory().absolutePath());
    }

private:
    void tellFolder(const QString& folder)
    {
        const QString shown = QDir::toNativeSeparators(folder);
        for (QAbstractItemView* files : m_files)
            files->setAccessibleName(QCoreApplication::translate("QtDialogs", "Files in %1").arg(shown));
        if (m_name && m_label) {
            // A screen reader names the field by its label: both carry the folder.
            const QString named
                = QCoreApplication::translate("QtDialogs", "%1, in the folder %2").arg(m_nameLabel, shown);
            m_label->setAccessibleName(named);
            m_name->setAccessibleName(named);
        }
        // Orca 43 speaks no new name of the focused field that Qt 6.4 reports: another folder
        // entered is told.
        if (m_dialog.isVisible()) m_announcer.say(QCoreApplication::translate("QtDialogs", "Folder %1").arg(shown));
    }

    QFileDialog& m_dialog;
    Announcer m_announcer;
    QLineEdit* m_name = nullptr;
    QLabel* m_label = nullptr;
    QString m_nameLabel;
    std::vector<QAbstractItemView*> m_files;
};

// A file dialog for one file to open or to save to; the empty text when cancelled.
QString chooseFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption, const QString& start,
    const QString& filter, QFileDialog::Options options = {})
{
    QFileDialog dialog(owner, caption, start, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOptions(options);
    HeardFileDialog heard(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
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
    // A screen reader names the prompt by what it asks: its title is no word to speak. The box
    // goes by what it takes, and the question is not its label, or it would be heard again.
    dialog->setAccessibleName(shown);
    // Its size asked for, the dialog lays itself out, and its question takes the box as its buddy.
    dialog->sizeHint();
    if (auto* box = dialog->findChild<QLineEdit*>()) {
        box->setAccessibleName(QCoreApplication::translate("QtDialogs", "Name"));
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == box) label->setBuddy(nullptr);
    }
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
    const QString path
        = chooseFile(m_owner, QFileDialog::AcceptOpen, caption, startFolder(), fileFilter(typeName, pattern));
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
    const QString path = chooseFile(m_owner, QFileDialog::AcceptSave, caption, start, fileFilter(typeName, pattern),
        QFileDialog::DontConfirmOverwrite);
    return path.trimmed();
}
