/*
 * Keeps one entry per type and turns a lookup into an object: the stored instance, a new factory
 * product, or a singleton built on first request and then kept. Lookups that cannot be served
 * throw RegistryError with a readable type name. The number given at registration sets the order
 * in which reset() disposes.
 */
#include "support/registry/registry.h"

#include <algorithm>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace gs {

QString readableTypeName(std::type_index type) {
#if __has_include(<cxxabi.h>)
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && name) return QString::fromUtf8(name.get());
#endif
  return QString::fromUtf8(type.name());
}

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

void Registry::insert(std::type_index type, Entry entry) {
  if (entries_.contains(type)) {
    throw RegistryError(
        QStringLiteral("%1 is already registered").arg(readableTypeName(type)));
  }
  entry.order = nextOrder_++;
  entries_.emplace(type, std::move(entry));
}

void Registry::remove(std::type_index type) {
  auto it = entries_.find(type);
  if (it == entries_.end()) return;
  Entry entry = std::move(it->second);
  // The entry leaves the map before dispose runs, so onDispose() may itself use the registry.
  entries_.erase(it);
  if (entry.dispose && entry.object) entry.dispose(entry.object.get());
}

const Registry::Entry& Registry::find(std::type_index type) const {
  auto it = entries_.find(type);
  if (it == entries_.end()) {
    throw RegistryError(QStringLiteral("%1 is not registered").arg(readableTypeName(type)));
  }
  return it->second;
}

std::shared_ptr<void> Registry::resolve(std::type_index type) {
  const Entry& entry = find(type);
  switch (entry.kind) {
    case Kind::Instance:
      return entry.object;
    case Kind::Factory: {
      auto factory = entry.factory;  // the factory may register other types
      return factory();
    }
    case Kind::LazySingleton: {
      if (entry.object) return entry.object;
      auto factory = entry.factory;
      auto created = factory();
      // The factory may have changed the map, so the entry is looked up anew.
      entries_.at(type).object = created;
      return created;
    }
    case Kind::FactoryParam:
      break;
  }
  throw RegistryError(QStringLiteral("%1 needs its two parameters").arg(readableTypeName(type)));
}

void Registry::reset() {
  // The types are copied out first because remove() erases from the map. One that an earlier
  // onDispose() has already removed is skipped by remove().
  std::vector<std::pair<std::uint64_t, std::type_index>> order;
  for (const auto& [type, entry] : entries_) order.emplace_back(entry.order, type);
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (const auto& [_, type] : order) remove(type);
}

}  // namespace gs
