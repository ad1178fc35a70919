/*
 * Installs the place files from the resources into the user's folder, reads them with the zone
 * file into memory, and writes changes back. The constructor runs prepareFiles, readZones and
 * readLocations in that order; the first leaves the parsed core tree in installedCore_ for the
 * last. The places then live twice: as item dictionaries in store_, which is what gets written,
 * and as shared objects in places_, which is what callers see. Adding, removing and updating a
 * place keep the two in step and schedule a delayed writeLocations. Identifiers that an earlier
 * core file used are led to their successors through the place history.
 */
#include "places/Gazetteer.h"

#include "places/PlaceSnapshot.h"
#include "places/PlacesSettings.h"
#include "places/ZoneRules.h"
#include "platform/AtomicWrite.h"
#include "platform/DamagedFile.h"
#include "platform/FileMode.h"
#include "platform/Logging.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"
#include "platform/WriteSoon.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qv {

namespace {

const QString kItems = QStringLiteral("LocationItems");

// The version may stand in a file as text or as a number. An absent one arrives as an invalid
// QVariant, for which toLongLong gives 0.
qint64 versionOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return leadingInt(v.toString());
    return v.toLongLong();
}

qint64 versionOf(const QVariantMap& tree) {
    return versionOf(tree.value("Version"));
}

// The version of a place file, from its ends when it stands there, else from a full parse.
qint64 versionOfFile(const QString& path) {
    if (const auto v = plist::readTopLevelValue(path, QStringLiteral("Version")))
        return versionOf(*v);
    // A file that cannot be read gives an empty map and so version 0: an unreadable resource is
    // not newer than an installed file of version 0 or above.
    const auto root = plist::readFile(path);
    return versionOf(root ? root->toMap() : QVariantMap());
}

// Copies a resource over an installed file, whole or not at all.
bool installFile(const QString& resource, const QString& installed) {
    // `error` takes the reason from whichever step failed, opening the resource or writing the
    // copy, so one log line serves both.
    QFile source(resource);
    QString error;
    if (!source.open(QIODevice::ReadOnly))
        error = source.errorString();
    else if (writeFileAtomically(installed, source.readAll(), &error))
        return true;
    qCWarning(lcPlaces).noquote() << "could not install" << installed << "from" << resource << ":"
                                  << error;
    return false;
}

// A place file's mode: set only when it differs, so that the start leaves the status of a file
// that is as it should be unchanged (and a read made ahead of the start good); never through a
// link, nor on a file that is not this user's.
void setPlaceFileMode(const QString& path) {
    // exists() follows a link and answers false when the target is gone; the second test hands
    // such a dangling link to setOwnFileMode as well.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) setOwnFileMode(path, 0644);
}

} // namespace

Gazetteer::Files Gazetteer::defaultFiles() {
    return {paths::applicationSupportFolder(), paths::resourceRoot(), &UserDefaults::standard(),
            paths::cachesFolder()};
}

Gazetteer& Gazetteer::sharedGazetteer() {
    // Function-local statics are made once even when two threads ask at the same time.
    static Gazetteer* shared = new Gazetteer(defaultFiles(), GazetteerPrefetch::takeStarted());
    return *shared;
}

Gazetteer::Gazetteer(Files files, QObject* parent)
    : Gazetteer(std::move(files), PrefetchedFiles(), parent) {}

Gazetteer::Gazetteer(Files files, PrefetchedFiles prefetched, QObject* parent)
    : QObject(parent), files_(std::move(files)), prefetched_(std::move(prefetched)),
      places_(new PlacesModel(this)), snapshot_(files_.cacheFolder),
      writeSoon_(new WriteSoon([this] { writeLocations(); }, this)) {
    // Filled in once here, because readLocations and writeLocations use the pointer without a
    // test.
    if (!files_.defaults) files_.defaults = &UserDefaults::standard();
    // Must come before readLocations, which takes the core tree parsed here and expects the
    // installed files to be in place.
    prepareFiles();
    readZones();
    readLocations();
    // What was read ahead serves this first reading alone. The texts in ready_ have been moved
    // into the places by now, so a later readLocations must not find them; it makes its places
    // from the files' items instead.
    prefetched_ = {};
    ready_.clear();
}

