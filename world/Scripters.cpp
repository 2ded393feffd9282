/*
 * Makes event interpreters through one shared, replaceable factory.
 */
#include "world/Scripters.h"

namespace quorin {

namespace {

TScripterFactory& Factory() {
  static TScripterFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<IEventScripter> MakeEventScripter() {
  if (Factory()) {
    if (auto made = Factory()()) return made;
  }
  return std::make_unique<TIdleScripter>();
}

void SetScripterFactory(TScripterFactory factory) {
  Factory() = std::move(factory);
}

}  // namespace quorin
