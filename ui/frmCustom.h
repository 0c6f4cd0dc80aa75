// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CustomFieldDialog.h"

#include <QDialog>
#include <QString>
#include <memory>

class QEventLoop;
class NumberBox;
class QLabel;
class QPushButton;

// The Custom field dialog: three number boxes, OK and Cancel. It has no owner window
// and never blocks the program; WaitForAnswer runs the events until it is answered.
class frmCustom : public QDialog, public ICustomFieldDialog {
    Q_OBJECT

public:
    frmCustom();
    ~frmCustom() override;

    // A new parentless dialog for each Custom field question.
    static std::unique_ptr<ICustomFieldDialog> Create();
    // Answers every dialog still waiting with "CANCEL".
    static void EndAllWaits();

    // "" while waiting, then "OK" or "CANCEL".
    QString Tag() const { return m_tag; }

    void SetTexts(const QString& width, const QString& height, const QString& mines) override;
    QString WaitForAnswer() override;
    QString WidthText() const override;
    QString HeightText() const override;
    QString MinesText() const override;

public slots:
    // A reject by the program (not by a key) answers as Cancel does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape does nothing here: the way out is Cancel, its button or Alt+C.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(const QString& tag);

    QLabel* m_lblWidth;
    NumberBox* m_txtWidth;
    QLabel* m_lblHeight;
    NumberBox* m_txtHeight;
    QLabel* m_lblMines;
    NumberBox* m_txtMines;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;

    QString m_tag;
    QEventLoop* m_loop = nullptr;
};
