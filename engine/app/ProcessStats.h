// What the running process costs: resident memory now and at its peak, and the time since it started.
#pragma once

namespace engine {

// Resident set size in KiB (0 where the system does not tell).
long ResidentKb();
long PeakResidentKb();
// Seconds since the program's static initialisation, a few milliseconds after the loader mapped it.
double SecondsSinceProcessStart();

}  // namespace engine
