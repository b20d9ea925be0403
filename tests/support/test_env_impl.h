#pragma once

#include <optional>
#include <stdexcept>

namespace gs::test {

template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout) {
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  auto wrapper = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        value = true;
      } else {
        value = co_await std::move(task);
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
  };
  auto running = wrapper();
  if (!runUntil([&] { return done; }, timeout)) throw std::runtime_error("task did not finish");
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

}  // namespace gs::test
