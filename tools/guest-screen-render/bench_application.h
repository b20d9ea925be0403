#pragma once

class QApplication;

namespace gs::render {

// The benchmarks' application, offscreen unless the environment names a platform. Never
// destroyed: at exit Qt's own globals may already be gone before a static would be.
QApplication& benchApplication();

}  // namespace gs::render
