// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FilterBox.h"

#include <QAccessibleWidget>

namespace {

// The box with the choice it shows as its text; Qt's own names the box and leaves the choice to a
// child list, which Orca does not read while the list is closed.
class FilterBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit FilterBoxAccessible(FilterBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The choice as read-only text.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int start, int end) const override
    {
        const QString shown = box()->currentText();
        if (end < 0 || end > shown.size()) end = int(shown.size());
        return start < 0 || start >= end ? QString() : shown.mid(start, end - start);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

QAccessibleInterface* filterBoxInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("FilterBox")) return nullptr;
    auto* box = qobject_cast<FilterBox*>(object);
    return box ? new FilterBoxAccessible(box) : nullptr;
}

} // namespace

FilterBox::FilterBox(QWidget* parent)
    : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&filterBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