Gazetteer::~Gazetteer() = default;

// ---- files -------------------------------------------------------------------------------------

bool Gazetteer::isCoreResourceNewerThanResourceAtPath(const QString& resource,
                                                      const QString& installed) {
    return versionOfFile(resource) > versionOfFile(installed);
}

void Gazetteer::prepareFiles() {
    // Without a home folder the resources are read as they are and nothing is written.
    if (files_.folder.isEmpty()) return;
    QDir().mkpath(files_.folder);
    removeLeftoverTemporaries(files_.folder);
    const QString coreResource = files_.resourceRoot + "/" + kCorePlacesFileName;
    const QString userResource = files_.resourceRoot + "/" + kUserPlacesFileName;
    const QString core = files_.folder + "/" + kCorePlacesFileName;
    const QString user = files_.folder + "/" + kUserPlacesFileName;
    // Stays empty after a fresh install below, and readPlaceFile then reads the new file itself.
    // Clearing it also keeps a second call from handing on the tree of an earlier one.
    installedCore_.reset();
    if (!QFileInfo::exists(core)) {
        // The result can be ignored: if the copy fails, readPlaceFile finds no installed file and
        // goes on with the resource.
        installFile(coreResource, core);
    } else if ((installedCore_ = readTree(core, nullptr))) {
        // A newer core file replaces the installed one; one that cannot be read is left for
        // readLocations to keep aside. The installed file is parsed once (it is large and read
        // anyway); the resource only when its version says it is newer.
        if (isCoreResourceNewerThanResourceAtPath(coreResource, core)) {
            // When the resource cannot be read or installed, installedCore_ keeps the old tree,
            // which still matches the file on disk.
            QString error;
            auto resource = readTree(coreResource, &error);
            if (!resource)
                qCWarning(lcPlaces) << "could not read" << coreResource << ":" << error;
            else if (auto installed = installNewerCore(*resource, coreResource, core))
                installedCore_ = std::move(installed);
        }
    }
    // The user's file is only created here, whatever version the resource has; unlike the core
    // file it is not replaced by a newer one.
    if (!QFileInfo::exists(user)) installFile(userResource, user);
    // A file installed by a plain copy kept the resources' mode, which may be read-only, and a
    // rewrite keeps an existing file's mode: set it here.
    setPlaceFileMode(core);
    setPlaceFileMode(user);
}

// The pointer leads into history_, which is read once and then kept, so it stays good as long as
// the gazetteer does.
const PlaceHistory* Gazetteer::history() {
    if (!historyRead_) {
        // Set before the read, so that a failure is remembered too: the file is not tried again,
        // nor its error logged again, at each lookup. A history that does not exist is not an
        // error and goes unlogged.
        historyRead_ = true;
        const QString path = files_.resourceRoot + "/" + kPlaceHistoryFileName;
        QString error;
        history_ = readPlaceHistory(path, &error);
        if (!history_ && QFileInfo::exists(path))
            qCWarning(lcPlaces).noquote() << "could not read" << path << ":" << error;
    }
    return history_ ? &*history_ : nullptr;
}

