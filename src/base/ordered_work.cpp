/*
 * Runs a batch's numbered tasks on worker threads that claim indices in turn under one mutex, and
 * hands the caller each result in index order. perform calls start, then wait_for and
 * mark_consumed for each result, then finish. Workers stay under window tasks past the last one
 * consumed, so a done flag, kept by index modulo window, is never reused while still set.
 */
#include "ordered_work.h"

#include <algorithm>

ordered_work::ordered_work(unsigned thread_count, std::size_t window_size)
    : window(std::max<std::size_t>(window_size, 1))
{
    // With one thread a batch keeps no results aside.
    if (thread_count < 2)
        return;
    done.reset(new bool[window]());
    threads.reserve(thread_count);
    for (unsigned i = 0; i < thread_count; ++i)
        threads.emplace_back(&ordered_work::work, this);
}

ordered_work::~ordered_work()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    task_ready.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void ordered_work::start(std::size_t count, task_function function, void* context)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        task = function;
        task_context = context;
        task_count = count;
        next_task = 0;
        consumed = 0;
    }
    task_ready.notify_all();
}

void ordered_work::wait_for(std::size_t index)
{
    std::unique_lock<std::mutex> lock(mutex);
    bool& finished = done[index % window];
    awaited = index;
    // A worker notifies only when the index it finished equals awaited, so awaited is set under
    // the lock before waiting; a result that is already done passes the predicate at once.
    task_done.wait(lock, [&finished] { return finished; });
    finished = false;
}

void ordered_work::mark_consumed()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++consumed;
    }
    task_ready.notify_all();
}

void ordered_work::finish()
{
    const std::lock_guard<std::mutex> lock(mutex);
    task = nullptr;
    task_context = nullptr;
    task_count = 0;
}

bool ordered_work::task_available() const
{
    // With window 8 and 3 results consumed, workers may claim tasks up to index 10 but not 11.
    return task != nullptr && next_task < task_count && next_task < consumed + window;
}

void ordered_work::work()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        task_ready.wait(lock, [this] { return stopping || task_available(); });
        if (stopping)
            return;
        const std::size_t index = next_task++;
        const task_function function = task;
        void* const context = task_context;
        lock.unlock();
        function(context, index);
        lock.lock();
        done[index % window] = true;
        // Waking the consumer for a result it is not waiting for yet would
        // cost a switch of threads per task, which for many small inputs
        // costs more than reading them.
        if (index == awaited)
            task_done.notify_one();
    }
}
