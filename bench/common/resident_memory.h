#pragma once

// The resident memory of this process now (from /proc/self/statm), in MiB; 0 where it cannot be read.
double residentMiB();
