#pragma once

// Made before the application: the tests and benchmarks run headless, and the embedded browser
// gets the flags it needs when run as root. Its requests to any host but the loopback go to a
// closed local port, so nothing reaches out or looks up a name.
void PrepareHeadless();
