#pragma once

#include <QtGlobal>

// Runs the event loop until it has nothing left to do: every pending event, paint
// and zero-time timer handled, the loop about to wait for the next outside event.
void WaitUntilIdle();

// Microseconds since the epoch, the clock the launching script reads
// (bash's EPOCHREALTIME), so that a start-up is timed from the process launch.
qint64 WallClockMicroseconds();
