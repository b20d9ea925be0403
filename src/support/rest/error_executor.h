#pragma once

#include "support/rest/error_object.h"
#include "support/rest/request_exception.h"

#include <functional>
#include <optional>
#include <vector>

namespace gs {

// One registered reaction to a failed request. E is RequestException for API reactions and
// ErrorObject (any error) for network and unhandled reactions.
template <class E>
struct ErrorExecutor {
  std::optional<int> forCode;  // HTTP status to match; none matches any error
  bool isDefault = false;      // consulted only when no other reaction ran
  std::function<void(const E&)> handler;

  bool takesPart(std::optional<int> status) const { return !forCode || forCode == status; }
};

// Runs the non-default reactions that take part, or, when none did, the default ones.
// `status` is the response status of an API error, none for any other error. Returns whether
// any reaction ran.
template <class E>
bool runReactions(const std::vector<ErrorExecutor<E>>& reactions, const E& error,
                  std::optional<int> status) {
  for (const bool defaults : {false, true}) {
    bool ran = false;
    for (const auto& reaction : reactions) {
      if (reaction.isDefault != defaults || !reaction.takesPart(status)) continue;
      reaction.handler(error);
      ran = true;
    }
    if (ran) return true;
  }
  return false;
}

}  // namespace gs
