// SPDX-License-Identifier: MIT
// The process groups of the browsers, drivers and displays the tests start
// and that have not ended yet: a test that stops half-way (a failure, its
// time up, a signal) leaves none of them running.
'use strict';

const groups = new Set();
process.on('exit', () => {
  for (const group of groups) {
    try {
      process.kill(-group, 'SIGKILL');
    } catch {
      // Ended already.
    }
  }
});

// Follows `child`, the leader of a process group of its own, until it ends.
function keepTrackOf(child) {
  groups.add(child.pid);
  child.on('exit', () => groups.delete(child.pid));
  return child;
}

module.exports = { keepTrackOf };
