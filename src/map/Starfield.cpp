/*
 * Decodes and scales a background image on one worker thread, started by the first request, while
 * the callers wait. A caller queues a job and sleeps on the condition variable it shares with the
 * worker, which takes jobs in order, decodes a path once, scales without the lock and marks the
 * job done. The mutex guards the queue, the decoded images, the quit flag and the jobs' results. A
 * Qt post routine ends the thread with the application.
 */
#include "map/Starfield.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace qv {

namespace {

struct Job {
    QString path;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool done = false;
    bool abandoned = false; // its caller was stopped: not worth doing
    PageBuffer<std::uint8_t> pixels;
};

struct Painter {
    std::mutex mutex;
    // The _any kind, since scaledStarfield waits with a stop token.
    std::condition_variable_any changed;
    std::deque<std::shared_ptr<Job>> queue;
    std::map<QString, QImage> decoded; // by path; null when it could not be read
    std::thread thread;
    bool quit = false;
};

// Never destroyed: its thread may still be at work when the statics go.
Painter& painter() {
    static auto* p = new Painter;
    return *p;
}

// With the application: decoding or scaling after it would use what Qt has taken down. Callers
// still waiting get no starfield.
void stopPainter() {
    Painter& p = painter();
    {
        const std::lock_guard hold(p.mutex);
        p.quit = true;
    }
    p.changed.notify_all();
    if (p.thread.joinable()) p.thread.join();
}

PageBuffer<std::uint8_t> scaled(const QImage& sky, std::uint32_t width, std::uint32_t height) {
    if (sky.isNull() || !width || !height) return {};
    const QImage image =
        sky.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    PageBuffer<std::uint8_t> pixels(std::size_t(width) * height * 4);
    std::uint8_t* p = pixels.data();
    // A null p, when there is no buffer to fill, skips the loop.
    for (int y = 0; p && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, p += 4) {
            p[0] = 0xFF;
            p[1] = std::uint8_t(qRed(line[x]));
            p[2] = std::uint8_t(qGreen(line[x]));
            p[3] = std::uint8_t(qBlue(line[x]));
        }
    }
    return pixels;
}

void serve(Painter& p) {
    std::unique_lock hold(p.mutex);
    for (;;) {
        p.changed.wait(hold, [&] { return p.quit || !p.queue.empty(); });
        if (p.quit) return;
        // Shared ownership keeps the job alive when its caller gives up during the work.
        const std::shared_ptr<Job> job = p.queue.front();
        p.queue.pop_front();
        if (job->abandoned) continue;
        const auto known = p.decoded.find(job->path);
        QImage sky = known == p.decoded.end() ? QImage() : known->second;
        const bool decode = known == p.decoded.end();
        // Unlocked for the slow part, so that callers can queue jobs or give up meanwhile; sky
        // shares its pixels with the stored image.
        hold.unlock();
        if (decode) {
            QImageReader reader(job->path);
            sky = reader.read();
            if (sky.isNull()) qCWarning(lcMap) << "starfield:" << job->path << reader.errorString();
        }
        PageBuffer<std::uint8_t> pixels = scaled(sky, job->width, job->height);
        hold.lock();
        // A null image is stored too, so an unreadable path is tried and logged once.
        if (decode) p.decoded.emplace(job->path, sky);
        job->pixels = std::move(pixels);
        job->done = true;
        // Callers wait on one variable, so all are woken and each checks its own job.
        p.changed.notify_all();
    }
}

} // namespace

PageBuffer<std::uint8_t> scaledStarfield(const QString& path, std::uint32_t width,
                                         std::uint32_t height, std::stop_token stop,
                                         bool* stopped) {
    Painter& p = painter();
    auto job = std::make_shared<Job>();
    job->path = path;
    job->width = width;
    job->height = height;
    std::unique_lock hold(p.mutex);
    if (p.quit) return {};
    if (!p.thread.joinable()) {
        p.thread = std::thread(serve, std::ref(p));
        qAddPostRoutine(stopPainter);
    }
    p.queue.push_back(job);
    p.changed.notify_all();
    // False only when stop was requested before the job was done; quitting counts as true and
    // hands back the unfinished job's empty pixels.
    const bool done = p.changed.wait(hold, stop, [&] { return job->done || p.quit; });
    job->abandoned = !done;
    if (stopped) *stopped = !done;
    return done ? std::move(job->pixels) : PageBuffer<std::uint8_t>();
}

} // namespace qv
