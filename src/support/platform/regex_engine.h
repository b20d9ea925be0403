#pragma once

namespace gs {

// Keeps Qt's regular expressions off the PCRE JIT on Windows, before the first one is used: the
// JIT's per-thread stack, once made on a worker thread, leaves a thread-exit hook that hangs the
// process at its end in MinGW's C++ runtime. The expressions here are short; the interpreter
// serves them.
void useThreadSafeRegexEngine();

}  // namespace gs
