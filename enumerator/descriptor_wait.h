// Waiting on a descriptor that is not ready: a non-blocking standard input
// with no answer yet, or a non-blocking standard output that is full.
#pragma once

// Errors that only say the descriptor is not ready yet.
bool not_ready_yet(int error);

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), or has an error
// or a hang-up, which the next read or write then reports.
void wait_until_ready(int fd, short events);
