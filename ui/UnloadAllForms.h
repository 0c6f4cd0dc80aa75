// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Closes every window of the program, shown or hidden; a Custom dialog closed so answers "CANCEL".
void UnloadAllForms();
