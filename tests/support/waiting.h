#pragma once

// Whether the window's waiting dialog shows, that is, a job the operator
// waits for still runs.
bool waitingDialogVisible();

// Waits until no job the operator waits for runs any more; false on timeout.
bool waitForWaitedJobs(int timeoutMs = 20000);
