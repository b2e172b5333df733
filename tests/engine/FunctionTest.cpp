#include "engine/core/Function.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace pl;

namespace {
int Twice(int x) { return 2 * x; }
}  // namespace

TEST(EngineFunction, CallsWhatItHoldsAndIsEmptyOtherwise) {
    Function<int(int)> empty, null = nullptr;
    int (*nullPointer)(int) = nullptr;
    Function<int(int)> fromNullPointer = nullPointer;
    Function<int(int)> fromEmptyStd = std::function<int(int)>();
    for (const Function<int(int)>* f : {&empty, &null, &fromNullPointer, &fromEmptyStd}) {
        EXPECT_FALSE(*f);
        EXPECT_TRUE(*f == nullptr);
        EXPECT_THROW((*f)(1), std::bad_function_call);
    }

    Function<int(int)> pointer = &Twice;
    EXPECT_TRUE(pointer != nullptr);
    EXPECT_EQ(pointer(21), 42);
    const int add = 5;
    Function<int(int)> small = [add](int x) { return x + add; };  // kept in place
    EXPECT_EQ(small(1), 6);
    const std::string big(100, 'x');
    Function<int(int)> boxed = [big](int x) { return x + int(big.size()); };  // kept in a box
    EXPECT_EQ(boxed(1), 101);
    // A result converted to the signature's type, a reference argument passed through, a
    // move-only argument moved in.
    Function<double()> widened = [] { return 3; };
    EXPECT_EQ(widened(), 3.0);
    Function<void(std::string&)> append = [](std::string& s) { s += "!"; };
    std::string s = "hi";
    append(s);
    EXPECT_EQ(s, "hi!");
    Function<int(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return *p; };
    EXPECT_EQ(take(std::make_unique<int>(7)), 7);

    Function<int(int)> fromStd = std::function<int(int)>(&Twice);
    EXPECT_EQ(fromStd(5), 10);

    boxed = nullptr;
    EXPECT_FALSE(boxed);
    boxed = &Twice;
    EXPECT_EQ(boxed(4), 8);
}

TEST(EngineFunction, CopiesOfASmallCallableAreCopiesAndABoxIsSharedUntilTheLastGoes) {
    // In place: a copy has its own state, as std::function's copies do.
    Function<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    Function<int()> copy = counter;
    EXPECT_EQ(copy(), 2);
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 2);

    // Boxed: the copies share the callable, and the last one destroys it.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    Function<int()> a = [token = std::move(token)] { return ++*token; };
    {
        Function<int()> b = a;
        Function<int()> c;
        c = b;
        EXPECT_EQ(a(), 1);
        EXPECT_EQ(b(), 2);
        EXPECT_EQ(c(), 3);
        Function<int()> d = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_EQ(d(), 4);
        a = nullptr;
        EXPECT_FALSE(alive.expired());  // b and d still hold it
    }
    EXPECT_TRUE(alive.expired());

    // Moving leaves the source empty; assigning over a Function releases what it held.
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> heldAlive = held;
    Function<int()> e = [held = std::move(held)] { return *held; };
    Function<int()> f = std::move(e);
    EXPECT_FALSE(e);
    EXPECT_EQ(f(), 1);
    f = [] { return 2; };
    EXPECT_TRUE(heldAlive.expired());
    EXPECT_EQ(f(), 2);
    f = f;  // self-assignment keeps it
    EXPECT_EQ(f(), 2);
}
