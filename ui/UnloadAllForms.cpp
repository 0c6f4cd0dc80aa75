// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/UnloadAllForms.h"

#include <QApplication>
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
