// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the Nth input/output call on files under a folder fail, as a full disk, a failing disk
// or a read-only file system would. The calls counted are open, write, fsync, rename (and the
// links a temporary file is put in place with) and close, on paths under the folder and on the
// descriptors opened there; everything else passes through untouched.
//
// Loaded by LD_PRELOAD it reads BH_FAULT_FOLDER, BH_FAULT_AT (N, from 1) and BH_FAULT_ERRNO
// (ENOSPC, EIO or EROFS) at start, BH_FAULT_ONWARDS=1 for every call from the Nth on, and with
// BH_FAULT_TRACE set names every counted call on stderr; a test linked with it sets the
// same through the calls below.
extern "C" {
// Counts from zero again; the at-th call from now fails with error (0: none fails).
void bh_fault_arm(const char* folder, long at, int error);
// The same, but every call from the at-th on fails: a disk that stays full or read-only.
void bh_fault_arm_from(const char* folder, long at, int error);
// The calls counted since the last arm, and whether the chosen one has failed.
long bh_fault_calls(void);
int bh_fault_fired(void);
}
