#pragma once

#include "support/errors.h"

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace gs {

// Implemented by services that hold timers, subscriptions or connections; the registry calls
// onDispose when their registration is removed.
class Disposable {
 public:
  virtual ~Disposable() = default;
  virtual void onDispose() = 0;
};

class RegistryError : public StateError {
  using StateError::StateError;
};

QString readableTypeName(std::type_index type);

// Process-wide service locator keyed by type.
class Registry {
 public:
  static Registry& instance();

  template <class T>
  void registerInstance(std::shared_ptr<T> object) {
    Entry entry = entryFor<T>(Kind::Instance);
    entry.object = std::move(object);
    insert(typeid(T), std::move(entry));
  }

  template <class T>
  void registerLazySingleton(std::function<std::shared_ptr<T>()> factory) {
    Entry entry = entryFor<T>(Kind::LazySingleton);
    entry.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
    insert(typeid(T), std::move(entry));
  }

  // A lazy single instance made by T's default constructor.
  template <class T>
  void registerLazySingleton() {
    registerLazySingleton<T>([] { return std::make_shared<T>(); });
  }

  template <class T>
  void registerFactory(std::function<std::shared_ptr<T>()> factory) {
    Entry entry = entryFor<T>(Kind::Factory);
    entry.factory = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
    insert(typeid(T), std::move(entry));
  }

  template <class T, class P1, class P2>
  void registerFactoryParam(std::function<std::shared_ptr<T>(P1, P2)> factory) {
    Entry entry = entryFor<T>(Kind::FactoryParam);
    entry.paramFactory = std::move(factory);
    insert(typeid(T), std::move(entry));
  }

  template <class T>
  bool isRegistered() const {
    return entries_.contains(typeid(T));
  }

  // Removes the registration; a created single instance that is Disposable gets onDispose.
  template <class T>
  void unregister() {
    remove(typeid(T));
  }

  template <class T>
  std::shared_ptr<T> get() {
    return std::static_pointer_cast<T>(resolve(typeid(T)));
  }

  template <class T, class P1, class P2>
  std::shared_ptr<T> get(P1 p1, P2 p2) {
    const auto& entry = find(typeid(T));
    auto* factory = std::any_cast<std::function<std::shared_ptr<T>(P1, P2)>>(&entry.paramFactory);
    if (!factory) {
      throw RegistryError(QStringLiteral("%1 is not registered as a factory with these parameters")
                              .arg(readableTypeName(typeid(T))));
    }
    auto copy = *factory;  // the call may change the registry
    return copy(std::move(p1), std::move(p2));
  }

  // Removes every registration, disposing in reverse order of registration.
  void reset();

 private:
  enum class Kind { Instance, LazySingleton, Factory, FactoryParam };
  struct Entry {
    Kind kind;
    std::shared_ptr<void> object;
    std::function<std::shared_ptr<void>()> factory;
    std::any paramFactory;
    void (*dispose)(void*) = nullptr;
    std::uint64_t order = 0;
  };

  template <class T>
  static Entry entryFor(Kind kind) {
    Entry entry{kind, {}, {}, {}, nullptr, 0};
    if constexpr (std::is_base_of_v<Disposable, T>) {
      entry.dispose = [](void* object) { static_cast<T*>(object)->onDispose(); };
    }
    return entry;
  }

  void insert(std::type_index type, Entry entry);
  void remove(std::type_index type);
  const Entry& find(std::type_index type) const;
  std::shared_ptr<void> resolve(std::type_index type);

  std::unordered_map<std::type_index, Entry> entries_;
  std::uint64_t nextOrder_ = 0;
};

inline Registry& registry() { return Registry::instance(); }

// Shorthand for the common lookup of a registered service.
template <class T>
std::shared_ptr<T> locate() {
  return Registry::instance().get<T>();
}

}  // namespace gs