// Merges three sides: the items installed now, the record of what their version shipped, and the
// new resource's items. The record is what tells a user's edit from an entry that merely differs
// between two versions. installedCore_ must hold a tree when this is called.
std::optional<QVariantMap> Gazetteer::installNewerCore(const QVariantMap& resource,
                                                       const QString& resourcePath,
                                                       const QString& core) {
    const qint64 from = versionOf(*installedCore_);
    const qint64 to = versionOf(resource);
    const PlaceHistory* record = history();
    const QHash<QString, QString>* shipped = nullptr;
    // Released versions are filed under their number as text: an installed version 12 looks up
    // "12". `shipped` points into history_ and so outlives this block.
    if (record)
        if (const auto it = record->released.constFind(QString::number(from));
            it != record->released.cend())
            shipped = &*it;
    const QVariant installedItems = installedCore_->value(kItems);
    if (!shipped || installedItems.typeId() != QMetaType::QVariantList) {
        qCWarning(lcPlaces).noquote()
            << QStringLiteral("no record of what Version %1 of the core place file shipped: "
                              "Version %2 replaces it whole, without the changes made to it")
                   .arg(from)
                   .arg(to);
        // The file is copied as it is and the tree already parsed from it is returned, which saves
        // reading the copy back.
        if (!installFile(resourcePath, core)) return std::nullopt;
        return resource;
    }
    CoreUpgrade upgrade =
        upgradeCoreItems(installedItems.toList(), *shipped, resource.value(kItems).toList());
    // Starts from the new resource, so that every key but the item list comes from it. That
    // includes "Version": the next start then finds the installed file as new as the resource and
    // does not upgrade again.
    QVariantMap tree = resource;
    tree.insert(kItems, upgrade.items);
    QString error;
    if (!plist::writeFile(core, tree, &error)) {
        qCWarning(lcPlaces).noquote()
            << "could not install Version" << to << "of" << core << ":" << error;
        // The caller takes "none" to mean that the old file stayed, and goes on with the old tree.
        return std::nullopt;
    }
    // Kept only once the new file is written. placeForKey uses these names to log which place
    // became which.
    droppedNames_ = std::move(upgrade.droppedNames);
    qCInfo(lcPlaces).noquote()
        << QStringLiteral("the core place file went from Version %1 to %2, keeping %3 edited "
                          "places, %4 removed ones and %5 edited places it no longer ships")
               .arg(from)
               .arg(to)
               .arg(upgrade.keptEdits)
               .arg(upgrade.keptRemovals)
               .arg(upgrade.keptDropped);
    return tree;
}

// Empty without a home folder, so that readTree does not take the core resource for the installed
// file and gives it no snapshot.
QString Gazetteer::installedCorePath() const {
    return files_.folder.isEmpty() ? QString() : files_.folder + "/" + kCorePlacesFileName;
}

// Takes the result read ahead when there is one for this path and reads the file otherwise; both
// ways fill the same four variables, so the checks below hold for either.
std::optional<QVariantMap> Gazetteer::readTree(const QString& path, QString* error) {
    const bool core = path == installedCorePath();
    std::optional<QVariant> root;
    std::optional<FileStamp> stamp;
    QString snapshotNote;
    if (std::optional<PrefetchedFiles::Read> read = prefetched_.take(path)) {
        root = std::move(read->root);
        if (error) *error = read->error;
        stamp = read->stamp;
        snapshotNote = read->snapshotNote;
        // The item list is stored beside the places made from it, since readyPlaces recognises a
        // list by its shared data.
        if (!read->places.empty()) ready_.emplace_back(read->items, std::move(read->places));
        if (!read->zones.isEmpty()) readyZones_ = {read->zoneItems, std::move(read->zones)};
    } else {
        // The snapshot belongs to the installed core file alone; other paths are read with an
        // empty snapshot path.
        PlaceFileRead file = readWithSnapshot(path, core ? snapshot_.path() : QString(), true);
        root = std::move(file.root);
        if (error) *error = file.error;
        stamp = file.stamp;
        snapshotNote = file.snapshotNote;
    }
    if (!snapshotNote.isEmpty())
        qCInfo(lcPlaces).noquote()
            << "the snapshot of" << path << "was not used:" << snapshotNote + "; reading the file";
    if (!root) return std::nullopt;
    if (root->typeId() != QMetaType::QVariantMap) {
        if (error) *error = QStringLiteral("the top level is not a dictionary");
        return std::nullopt;
    }
    QVariantMap tree = root->toMap();
    // The tree is noted together with the stamp of the file it came from; readLocations later
    // checks through keepOnlyWhileUsing that this tree is still the one in use.
    if (core && stamp) snapshot_.noteRead(*stamp, tree);
    return tree;
}

