// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

// The dialog that asks for a Custom board's width, height and mines.
class ICustomFieldDialog {
public:
    virtual ~ICustomFieldDialog() = default;
    virtual void SetTexts(const QString& width, const QString& height, const QString& mines) = 0;
    // Shows the dialog without blocking and lets the program run until it is answered;
    // gives its Tag: "OK", or "CANCEL" (also when it was closed or the program is ending).
    virtual QString WaitForAnswer() = 0;
    virtual QString WidthText() const = 0;
    virtual QString HeightText() const = 0;
    virtual QString MinesText() const = 0;
};

using CustomFieldDialogFactory = std::function<std::unique_ptr<ICustomFieldDialog>()>;
