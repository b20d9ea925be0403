#pragma once

namespace gs::render {

// This process's resident memory in MB, now and at its peak, from /proc/self/status; 0 on a
// system without it.
double residentMb();
double peakResidentMb();

}  // namespace gs::render
