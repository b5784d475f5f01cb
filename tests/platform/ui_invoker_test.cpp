// The invoker against a real second thread: this test's thread is the UI thread and drains the
// queue; a std::thread is the worker.
#include "platform/ui_invoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/queued_ui_invoker.h"
#include "platform/ui_thread_message_box.h"
#include "tests/support/queued_ui_thread.h"
#include "tests/support/recording_message_sink.h"

namespace {

using platform::InvokeOutcome;
using namespace std::chrono_literals;

// Drains the UI side until `done` holds; a hang shows as a failure instead of a stuck test.
bool PumpUntil(platform::QueuedUiInvoker& invoker, const std::function<bool()>& done) {
    // Ten seconds bound the whole drain; RunPending is given 5 ms per pass and `done` is checked
    // between passes.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        invoker.RunPending(5ms);
    }
    return true;
}

// Waits, without running anything, until `count` calls are queued.
bool WaitUntilQueued(const platform::QueuedUiInvoker& invoker, std::size_t count) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // Polls QueuedCount every millisecond under the same ten-second bound; nothing is run, so the
    // caller sees calls waiting before any drain.
    while (invoker.QueuedCount() < count) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(UiInvoker, ASyncCallRunsOnTheUiThreadAndTheWorkerWaitsForIt) {
    testsupport::QueuedUiThread ui;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int loadedFrames = 0;
    int seenByWorker = -1;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // The worker stays inside InvokeOnUiThread until the UI thread has run the call, so the
        // worker reads loadedFrames only after the UI thread wrote 12 to it.
        const InvokeOutcome outcome = platform::InvokeOnUiThread([&] {
            ranOn = std::this_thread::get_id();
            loadedFrames = 12;
        });
        EXPECT_EQ(outcome, InvokeOutcome::Ran);
        seenByWorker = loadedFrames;
        returned = true;
    });
    // Once the call is queued and 20 ms pass with nobody draining, the worker must still be
    // blocked; had it returned, the call ran without the UI thread or was not waited for.
    ASSERT_TRUE(WaitUntilQueued(ui.invoker, 1));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned) << "the worker went on before the UI thread ran its call";
    // Draining runs the queued call on this thread, which releases the worker.
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(seenByWorker, 12);
}

TEST(UiInvoker, PostedCallsNeverWaitAndRunLaterInTheirOrder) {
    testsupport::QueuedUiThread ui;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    auto note = [&](std::string what) {
        return [&, what] {
            ran.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    };
    // Nobody drains while the worker posts: a post that waited would hang the join.
    std::thread worker([&] {
        EXPECT_TRUE(platform::PostToUiThread(note("first")));
        EXPECT_TRUE(platform::PostToUiThread(note("second")));
    });
    // The worker is joined before anything drains, so both posts returned while their calls were
    // still only queued.
    worker.join();
    // A post made on the UI thread itself is queued too, not run inline, unlike a synchronous call
    // made there.
    EXPECT_TRUE(platform::PostToUiThread(note("from the UI thread")));
    EXPECT_TRUE(ran.empty()) << "a posted call ran before the UI thread drained its queue";

    // A synchronous call queued after posts runs after them.
    std::vector<std::string> ranBeforeTheSyncCallReturned;
    std::atomic<bool> returned{false};
    std::thread second([&] {
        platform::InvokeOnUiThread(note("sync"));
        // The copy is taken after InvokeOnUiThread returns; equal to the full list, it shows the
        // three posts ran before the synchronous call and the worker woke only after that call.
        ranBeforeTheSyncCallReturned = ran;
        returned = true;
    });
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return returned.load(); }));
    second.join();
    const std::vector<std::string> expected{"first", "second", "from the UI thread", "sync"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(ranBeforeTheSyncCallReturned, expected);
    for (const std::thread::id id : threads) EXPECT_EQ(id, uiThread);
}

