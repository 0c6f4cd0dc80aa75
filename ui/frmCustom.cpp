// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmCustom.h"

#include "ui/NumberBox.h"
#include "ui/NumericOnly.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {

const QString okTag = QStringLiteral("OK");
const QString cancelTag = QStringLiteral("CANCEL");

// Every dialog whose WaitForAnswer runs and is not answered yet, innermost last.
QList<frmCustom*>& waiting()
{
    static QList<frmCustom*> list;
    return list;
}

// Set once the application has announced its end; a wait begun after that could never be answered.
bool quitting = false;

void watchForQuit()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watched == app) return;
    watched = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
        quitting = true;
        frmCustom::EndAllWaits();
    });
}

template <typename W> W* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A caption in another language may be longer than its button: both buttons then widen to the
// left, into the gap beside the boxes, and keep their right edge. The English captions fit,
// so there the buttons keep their places.
void fitCaptions(QPushButton* first, QPushButton* second)
{
    const auto needed = [](const QPushButton* button) {
        return button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&')) + 12;
    };
    const int width = std::max(needed(first), needed(second));
    for (QPushButton* button : { first, second }) {
        if (width <= button->width()) continue;
        const int right = button->x() + button->width();
        button->setGeometry(right - width, button->y(), width, button->height());
    }
}

} // namespace

frmCustom::frmCustom()
    : QDialog(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmCustom"));
    setWindowTitle(tr("Custom Field"));
    setModal(false);
    setFixedSize(196, 138);

    // The labels reach under the boxes; made first, they are drawn behind them.
    m_lblWidth = place<QLabel>(this, "lblWidth", 16, 32, 73, 17);
    m_lblHeight = place<QLabel>(this, "lblHeight", 16, 56, 65, 17);
    m_lblMines = place<QLabel>(this, "lblMines", 16, 80, 73, 17);
    m_lblWidth->setText(tr("&Width:"));
    m_lblHeight->setText(tr("&Height:"));
    m_lblMines->setText(tr("&Mines:"));

    m_txtWidth = place<NumberBox>(this, "txtWidth", 64, 32, 41, 19);
    m_txtHeight = place<NumberBox>(this, "txtHeight", 64, 56, 41, 19);
    m_txtMines = place<NumberBox>(this, "txtMines", 64, 80, 41, 19);

    // Each access key leads to the width box, whichever label carries it.
    m_lblWidth->setBuddy(m_txtWidth);
    m_lblHeight->setBuddy(m_txtWidth);
    m_lblMines->setBuddy(m_txtWidth);

    m_cmdOK = place<QPushButton>(this, "cmdOK", 128, 32, 57, 25);
    m_cmdOK->setText(tr("&OK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = place<QPushButton>(this, "cmdCancel", 128, 72, 57, 25);
    m_cmdCancel->setText(tr("&Cancel"));
    fitCaptions(m_cmdOK, m_cmdCancel);

    setTabOrder(m_txtWidth, m_txtHeight);
    setTabOrder(m_txtHeight, m_txtMines);
    setTabOrder(m_txtMines, m_cmdOK);
    setTabOrder(m_cmdOK, m_cmdCancel);
    m_txtWidth->setFocus();

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { answer(okTag); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { answer(cancelTag); });

    // A screen reader names each box after its own label (the buddies lead elsewhere).
    const auto labelName = [](const QLabel* label) { return label->text().remove(u'&').remove(u':').trimmed(); };
    m_txtWidth->setAccessibleName(labelName(m_lblWidth));
    m_txtHeight->setAccessibleName(labelName(m_lblHeight));
    m_txtMines->setAccessibleName(labelName(m_lblMines));

    SetNumericOnly(m_txtHeight, true);
    SetNumericOnly(m_txtWidth, true);
    SetNumericOnly(m_txtMines, true);

    watchForQuit();
}

frmCustom::~frmCustom()
{
    // Only ChooseCustom deletes a dialog, after its wait is over; should one go while
    // waiting all the same, its wait still ends instead of hanging on a dialog that is gone.
    waiting().removeAll(this);
    if (m_loop) m_loop->quit();
}

std::unique_ptr<ICustomFieldDialog> frmCustom::Create() { return std::make_unique<frmCustom>(); }

void frmCustom::EndAllWaits()
{
    // Innermost first, the order in which the waits come back.
    while (!waiting().isEmpty())
        waiting().last()->answer(cancelTag);
}

void frmCustom::SetTexts(const QString& width, const QString& height, const QString& mines)
{
    m_txtWidth->setText(width);
    m_txtHeight->setText(height);
    m_txtMines->setText(mines);
}

QString frmCustom::WaitForAnswer()
{
    if (quitting || QCoreApplication::closingDown() || !QCoreApplication::instance()) {
        answer(cancelTag);
        return m_tag;
    }
    if (!m_tag.isEmpty()) return m_tag;

    show();
    raise();
    activateWindow();

    QPointer<frmCustom> self(this);
    QEventLoop loop;
    m_loop = &loop;
    waiting().append(this);
    // Returns at once, or early, when the application is being told to exit.
    loop.exec();
    if (!self) return cancelTag;
    m_loop = nullptr;
    if (m_tag.isEmpty()) answer(cancelTag);
    return m_tag;
}

QString frmCustom::WidthText() const { return m_txtWidth->text(); }
QString frmCustom::HeightText() const { return m_txtHeight->text(); }
QString frmCustom::MinesText() const { return m_txtMines->text(); }

void frmCustom::closeEvent(QCloseEvent* event)
{
    // Closed by its close control, by UnloadAllForms or by the application ending: a Cancel.
    if (m_tag.isEmpty()) answer(cancelTag);
    event->accept();
}

void frmCustom::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCustom::reject()
{
    if (m_tag.isEmpty()) answer(cancelTag);
}

void frmCustom::answer(const QString& tag)
{
    m_tag = tag;
    // Answered, it waits no more, even while a dialog opened inside its wait keeps the loop below it.
    waiting().removeAll(this);
    hide();
    if (m_loop) m_loop->quit();
}
