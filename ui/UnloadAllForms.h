// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Closes every window of the program, shown or hidden; a Custom dialog closed so answers "CANCEL".
void UnloadAllForms();

// Ends every modal box and dialog and every popup (a menu held open), topmost first, so that the
// event loops they run return: a box as if closed, a dialog as Cancel, and the name prompt as OK,
// with the name typed so far. For an ending nobody is there to answer.
void EndModalWindows();