TEST(UiInvoker, OnTheUiThreadASyncCallRunsAtOnce) {
    testsupport::QueuedUiThread ui;
    bool ran = false;
    // On the UI thread a synchronous call runs inline, so nothing reaches the queue and
    // QueuedCount stays 0.
    EXPECT_EQ(platform::InvokeOnUiThread([&] { ran = true; }), InvokeOutcome::Ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui.invoker.QueuedCount(), 0u);

    // A worker's call that itself calls in again, now on the UI thread, does not wait for itself.
    std::vector<int> order;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // The outer call runs on the UI thread during PumpUntil, so the inner InvokeOnUiThread
        // runs inline and gives 1, 2, 3; queueing it would make the draining thread wait on
        // itself.
        platform::InvokeOnUiThread([&] {
            order.push_back(1);
            platform::InvokeOnUiThread([&] { order.push_back(2); });
            order.push_back(3);
        });
        returned = true;
    });
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(UiInvoker, WithoutAnInstalledInvokerCallsRunAtOnceOnTheCallingThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    // No QueuedUiThread exists in this test, so both the synchronous call and the post run inline
    // on the caller, and the post still reports true.
    EXPECT_EQ(platform::InvokeOnUiThread([&] { ranOn.push_back(std::this_thread::get_id()); }),
              InvokeOutcome::Ran);
    EXPECT_TRUE(platform::PostToUiThread([&] { ranOn.push_back(std::this_thread::get_id()); }));
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{caller, caller}));
}

TEST(UiInvoker, AnExceptionOfASyncCallReachesTheCallerThatWaited) {
    testsupport::QueuedUiThread ui;
    auto failing = [] { throw std::runtime_error("pack 3 could not be loaded"); };
    std::string caught;
    bool laterCallRan = false;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        try {
            // The exception thrown on the UI thread is rethrown here on the waiting worker with
            // its message intact, while RunPending on the UI side does not throw.
            platform::InvokeOnUiThread(failing);
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
        // The invoker still works after a failed call.
        platform::InvokeOnUiThread([&] { laterCallRan = true; });
        returned = true;
    });
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return returned.load(); })) << "the UI side must not throw";
    worker.join();
    EXPECT_EQ(caught, "pack 3 could not be loaded");
    EXPECT_TRUE(laterCallRan);
    // On the UI thread the call runs inline, so its exception propagates straight out.
    EXPECT_THROW(platform::InvokeOnUiThread(failing), std::runtime_error) << "inline on the UI thread";
}

TEST(UiInvoker, ABoxRaisedOnAWorkerIsAnsweredOnTheUiThread) {
    testsupport::QueuedUiThread ui;
    testsupport::RecordingMessageSink boxes;
    // The sink answers No, so its answer can be told apart from the Ok that `answer` starts with.
    boxes.Answer(platform::MessageAnswer::No);
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id shownOn;
    auto showOnScreen = [&](const platform::Message& message) {
        shownOn = std::this_thread::get_id();
        return boxes.Show(message);
    };
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        // AnswerOnUiThread hands the message to showOnScreen on the UI thread and returns that
        // call's answer to the waiting worker.
        answer = platform::AnswerOnUiThread({platform::MessageForm::Plain, "导出失败！", "Warning!",
                                             platform::MessageButtons::YesNo, platform::MessageIcon::None},
                                            showOnScreen);
        returned = true;
    });
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(shownOn, uiThread);
    EXPECT_EQ(answer, platform::MessageAnswer::No);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "导出失败！");
}

TEST(UiInvoker, ShuttingDownReleasesAWaitingWorkerAndItsCallNeverRuns) {
    testsupport::QueuedUiThread ui;
    bool callRan = false;
    bool boxShown = false;
    InvokeOutcome outcome = InvokeOutcome::Ran;
    platform::MessageAnswer answer = platform::MessageAnswer::No;
    std::thread calling([&] { outcome = platform::InvokeOnUiThread([&] { callRan = true; }); });
    std::thread asking([&] {
        answer = platform::AnswerOnUiThread({platform::MessageForm::Plain, "内存不足", "Error!",
                                             platform::MessageButtons::OkCancel, platform::MessageIcon::None},
                                            [&](const platform::Message&) {
                                                boxShown = true;
                                                return platform::MessageAnswer::Cancel;
                                            });
    });
    // Both calls sit queued and undrained, so ShutDown must release the two threads while they
    // wait.
    ASSERT_TRUE(WaitUntilQueued(ui.invoker, 2));
    ui.invoker.ShutDown();
    calling.join();
    asking.join();
    ui.invoker.RunPending();  // the dropped calls are still in the queue: they must not run now
    // The released synchronous call reports ShutDown rather than Ran, and neither the call nor the
    // box ran.
    EXPECT_EQ(outcome, InvokeOutcome::ShutDown);
    EXPECT_FALSE(callRan);
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(answer, platform::MessageAnswer::Ok) << "nobody can press a button: the first one answers";
}