void Gazetteer::readZones() {
    const QString path = files_.resourceRoot + "/" + kZoneFileName;
    QString error;
    // A zone file that cannot be read leaves an empty tree, and the steps below then work on empty
    // maps instead of stopping the start.
    coreZonesPlist_ = readTree(path, &error).value_or(QVariantMap());
    if (coreZonesPlist_.isEmpty())
        qCWarning(lcPlaces) << "could not read the zone file" << path << ":" << error
                            << "; every place keeps GMT";
    const QVariantMap items = coreZonesPlist_.value("ZoneItems").toMap();
    // Made while the file was read ahead, from these very items, or made now.
    conversions_ = ZoneConversions(
        items.isSharedWith(readyZones_.first) ? std::move(readyZones_.second) : makeZones(items),
        coreZonesPlist_.value("ZoneTable").toMap());
    // The hash may just have been moved from, so the pair is dropped whole; a later readZones
    // makes its zones anew.
    readyZones_ = {};
}

// Tries in turn the tree already parsed, the installed file, the resource, and finally an empty
// tree, so a caller always gets a dictionary with a "LocationItems" list. A tree without that list
// counts as damaged, just like a file that cannot be parsed.
QVariantMap Gazetteer::readPlaceFile(const QString& installed, const QString& resource, bool isUser,
                                     std::optional<QVariantMap> alreadyRead) {
    QString error;
    // No installed path: there is no home folder, and only the resource is read.
    auto tree = alreadyRead           ? std::move(alreadyRead)
                : installed.isEmpty() ? std::nullopt
                                      : readTree(installed, &error);
    if (tree && tree->value(kItems).typeId() == QMetaType::QVariantList) return *tree;
    if (tree) error = QStringLiteral("no \"LocationItems\" list");
    if (installed.isEmpty()) {
    } else if (QFileInfo::exists(installed)) {
        if (keepDamagedFileAside(installed, error).isEmpty()) {
            qCWarning(lcPlaces) << installed << "will not be written this run";
            // The damaged file could not be moved aside and is still the only copy of what the
            // user had. Listing it here tells store_.write, which receives this set, to spare it.
            unwritable_.insert(installed);
        }
    } else {
        qCWarning(lcPlaces) << "no place file at" << installed << "; reading" << resource;
    }
    // Go on with the resource's contents; they are written to the installed path at quit.
    QString resourceError;
    tree = readTree(resource, &resourceError);
    if (tree && tree->value(kItems).typeId() == QMetaType::QVariantList) return *tree;
    qCWarning(lcPlaces) << "could not read" << resource << ":" << resourceError;
    QVariantMap empty{{kItems, QVariantList()}};
    if (isUser) empty.insert("Increment", qint64(0));
    return empty;
}

// Compares addresses, not contents, which costs nothing for a long list. It is reliable because
// ready_ holds its own copy of the list: the memory cannot be reused by another one, and a changed
// list moves to an address of its own.
std::vector<ReadyPlace>* Gazetteer::readyPlaces(const QVariantList& items) {
    // A list shares its elements with the one it was copied from until either is changed.
    for (auto& [readyItems, places] : ready_)
        if (readyItems.constData() == items.constData() && readyItems.size() == items.size())
            return &places;
    return nullptr;
}

