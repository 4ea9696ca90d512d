// Background jobs: the work runs once, on a pool thread or on the thread that needs it
// first; a cancelled or abandoned job never runs; what the work throws comes back.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/BackgroundJob.h"

using engine::BackgroundJob;

TEST(BackgroundJobTest, TheWorkRunsOnceWhoeverFinishesIt) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "started on the pool" : "finished by its owner");
        std::atomic<int> runs{0};
        auto job = std::make_shared<BackgroundJob>([&runs] { ++runs; });
        if (started) BackgroundJob::Start(job);
        job->Finish();
        EXPECT_TRUE(job->Done());
        job->Finish();
        EXPECT_TRUE(job->TryFinish());
        EXPECT_EQ(runs.load(), 1);
    }
}

TEST(BackgroundJobTest, FinishWaitsForTheWorkThatAPoolThreadHasBegun) {
    std::atomic<bool> begun{false}, release{false};
    std::atomic<int> runs{0};
    auto job = std::make_shared<BackgroundJob>([&] {
        begun = true;
        while (!release) std::this_thread::yield();
        ++runs;
    });
    BackgroundJob::Start(job);
    while (!begun) std::this_thread::yield();
    EXPECT_FALSE(job->TryFinish());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    job->Finish();
    releaser.join();
    EXPECT_EQ(runs.load(), 1);
}

TEST(BackgroundJobTest, ACancelledOrAbandonedJobNeverRuns) {
    std::atomic<int> runs{0};
    auto cancelled = std::make_shared<BackgroundJob>([&runs] { ++runs; });
    cancelled->Cancel();
    BackgroundJob::Start(cancelled);
    cancelled->Finish();
    EXPECT_TRUE(cancelled->Done());

    // The pool holds jobs weakly: one dropped before its turn is skipped. A job queued
    // behind it shows that the pool got past it.
    std::atomic<bool> release{false};
    auto blocker = std::make_shared<BackgroundJob>([&release] { while (!release) std::this_thread::yield(); });
    for (int i = 0; i < 8; ++i) BackgroundJob::Start(blocker);  // every pool thread waits on it
    BackgroundJob::Start(std::make_shared<BackgroundJob>([&runs] { ++runs; }));
    auto last = std::make_shared<BackgroundJob>([] {});
    BackgroundJob::Start(last);
    release = true;
    blocker->Finish();
    while (!last->Done()) std::this_thread::yield();
    EXPECT_EQ(runs.load(), 0);
}

TEST(BackgroundJobTest, WhatTheWorkThrowsComesBackFromFinish) {
    auto job = std::make_shared<BackgroundJob>([] { throw std::runtime_error("bad image"); });
    EXPECT_THROW(job->Finish(), std::runtime_error);
    EXPECT_TRUE(job->Done());
    EXPECT_THROW(job->TryFinish(), std::runtime_error);
}

// A process about to fork waits for the pool to hold nothing: the job under way ends and
// the jobs queued behind it run before the wait returns.
TEST(BackgroundJobTest, WaitUntilIdleReturnsOnceEveryJobHasRun) {
    std::atomic<bool> begun{false}, release{false};
    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<BackgroundJob>> jobs;
    jobs.push_back(std::make_shared<BackgroundJob>([&] {
        begun = true;
        while (!release) std::this_thread::yield();
        ++runs;
    }));
    for (int i = 0; i < 8; ++i) jobs.push_back(std::make_shared<BackgroundJob>([&runs] { ++runs; }));
    for (const auto& job : jobs) BackgroundJob::Start(job);
    while (!begun) std::this_thread::yield();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    BackgroundJob::WaitUntilIdle();
    EXPECT_EQ(runs.load(), 9);
    releaser.join();
    BackgroundJob::WaitUntilIdle();  // nothing under way: at once
}
