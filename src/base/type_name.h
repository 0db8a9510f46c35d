// The name a single-instance base writes in its log lines for a component class.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/component.h"

/// The class name of T without its namespace: T::kTypeName when the class declares one,
/// otherwise the name the compiler gives it.
template <class T>
std::string TypeNameOf() {
  if constexpr (requires { T::kTypeName; }) {
    return std::string(T::kTypeName);
  } else {
    return engine::ShortTypeName(typeid(T));
  }
}
