// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UnloadAllForms.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

void UnloadAllForms()
{
    // Closing one window may delete others, so each is held by a guard until its turn.
    QList<QPointer<QWidget>> forms;
    for (QWidget* widget : QApplication::topLevelWidgets())
        forms.append(widget);
    for (const QPointer<QWidget>& form : forms) {
        // close() returns at once for a window already closing, e.g. the one whose close led here.
        if (form) form->close();
    }
}

void EndModalWindows()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (popup == QApplication::activePopupWidget()) popup->hide();
    }
    // Each one ended leaves the stack of modal windows at once; its loop returns when the
    // program gets back to it. A window that would not go is hidden, so this always ends.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* prompt = qobject_cast<QInputDialog*>(modal))
            prompt->accept();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        if (modal == QApplication::activeModalWidget()) modal->hide();
    }
}
