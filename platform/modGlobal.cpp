// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/modGlobal.h"

namespace modGlobal {

QString PadNumber(int width, int64_t number)
{
    const QString text = QString::number(number);
    // A text already as wide as width, or wider, comes back whole and is never cut.
    if (text.size() >= width) return text;
    // Width 5 gives "00042" for 42, but "  -42" for -42, with blanks before the sign.
    return QString(width - text.size(), number >= 0 ? u'0' : u' ') + text;
}

void SwapStrings(QString& a, QString& b)
{
    const QString copy = a;
    a = b;
    b = copy;
}

} // namespace modGlobal
