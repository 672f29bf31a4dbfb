/*
 * Runs an event bus through a table of scenarios and compares the calls its handlers received with
 * an expected list. The handlers append to one shared log, which the loop clears before a scenario
 * runs and checks after it. The loop also makes a new bus for each scenario and destroys it
 * afterwards, so a scenario that destroys the bus itself has to create another before it returns.
 */
#include "utilities/event_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gCalls;

QL51::TEvent Event(int type) { return QL51::TEvent(static_cast<uint32_t>(type), 0, QL51::TPoint(0, 0), 0); }

// Logs its name when called and runs what the case asks of it then.
class Handler : public TEventHandler {
 public:
  explicit Handler(std::string name) : mName(std::move(name)) {}
  bool HandleEvent(const QL51::TEvent& event) override {
    // The call is logged before the hook runs, so it counts even when the hook deletes handlers or
    // destroys the bus.
    gCalls.push_back(mName + ":" + std::to_string(event.mType));
    if (mOnCall) mOnCall();
    return true;
  }
  std::function<void()> mOnCall;

 private:
  std::string mName;
};

const int kTick = TEventManager::kFrameTick;

TEST(EventManager, DeliversByTypeInRegistrationOrder) {
  const struct {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> calls;
  } cases[] = {
      {"a type nobody registered", [] { TEventManager::GetInstance()->HandleEvent(Event(kTick)); }, {}},
      {"order, twice registered, other types",
       [] {
         Handler a("a"), b("b"), c("c");
         TEventManager* bus = TEventManager::GetInstance();
         bus->RegisterEventHandler(&a, kTick);
         bus->RegisterEventHandler(&b, kTick);
         bus->RegisterEventHandler(&a, kTick);
         bus->RegisterEventHandler(&c, TEventManager::kContentInstalled);
         bus->HandleEvent(Event(kTick));
         // Removing by type takes out one registration, the earliest. The first delivery gives a,
         // b, a and the second gives b, a, which makes the five expected calls.
         bus->UnregisterEventHandler(&a, kTick);
         bus->HandleEvent(Event(kTick));
         bus->UnregisterEventHandler(&a);
         bus->UnregisterEventHandler(&b);
         bus->UnregisterEventHandler(&c);
       },
       {"a:1000019", "b:1000019", "a:1000019", "b:1000019", "a:1000019"}},
      {"a deleted handler leaves every type",
       [] {
         auto gone = std::make_unique<Handler>("gone");
         Handler stays("stays");
         TEventManager* bus = TEventManager::GetInstance();
         bus->RegisterEventHandler(gone.get(), kTick);
         bus->RegisterEventHandler(gone.get(), TEventManager::kApplicationTooOld);
         bus->RegisterEventHandler(&stays, kTick);
         // The handler is destroyed while still registered for two types. Its destruction has to
         // remove both entries, or the deliveries below would call a dead object.
         gone.reset();
         bus->HandleEvent(Event(kTick));
         bus->HandleEvent(Event(TEventManager::kApplicationTooOld));
         bus->UnregisterEventHandler(&stays);
       },
       {"stays:1000019"}},
      {"a handler deleted after the bus",
       [] {
         auto late = std::make_unique<Handler>("late");
         TEventManager::GetInstance()->RegisterEventHandler(late.get(), kTick);
         TEventManager::Destroy();
         // Destroying a handler has to work when there is no bus left to unregister from.
         late.reset();
         TEventManager::Create();
       },
       {}},
      {"removed and deleted during a delivery",
       [] {
         Handler first("first");
         auto second = std::make_unique<Handler>("second");
         Handler third("third"), added("added");
         TEventManager* bus = TEventManager::GetInstance();
         // Changes made during a delivery: third and second are still waiting for their turn and
         // must be skipped, while added must wait for the next event. The first delivery therefore
         // logs first alone, the second first and added.
         first.mOnCall = [&] {
           bus->UnregisterEventHandler(&third, kTick);
           second.reset();
           bus->RegisterEventHandler(&added, kTick);
           first.mOnCall = nullptr;
         };
         bus->RegisterEventHandler(&first, kTick);
         bus->RegisterEventHandler(second.get(), kTick);
         bus->RegisterEventHandler(&third, kTick);
         bus->HandleEvent(Event(kTick));
         bus->HandleEvent(Event(kTick));
         bus->UnregisterEventHandler(&first);
         bus->UnregisterEventHandler(&added);
       },
       {"first:1000019", "first:1000019", "added:1000019"}},
      {"the bus destroyed during a delivery",
       [] {
         Handler first("first"), second("second");
         // After this hook returns, the running delivery must stop without calling second.
         first.mOnCall = [] { TEventManager::Destroy(); };
         TEventManager* bus = TEventManager::GetInstance();
         bus->RegisterEventHandler(&first, kTick);
         bus->RegisterEventHandler(&second, kTick);
         bus->HandleEvent(Event(kTick));
         EXPECT_EQ(TEventManager::GetInstance(), nullptr);
         TEventManager::Create();
       },
       {"first:1000019"}},
  };
  for (const auto& c : cases) {
    gCalls.clear();
    TEventManager::Create();
    c.run();
    EXPECT_EQ(gCalls, c.calls) << c.what;
    TEventManager::Destroy();
  }
  EXPECT_EQ(TEventManager::GetInstance(), nullptr);
}

}  // namespace
