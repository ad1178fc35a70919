#pragma once

#include "places/GeoLocation.h"
#include "places/GeoZone.h"
#include "platform/RegularFile.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace qv {

// An item of a place file made ready for a place, with why its coordinates are off the globe
// (empty when they are fine).
struct ReadyPlace {
    PlaceTexts texts;
    QString fault;
};

// Property-list files read ahead of their use, by path. Each read stands for one later read of
// its file, and only while the path still names the file as it was read.
class PrefetchedFiles {
  public:
    struct Read {
        std::optional<QVariant> root; // nothing when the contents are no property list
        QString error;                // then why
        FileStamp stamp;              // the file's state as read
        QString snapshotNote;         // why a snapshot there was not used
        // Of a place file: its items (its "LocationItems"), each made ready.
        QVariantList items;
        std::vector<ReadyPlace> places;
        // Of the zone file: its items (its "ZoneItems") and the zones made of them, by key.
        QVariantMap zoneItems;
        QHash<QString, std::shared_ptr<GeoZone>> zones;
    };
    enum class Kind { Other, PlaceFile, ZoneFile };

    // Reads the file at `path` now (from the snapshot at `snapshotPath` when that fits it), and
    // makes the items of a place file or a zone file ready. A file that cannot be read at all is
    // left out: the reason is put into words only by the later read, on its own thread and in
    // the user's language.
    void read(const QString& path, Kind kind = Kind::Other, const QString& snapshotPath = {});
    // The read of `path`, once, when it was made and the file has not changed since.
    std::optional<Read> take(const QString& path);
    // Adds the reads of `other`.
    void add(PrefetchedFiles&& other);
    bool isEmpty() const { return files_.isEmpty(); }

  private:
    QHash<QString, Read> files_;
};

// Reads the shared gazetteer's files (the zone file and the installed place files), each on a
// thread of its own, while the program starts, for the gazetteer to take when it is first made. It
// only reads: installing, keeping a damaged file aside and rewriting are left to the gazetteer,
// which comes after the start has made sure that no other copy of the program runs.
class GazetteerPrefetch {
  public:
    // Starts reading the files under the place-file folder and the resource folder given (the
    // core place file from its snapshot in `cacheFolder` when that fits it), and makes this the
    // prefetch the shared gazetteer takes from.
    GazetteerPrefetch(const QString& folder, const QString& resourceRoot,
                      const QString& cacheFolder = {});
    // Waits for the reads; whatever was not taken is dropped.
    ~GazetteerPrefetch();
    GazetteerPrefetch(const GazetteerPrefetch&) = delete;
    GazetteerPrefetch& operator=(const GazetteerPrefetch&) = delete;

    // Waits for the reads and hands them over; empty after the first time.
    PrefetchedFiles take();
    // What the prefetch of the running start read, or nothing when there is none.
    static PrefetchedFiles takeStarted();

  private:
    // The threads are left to end on their own (a display that cannot be reached ends the
    // process in the middle of the start); each touches nothing of this object after it has
    // handed over its read.
    std::mutex mutex_;
    std::condition_variable finished_;
    int reading_ = 0; // threads that have not handed over
    std::atomic<bool> stop_{false};
    PrefetchedFiles files_;
};

} // namespace qv
