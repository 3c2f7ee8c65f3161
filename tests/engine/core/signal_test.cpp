/*
 * Checks how a Signal delivers to its slots while slots, owners and even the signal itself come
 * and go. A slot may be tied to an owner node and is no longer called once that node dies, while
 * an unowned slot stays. Several tests change the signal from inside a running emission, where the
 * slot list is least free to change.
 */
#include "engine/core/signal.hpp"

#include <gtest/gtest.h>

#include "engine/core/node.hpp"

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
  // Each run connects one more slot. The second emission calls only the one added by the first, so
  // the count is 1.
  sig.connect(owner, [&] { sig.connect(owner, [&] { ++late_calls; }); });
  sig.emit();
  EXPECT_EQ(late_calls, 0);
  sig.emit();
  EXPECT_EQ(late_calls, 1);
}

TEST(Signal, ASignalThatNeverFiresDropsTheConnectionsOfDeadOwners) {
  Signal<> sig;
  Node keeper;
  sig.connect(keeper, [] {});
  for (int i = 0; i < 10000; ++i) {
    Node owner;
    sig.connect(owner, [] {});
  }
  // Some dead slots may linger in the list, but their number stays bounded; connection_count()
  // reports just the live one.
  EXPECT_LE(sig.slot_count(), 16u);
  EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signal, AnOwnerDyingDuringTheEmissionIsNotCalled) {
  Signal<> sig;
  std::vector<std::string> calls;
  auto first = std::make_unique<Node>("First");
  auto second = std::make_unique<Node>("Second");
  // The slot goes on using its captures after its own owner is gone, so the function has to stay
  // alive until it returns.
  sig.connect(*first, [&] {
    calls.push_back("first");
    first.reset();  // its own owner
    second.reset();
  });
  sig.connect(*second, [&] { calls.push_back("second"); });
  sig.connect([&] { calls.push_back("unowned"); });
  sig.emit();
  sig.emit();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "unowned", "unowned"}));
  EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signal, DeadSlotsAreNotDroppedUnderARunningEmission) {
  // A nested emission and a connect while one runs would both sweep the list; the outer
  // emission must still reach every live slot once.
  Signal<> sig;
  std::vector<std::string> calls;
  Node owner;
  for (int i = 0; i < 8; ++i) {
    Node gone;
    sig.connect(gone, [] {});
  }
  bool nested = false;
  sig.connect(owner, [&] {
    calls.push_back("outer");
    if (nested) return;
    nested = true;
    sig.emit();
    sig.connect(owner, [] {});
  });
  sig.connect(owner, [&] { calls.push_back("last"); });
  sig.emit();
  // The outer emission calls the first slot, whose nested emission gives "outer" and "last"; then
  // the outer one moves on to its own "last". The slot connected meanwhile records nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "last", "last"}));
}

TEST(Signal, TheHolderDyingInASlotEndsTheEmissionThere) {
  // The signal is a member of the node, so freeing the node destroys the signal in the middle of
  // its emission.
  struct Holder : Node {
    Signal<> fired;
  };
  auto holder = std::make_unique<Holder>();
  Node owner;
  int later_calls = 0;
  bool nested = false;
  holder->fired.connect(owner, [&] {
    if (!nested) {
      nested = true;
      holder->fired.emit();  // the inner emission frees the holder: both stop
      return;
    }
    // Reached only in the inner emission. On return, neither emission may touch the signal again
    // or call the second slot.
    holder.reset();
  });
  holder->fired.connect(owner, [&] { ++later_calls; });
  holder->fired.emit();
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(later_calls, 0);
}
