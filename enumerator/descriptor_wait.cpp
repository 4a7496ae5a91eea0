/*
 * Retries poll on EINTR, so a wait ends only on readiness, error or hang-up.
 */
#include "descriptor_wait.h"

#include <poll.h>

#include <cerrno>

bool not_ready_yet(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

void wait_until_ready(int fd, short events) {
  pollfd p{fd, events, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}