void Gazetteer::leaveOutPlacesOffTheGlobe(QVariantMap& tree, const QString& installed) {
    const QVariantList items = tree.value(kItems).toList();
    const std::vector<ReadyPlace>* ready = readyPlaces(items);
    // The kept places are listed apart only from the first refused one on: nearly always there
    // is none.
    QVariantList kept;
    int refused = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Relies on the ready places standing one to an item and in the same order as the items.
        const QString fault = ready ? (*ready)[size_t(i)].fault : coordinateFault(items[i].toMap());
        if (fault.isEmpty()) {
            if (refused > 0) kept.append(items[i]);
            continue;
        }
        // With A, B, C, D and B refused, `kept` becomes [A] at index 1, and C and D are appended
        // in later rounds. A second refusal only raises the count.
        if (refused++ == 0) kept = items.first(i);
        const QVariantMap item = items[i].toMap();
        qCWarning(lcPlaces).noquote()
            << "left out the place" << item.value("LocationID").toString().left(40)
            << item.value("City").toString().left(80) << "of" << installed << ":" << fault;
    }
    if (refused == 0) return;
    // The tree now holds a different list, so readyPlaces no longer matches it and readLocations
    // makes these places from their items.
    tree.insert(kItems, kept);
    // The file as it was is kept; the installed one then holds the places that could be read.
    if (!QFileInfo::exists(installed) || unwritable_.contains(installed)) return;
    const QString why = QStringLiteral("%1 places with coordinates off the globe").arg(refused);
    QString error;
    if (keepDamagedFileAside(installed, why).isEmpty()) {
        // The file could not be kept aside, so writing over it would lose the refused places for
        // good.
        unwritable_.insert(installed);
    } else if (!plist::writeFile(installed, tree, &error)) {
        qCWarning(lcPlaces).noquote() << "could not write" << installed << ":" << error;
    }
}

void Gazetteer::readLocations() {
    const auto installed = [this](const QString& name) {
        return files_.folder.isEmpty() ? QString() : files_.folder + "/" + name;
    };
    // std::exchange empties installedCore_ as it hands the tree over, so a second readLocations
    // reads the file again instead of an outdated tree.
    QVariantMap core = readPlaceFile(installed(kCorePlacesFileName),
                                     files_.resourceRoot + "/" + kCorePlacesFileName, false,
                                     std::exchange(installedCore_, std::nullopt));
    QVariantMap user = readPlaceFile(installed(kUserPlacesFileName),
                                     files_.resourceRoot + "/" + kUserPlacesFileName, true);
    // Done before the store takes the trees, so that a refused place neither becomes an object nor
    // is written back.
    leaveOutPlacesOffTheGlobe(core, installed(kCorePlacesFileName));
    leaveOutPlacesOffTheGlobe(user, installed(kUserPlacesFileName));
    store_.reset(std::move(core), std::move(user));
    // The core list is the installed file's tree only while nothing replaced or changed it.
    snapshot_.keepOnlyWhileUsing(store_.coreTree());
    QList<LocationRef> all;
    for (const QVariantMap* tree : {&store_.coreTree(), &store_.userTree()}) {
        const QVariantList items = tree->value(kItems).toList();
        all.reserve(all.size() + items.size());
        if (std::vector<ReadyPlace>* ready = readyPlaces(items)) {
            // Moves the texts out, so a ready list can be used once only.
            for (ReadyPlace& place : *ready)
                all.append(GeoLocation::create(this, std::move(place.texts)));
            continue;
        }
        for (const QVariant& v : items) {
            const QVariantMap item = v.toMap();
            all.append(GeoLocation::create(this, &item));
        }
    }
    places_->reset(all);
    unplacedFavourites_.clear();
    // Follows the reset, because placeForKey searches the list just filled. A favourite whose
    // place was dropped selects the successor, and writeLocations then stores the successor's own
    // key.
    for (const QVariant& key : files_.defaults->arrayForKey(kGazetteerSelectedItemsKey)) {
        if (const LocationRef place = placeForKey(key.toString()))
            place->setSelected(true);
        else
            unplacedFavourites_.append(key.toString());
    }
}

bool Gazetteer::hasPendingWrite() const {
    return writeSoon_->isPending();
}

void Gazetteer::placesChanged() {
    if (!files_.folder.isEmpty()) writeSoon_->schedule();
}

