#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

using namespace engine;

TEST(Signal, DeliversInConnectionOrderAndEndsWithItsOwner) {
  Signal<int> sig;
  std::vector<std::string> calls;
  auto first = std::make_unique<Node>("First");
  Node second("Second");
  sig.connect(*first, [&](int v) { calls.push_back("first " + std::to_string(v)); });
  sig.connect(second, [&](int v) { calls.push_back("second " + std::to_string(v)); });
  sig.connect([&](int v) { calls.push_back("unowned " + std::to_string(v)); });
  sig.emit(1);
  first.reset();
  sig.emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "unowned 1", "second 2",
                                             "unowned 2"}));
  EXPECT_EQ(sig.connection_count(), 2u);
}

TEST(Signal, ASlotConnectedDuringAnEmissionWaitsForTheNextOne) {
  Signal<> sig;
  Node owner;
  int late_calls = 0;
  sig.connect(owner, [&] { sig.connect(owner, [&] { ++late_calls; }); });
  sig.emit();
  EXPECT_EQ(late_calls, 0);
  sig.emit();
  EXPECT_EQ(late_calls, 1);
}
