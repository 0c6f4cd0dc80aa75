// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A box of choices: the History window's filters, the replay's speed. A screen reader hears its
// name and its choice as the focus comes (its accessible text is the choice shown).
class FilterBox : public QComboBox {
    Q_OBJECT
public:
    explicit FilterBox(QWidget* parent = nullptr);
};