TEST(UiInvoker, AfterShutDownOnlyTheUiThreadStillRunsCalls) {
    struct Case {
        const char* what;
        bool fromWorker;
        bool posted;
        bool runs;
    };
    // After ShutDown only a synchronous call on the UI thread runs, because it runs inline; every
    // queued route, a post from the UI thread included, is refused, and the RunPending below does
    // not run it later.
    const Case cases[] = {
        {"sync call from a worker", true, false, false},
        {"post from a worker", true, true, false},
        {"post from the UI thread", false, true, false},
        {"sync call on the UI thread", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::QueuedUiThread ui;
        ui.invoker.ShutDown();
        bool ran = false;
        bool accepted = false;
        auto call = [&] {
            if (c.posted) {
                accepted = platform::PostToUiThread([&] { ran = true; });
            } else {
                // accepted is PostToUiThread's result or, for a synchronous call, whether the
                // outcome was Ran.
                accepted = platform::InvokeOnUiThread([&] { ran = true; }) == InvokeOutcome::Ran;
            }
        };
        if (c.fromWorker) {
            // The worker is joined at once, so a refused synchronous call must return instead of
            // waiting.
            std::thread(call).join();
        } else {
            call();
        }
        ui.invoker.RunPending();
        EXPECT_EQ(accepted, c.runs);
        EXPECT_EQ(ran, c.runs);
    }
}

TEST(UiInvoker, DestroyingTheInvokerReleasesAWaitingWorker) {
    auto invoker = std::make_unique<platform::QueuedUiInvoker>();
    InvokeOutcome outcome = InvokeOutcome::Ran;
    // The worker calls InvokeSync on this invoker through a raw pointer, since the unique_ptr is
    // reset while the worker still waits.
    std::thread worker([&, target = invoker.get()] { outcome = target->InvokeSync([] {}); });
    ASSERT_TRUE(WaitUntilQueued(*invoker, 1));
    // Destroying the invoker with the call still queued must wake the worker with ShutDown.
    invoker.reset();
    worker.join();
    EXPECT_EQ(outcome, InvokeOutcome::ShutDown);
}

TEST(UiInvoker, TwoWorkersCallingManyTimesEachKeepTheirOwnOrder) {
    testsupport::QueuedUiThread ui;
    constexpr int kCalls = 300;
    std::vector<std::vector<int>> seen(2);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kCalls; ++i) {
                // Every other one posted: a sync call still comes after the posts before it.
                auto record = [&, w, i] { seen[w].push_back(i); };
                // Even i are posted and odd i synchronous; when call i returns, calls 0 to i of
                // this worker have run, so seen[w] holds i + 1 entries, e.g. post 0 then sync 1
                // gives 2.
                if (i % 2 == 0) {
                    platform::PostToUiThread(record);
                } else {
                    platform::InvokeOnUiThread(record);
                    EXPECT_EQ(seen[w].size(), static_cast<std::size_t>(i + 1));
                }
            }
            ++finished;
        });
    }
    EXPECT_TRUE(PumpUntil(ui.invoker, [&] { return finished.load() == 2; }));
    for (std::thread& worker : workers) worker.join();
    // Both workers end on i = 299, an odd and so synchronous call, so all their calls have run;
    // this pass only drains anything left.
    ui.invoker.RunPending();
    for (const std::vector<int>& calls : seen) {
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCalls));
        // Calls of the two workers interleave on the UI thread, but each worker's own entries must
        // read 0 to 299 in order.
        for (int i = 0; i < kCalls; ++i) EXPECT_EQ(calls[i], i);
    }
}

}  // namespace
