// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FilterBox.h"

#include "ui/AccessibleText.h"

#include <QAccessibleWidget>

namespace {

// The box with the choice it shows as its text; Qt's own names the box and leaves the choice to a
// child list, which Orca does not read while the list is closed.
class FilterBoxAccessible : public QAccessibleWidget, public ReadOnlyAccessibleText {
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

    // The choice as read-only text, in one run of one style.
    QString shownText() const override { return box()->currentText(); }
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
