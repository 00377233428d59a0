/*
 * Makes pictures on worker threads and holds the results until they are collected. Add queues a
 * job, Work takes it and draws it with the mutex released, and TakeDone or WaitForAll hands the
 * result over. One mutex guards the queue, the results and the counters; `wake` rouses workers and
 * `finished` rouses WaitForAll.
 */
#include "platform/render/PicturePreparer.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mz {

PicturePreparer::~PicturePreparer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        waiting.clear();
    }
    wake.notify_all();
    // Joined without the mutex, which the workers need to see `stopping`. A job already being
    // drawn is finished first.
    for (std::thread& t : workers) t.join();
}

unsigned PicturePreparer::WorkerCount() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // Leaves a processor free where it can: 8 processors give 3 workers, 2 give 1, and a single
    // one still gives 1.
    return std::clamp(processors - 1, 1u, 3u);
#endif
}

#ifdef __EMSCRIPTEN__
// The page runs on one thread: a new scene's first frame rasterises its pictures itself.
void PicturePreparer::Add(Job) {}
void PicturePreparer::HandBackMemory() {}
#else
void PicturePreparer::HandBackMemory() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        handBackWanted = true;
        if (workers.empty()) workers.emplace_back([this] { Work(); });
    }
    wake.notify_one();
}

void PicturePreparer::Add(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        const long area = static_cast<long>(job.width) * job.height;
        // Keeps the largest pictures in front; equal areas stay in the order they were added.
        auto at = std::find_if(waiting.begin(), waiting.end(),
                               [area](const Job& j) { return static_cast<long>(j.width) * j.height < area; });
        waiting.insert(at, std::move(job));
        // Threads start only as work calls for them: with one job being drawn and one waiting, a
        // second worker is started if the limit allows.
        if (workers.size() < std::min<std::size_t>(std::min(WorkerCount(), workerLimit), waiting.size() + drawing))
            workers.emplace_back([this] { Work(); });
    }
    wake.notify_one();
}

void PicturePreparer::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !waiting.empty() || handBackWanted; });
        if (stopping) return;
        // Jobs go first; memory is handed back only once the queue is empty.
        if (waiting.empty()) {
            handBackWanted = false;
            lock.unlock();
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            lock.lock();
            continue;
        }
        Job job = std::move(waiting.front());
        waiting.pop_front();
        ++drawing;
        const unsigned long startedIn = generation;
        lock.unlock();
        SvgLibrary::Raster made;
        if (job.make)
            made = job.make();
        else
            made = std::move(SvgLibrary::RasteriseAside(job.folder, job.name, {{job.width, job.height}}).front());
        lock.lock();
        --drawing;
        // If Cancel ran meanwhile the generation has moved on, and the result is dropped.
        if (startedIn == generation) done.push_back({std::move(job), std::move(made)});
        finished.notify_all();
    }
}
#endif

// Takes at least one result, however large. With a limit of 1000000 and pictures of 600000 bytes
// it takes two, as the limit is checked before each is added.
std::vector<PicturePreparer::Done> PicturePreparer::TakeDone(std::size_t maxBytes) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Done> out;
    std::size_t bytes = 0, n = 0;
    while (n < done.size() && (n == 0 || bytes < maxBytes)) {
        bytes += done[n].raster.argb.size() * 4;
        ++n;
    }
    out.assign(std::make_move_iterator(done.begin()), std::make_move_iterator(done.begin() + static_cast<long>(n)));
    done.erase(done.begin(), done.begin() + static_cast<long>(n));
    return out;
}

std::vector<PicturePreparer::Done> PicturePreparer::WaitForAll() {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return waiting.empty() && drawing == 0; });
    std::vector<Done> out = std::move(done);
    done.clear();
    return out;
}

std::size_t PicturePreparer::Outstanding() const {
    std::lock_guard<std::mutex> lock(mutex);
    return waiting.size() + drawing + done.size();
}

// Jobs being drawn run on and still count as outstanding until they end.
void PicturePreparer::Cancel() {
    std::lock_guard<std::mutex> lock(mutex);
    waiting.clear();
    done.clear();
    ++generation;
}

} // namespace mz
