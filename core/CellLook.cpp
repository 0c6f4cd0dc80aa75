// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellLook.h"

// Pressing outranks the zero-count request, and a flag outranks both: a flagged cell always draws
// raised, whatever the override and whether or not it is uncovered.
CellLook CellLook::Of(const Cell& cell, OverrideDraw overrideDraw)
{
    const bool pressed = overrideDraw == OverrideDraw::Pressed;
    // Any value above 0 asks for the zero count, as CountZero does.
    const bool countZero = int32_t(overrideDraw) > 0;
    const bool raised = cell.Flag != 0 || (cell.Selected == 0 && !pressed);
    if (raised) {
        if (cell.Flag == 0) return { Kind::Raised, 0, 0 };
        // A flag left on an uncovered cell without a mine draws as NoBomb; every other flag draws
        // as Flag.
        return { (cell.Selected != 0 && cell.Mine == 0) ? Kind::NoBomb : Kind::Flag, 0, 0 };
    }
    if (pressed) return { Kind::Pressed, cell.FillColor, 0 };
    if (cell.Mine != 0) return { Kind::Mine, cell.FillColor, 0 };
    if (cell.Value == 0 && !countZero) return { Kind::Flat, cell.FillColor, 0 };
    return { Kind::Count, cell.FillColor, cell.Value };
}
