// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// Lets only digits be typed into the box (editing keys and Ctrl shortcuts still work);
// pasted text is left alone, the leading-number rule reads it later. flag false lifts the filter.
void SetNumericOnly(QLineEdit* box, bool flag);
