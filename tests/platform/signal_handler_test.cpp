// Signal connections made with connectSignal (platform/gobject_ptr.h): the
// holder and the instance it connects to may go in either order, and the
// handler's data is never reached once the holder is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gobject_ptr.h"

namespace tallpine {
namespace {

// ---- A small object with two signals ----
//
// "poked" is raised by the tests; "closing" is raised by the object itself
// while it is being disposed, as a widget raises "destroy".

struct TestSource {
    GObject parent;
};
struct TestSourceClass {
    GObjectClass parent;
};

GObjectClass* sourceParentClass = nullptr;
guint pokedSignal = 0;
guint closingSignal = 0;

void sourceDispose(GObject* object) {
    g_signal_emit(object, closingSignal, 0);
    sourceParentClass->dispose(object);
}

void sourceClassInit(gpointer klass, gpointer) {
    sourceParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->dispose = sourceDispose;
    const GType type = G_TYPE_FROM_CLASS(klass);
    pokedSignal = g_signal_new("poked", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
    closingSignal = g_signal_new("closing", type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_NONE, 0);
}

GType sourceType() {
    static const GType type =
        g_type_register_static_simple(G_TYPE_OBJECT, "TallpineTestSource", sizeof(TestSourceClass), sourceClassInit,
                                      sizeof(TestSource), nullptr, GTypeFlags(0));
    return type;
}

GObjectPtr<GObject> newSource() { return GObjectPtr<GObject>(G_OBJECT(g_object_new(sourceType(), nullptr))); }

void poke(GObject* source) { g_signal_emit(source, pokedSignal, 0); }

void countCall(GObject*, gpointer calls) { ++*static_cast<int*>(calls); }

// ---- GLib's warnings, kept while a test runs ----
//
// GLib reports a call on an instance that is no longer there with a warning
// or a critical (when it does not crash outright); a test fails on any.

std::vector<std::string>* problems = nullptr;

GLogWriterOutput recordProblems(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
    if (problems && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
        for (gsize i = 0; i < count; ++i) {
            if (g_strcmp0(fields[i].key, "MESSAGE") != 0) continue;
            const auto* text = static_cast<const char*>(fields[i].value);
            problems->push_back(fields[i].length < 0 ? std::string(text)
                                                     : std::string(text, static_cast<std::size_t>(fields[i].length)));
        }
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

class SignalHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A program has one log writer, set once.
        static std::once_flag writerSet;
        std::call_once(writerSet, [] { g_log_set_writer_func(recordProblems, nullptr, nullptr); });
        problems = &logged;
    }
    void TearDown() override { problems = nullptr; }

    std::vector<std::string> logged;
};

TEST_F(SignalHandlerTest, RunsTheHandlerWhileTheHolderIsThere) {
    int calls = 0;
    GObjectPtr<GObject> source = newSource();
    SignalHandler handler = connectSignal(source.get(), "poked", G_CALLBACK(countCall), &calls);
    poke(source.get());
    poke(source.get());
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(logged, ::testing::IsEmpty());
}

// The holder used to keep the instance's address and asked GLib about it
// when it went, so an instance that went first was read after it was freed.
TEST_F(SignalHandlerTest, InstanceGoingFirstLeavesTheHolderNothingToTouch) {
    int calls = 0;
    std::optional<SignalHandler> handler;
    GObjectPtr<GObject> source = newSource();
    handler = connectSignal(source.get(), "poked", G_CALLBACK(countCall), &calls);
    poke(source.get());
    source.reset();
    handler.reset();
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(logged, ::testing::IsEmpty());
}

TEST_F(SignalHandlerTest, HolderGoingFirstEndsTheConnection) {
    int calls = 0;
    GObjectPtr<GObject> source = newSource();
    {
        SignalHandler handler = connectSignal(source.get(), "poked", G_CALLBACK(countCall), &calls);
        poke(source.get());
    }
    poke(source.get());
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(logged, ::testing::IsEmpty());
}

// Holders kept in a vector are moved as it grows: each move hands the
// connection on, and the holder that has it ends it.
TEST_F(SignalHandlerTest, MovedHoldersEndTheirConnectionsWhenTheyGo) {
    int calls = 0;
    GObjectPtr<GObject> source = newSource();
    std::vector<SignalHandler> handlers;
    for (int i = 0; i < 10; ++i)
        handlers.push_back(connectSignal(source.get(), "poked", G_CALLBACK(countCall), &calls));
    SignalHandler reassigned = connectSignal(source.get(), "poked", G_CALLBACK(countCall), &calls);
    reassigned = std::move(handlers.back());  // ends the connection it held
    handlers.pop_back();
    poke(source.get());
    EXPECT_EQ(calls, 10);
    handlers.clear();
    reassigned.disconnect();
    poke(source.get());
    EXPECT_EQ(calls, 10);
    EXPECT_THAT(logged, ::testing::IsEmpty());
}

// While an instance is being disposed after its last reference went, it is
// already gone for a weak reference but still raises signals (a widget's
// "destroy"). A holder dropped then, by an earlier handler of the same
// signal, must still keep its own handler from running.
struct Closing {
    std::optional<SignalHandler> first;
    std::optional<SignalHandler> second;
    int secondCalls = 0;
};

void dropSecond(GObject*, gpointer data) { static_cast<Closing*>(data)->second.reset(); }

TEST_F(SignalHandlerTest, HolderDroppedWhileTheInstanceGoesIsNotCalledAfter) {
    auto closing = std::make_unique<Closing>();
    GObjectPtr<GObject> source = newSource();
    closing->first = connectSignal(source.get(), "closing", G_CALLBACK(dropSecond), closing.get());
    closing->second = connectSignal(source.get(), "closing", G_CALLBACK(countCall), &closing->secondCalls);
    source.reset();
    EXPECT_EQ(closing->secondCalls, 0);
    EXPECT_FALSE(closing->second.has_value());
    closing.reset();
    EXPECT_THAT(logged, ::testing::IsEmpty());
}

// The flags mean what they mean to g_signal_connect_data.
struct Order {
    GObject* source = nullptr;
    std::vector<std::string> calls;
};

void recordPlain(GObject* source, gpointer data) {
    auto* order = static_cast<Order*>(data);
    order->calls.push_back(source == order->source ? "plain" : "plain, other instance");
}
void recordAfter(GObject*, gpointer data) { static_cast<Order*>(data)->calls.push_back("after"); }
void recordSwapped(gpointer data, GObject* source) {
    auto* order = static_cast<Order*>(data);
    order->calls.push_back(source == order->source ? "swapped" : "swapped, other instance");
}

TEST_F(SignalHandlerTest, AfterAndSwappedFlagsAreHonoured) {
    GObjectPtr<GObject> source = newSource();
    Order order{source.get(), {}};
    SignalHandler after = connectSignal(source.get(), "poked", G_CALLBACK(recordAfter), &order, G_CONNECT_AFTER);
    SignalHandler plain = connectSignal(source.get(), "poked", G_CALLBACK(recordPlain), &order);
    SignalHandler swapped =
        connectSignal(source.get(), "poked", G_CALLBACK(recordSwapped), &order, G_CONNECT_SWAPPED);
    poke(source.get());
    EXPECT_EQ(order.calls, (std::vector<std::string>{"plain", "swapped", "after"}));
}

}  // namespace
}  // namespace tallpine
