// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NumericOnly.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True when the text holds a printable character that is not a digit; control
// characters (Backspace, Tab, Enter, Delete, ...) are editing keys, not typed text.
bool typesNonDigit(const QString& text)
{
    for (QChar c : text)
        if (c.isPrint() && !isDigit(c)) return true;
    return false;
}

// One filter serves every box: it holds no state of its own.
class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl and Meta combinations are shortcuts (Ctrl+V, Ctrl+A), never typed text.
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
            return typesNonDigit(key->text());
        }
        if (event->type() == QEvent::InputMethod) {
            // Text composed by an input method is typed too; keep only its digits.
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (typesNonDigit(input->commitString())) {
                QString digits;
                for (QChar c : input->commitString())
                    if (isDigit(c)) digits += c;
                input->setCommitString(digits, input->replacementStart(), input->replacementLength());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

DigitFilter* sharedFilter()
{
    // Owned by the application so it goes when the application goes.
    static QPointer<DigitFilter> filter;
    if (!filter) filter = new DigitFilter(QCoreApplication::instance());
    return filter;
}

} // namespace

void SetNumericOnly(QLineEdit* box, bool flag)
{
    if (!box) return;
    if (flag)
        box->installEventFilter(sharedFilter());
    else
        box->removeEventFilter(sharedFilter());
    box->update();
}
