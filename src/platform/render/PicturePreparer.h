#pragma once
// Worker threads that rasterise pictures while the game goes on: the next scene's pictures,
// during the transition that leads to it. Each job is one picture at one size, read from its
// file on the worker (apart from the game thread's copy of the art) and drawn there; nothing
// is logged there. The game's thread takes finished pictures out and makes textures of them,
// a few a frame, or all at once when the new scene's first frame needs them. A job may also make
// its pixels itself (a text rendered with the worker's own fonts).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/SvgLibrary.h"

namespace mz {

class PicturePreparer {
public:
    struct Job {
        std::string folder;  // the art folder, read on the game's thread
        std::string name;
        int width = 0;       // pixels
        int height = 0;
        bool exact = false;  // the sprite cache's kind of texture for it
        bool composed = false;  // a nine-slice panel put together (its name is the panel's)
        // Set: run on the worker instead of rasterising the picture `name` (which then only tells
        // the job apart); it must touch nothing the game's thread uses.
        std::function<SvgLibrary::Raster()> make;
    };
    struct Done {
        Job job;
        SvgLibrary::Raster raster;  // raster.ok false: the picture could not be made here
    };

    // At most this many worker threads (and never more than WorkerCount()).
    explicit PicturePreparer(unsigned maxWorkers = 3) : workerLimit(maxWorkers) {}
    ~PicturePreparer();
    PicturePreparer(const PicturePreparer&) = delete;
    PicturePreparer& operator=(const PicturePreparer&) = delete;

    // Queued behind the jobs waiting, the largest pictures first (they take longest).
    void Add(Job job);
    // Finished pictures, oldest first, until about maxBytes of pixels are handed out (at least one).
    std::vector<Done> TakeDone(std::size_t maxBytes);
    // Waits until no job is waiting or being drawn, then hands out every finished picture.
    std::vector<Done> WaitForAll();
    // Jobs waiting, being drawn or finished and not yet taken out.
    std::size_t Outstanding() const;
    // Forgets the waiting jobs and the finished pictures (a job being drawn ends unseen).
    void Cancel();
    // Hands the pages freed on every thread's heap back to the system, on a worker once no job
    // waits (the game's thread does not wait for it). Not waited for by WaitForAll.
    void HandBackMemory();

    // Worker threads used: one fewer than the processors, at least one and at most three; none
    // in the web page, which runs on one thread (jobs are then dropped).
    static unsigned WorkerCount();

private:
    void Work();

    mutable std::mutex mutex;
    std::condition_variable wake;      // a job came, or the workers are to stop
    std::condition_variable finished;  // a job was finished
    std::deque<Job> waiting;
    std::vector<Done> done;
    std::vector<std::thread> workers;
    std::size_t drawing = 0;
    unsigned workerLimit = 3;
    bool handBackWanted = false;
    // Bumped by Cancel: work begun before it is dropped.
    unsigned long generation = 0;
    bool stopping = false;
};

} // namespace mz