bool Gazetteer::writeLocations() {
    // A delayed write still waiting would only repeat this one.
    writeSoon_->cancel();
    // Without a home folder the favourites are not stored either.
    if (files_.folder.isEmpty()) return false;
    const bool ok = store_.write(files_.folder, snapshot_, unwritable_);
    // The favourites are stored even when a place file could not be written; `ok` speaks for the
    // place files. They follow the order of the places, and identifiers that name no place come
    // after them, once each.
    QVariantList favourites;
    for (const LocationRef& place : locations())
        if (place->selected()) favourites.append(place->key());
    for (const QString& key : unplacedFavourites_)
        if (!favourites.contains(key)) favourites.append(key);
    files_.defaults->setObject(kGazetteerSelectedItemsKey, favourites);
    return ok;
}

// ---- places ------------------------------------------------------------------------------------

QString Gazetteer::keyForIncrementedUserLocation() {
    return store_.nextUserKey();
}

void Gazetteer::addLocation(const LocationRef& location) {
    // Comes first, since the item stored next is taken from the place as it stands. Any key the
    // place had before is replaced.
    location->setKey(keyForIncrementedUserLocation());
    store_.appendUserItem(location->dictionary());
    places_->insert(places_->rowCount(), location);
    placesChanged();
}

void Gazetteer::removeLocation(const LocationRef& location) {
    // Copied before anything is removed: `location` may refer to the list's own element, which
    // removeAt takes away, and the signal still needs the key.
    const QString key = location->key();
    // The store is given the whole dictionary to match, not the key, so the place should still
    // read as it did when it was stored.
    store_.removeItemsEqualTo(location->dictionary());
    const int row = places_->indexOf(location.get());
    if (row >= 0) places_->removeAt(row);
    placesChanged();
    emit locationRemoved(key);
}

// Expects the place to be changed already and its key to be the one it was stored under. The list
// is left alone, since it shares the object; only the stored item is replaced.
void Gazetteer::updateLocation(const LocationRef& location) {
    const QString key = location->key();
    store_.replaceItemsOfKey(key, location->dictionary());
    placesChanged();
    emit locationUpdated(key);
}

LocationRef Gazetteer::placeForKey(const QString& key) {
    // A place that exists wins over the history, so an identifier in use is never redirected.
    if (LocationRef place = places_->firstWithKey(key)) return place;
    // Only a core identifier of no place costs the read of the history: not the default
    // place's "0", which the pickers store for every empty slot, nor a user identifier.
    const bool coreKey =
        !key.isEmpty() && key != QLatin1String("0") &&
        std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const PlaceHistory* record = coreKey ? history() : nullptr;
    const QString successor = record ? record->successors.value(key) : QString();
    if (successor.isEmpty()) return {};
    // Follows one step only: a successor that names no place either gives none.
    LocationRef place = places_->firstWithKey(successor);
    // reportedSuccessors_ only keeps the log to one line for each identifier; the place is
    // returned every time.
    if (!place || reportedSuccessors_.contains(key)) return place;
    reportedSuccessors_.insert(key);
    // Known only in the run that upgraded the core file; in later runs the log shows the bare key.
    const QString oldName = droppedNames_.value(key);
    qCInfo(lcPlaces).noquote() << QStringLiteral("the place %1 is now %2 (%3)")
                                      .arg(oldName.isEmpty()
                                               ? key
                                               : QStringLiteral("%1 (%2)").arg(key, oldName),
                                           place->key(), place->name());
    return place;
}

// The default place is not added to the list or the store, so every call for an unknown key makes
// a new object. With an empty key the place keeps the one it was created with.
LocationRef Gazetteer::locationForKey(const QString& key) {
    if (LocationRef place = placeForKey(key)) return place;
    LocationRef place = GeoLocation::create(this);
    if (!key.isEmpty()) place->setKey(key);
    return place;
}

} // namespace qv
