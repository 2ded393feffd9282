#pragma once
// What the field and the events need from the event interpreter, which is
// built elsewhere. Each parallel event, each common event and the map own
// one interpreter through these interfaces; until the real one is installed
// (SetScripterFactory) the stand-ins below are used, so the world runs
// without it.
#include <cstdint>
#include <functional>
#include <memory>

namespace quorin {

class TCatalogBaseItem;
class TLcfEventScriptList;

// The interpreter of one event page or common event running in parallel.
class IEventScripter {
 public:
  virtual ~IEventScripter() = default;
  // A command list is loaded and not finished.
  virtual bool HasScript() const = 0;
  // Loads a copy of the commands; owner is the map event's ID, 0 for a
  // common event.
  virtual void Load(const TLcfEventScriptList& commands, int32_t ownerEventId) = 0;
  // Runs until a command waits or the frame's budget is used.
  virtual void RunFrame() = 0;
  // Forgets the script and every wait.
  virtual void Reset() = 0;
  // The saved state (null: nothing is saved).
  virtual TCatalogBaseItem* SaveRecord() = 0;
};

// The map's interpreter: it also picks up the start requests of map events
// and of auto-start common events.
class IMapScripter {
 public:
  virtual ~IMapScripter() = default;
  virtual bool IsRunning() const = 0;
  virtual void RunFrame() = 0;
  virtual void Reset() = 0;
  virtual TCatalogBaseItem* SaveRecord() = 0;
};

using TScripterFactory = std::function<std::unique_ptr<IEventScripter>()>;

// Creates the interpreter of a parallel event or common event; the stand-in
// when no factory is installed.
std::unique_ptr<IEventScripter> MakeEventScripter();
// Installs the factory (an empty function brings the stand-in back).
void SetScripterFactory(TScripterFactory factory);

// Stand-in: never has a script, runs nothing, saves nothing.
class TIdleScripter final : public IEventScripter {
 public:
  bool HasScript() const override { return false; }
  void Load(const TLcfEventScriptList&, int32_t) override {}
  void RunFrame() override {}
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }
};

}  // namespace quorin
