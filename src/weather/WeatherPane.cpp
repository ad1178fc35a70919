/*
 * Keeps the Weather pane's list of places and downloads a report for each one that has a usable
 * address. A place enters through insertLocation(), which adds a row and starts its fetch; the
 * fetch's signals find the row again by its connection pointer, gather the bytes and end in
 * connectionDidFinishLoading() or connectionDidFail(). A good report is parsed into the row, while
 * a failed download leaves the row's earlier report standing. The connection pointer and
 * activityCount_ must change together, or the activity indicator goes wrong. The view is built on
 * first demand, so much of the code has to work without one.
 */
#include "weather/WeatherPane.h"

#include "astronomy/Horizon.h"
#include "palette/ListPaneParts.h"
#include "places/Gazetteer.h"
#include "places/LocationClock.h"
#include "places/WordSearch.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/WriteSoon.h"
#include "weather/ReportText.h"
#include "weather/WeatherLogging.h"
#include "weather/WeatherPaneView.h"
#include "weather/WeatherReport.h"
#include "weather/WeatherService.h"
#include "weather/WeatherSettings.h"

#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace qv {

WeatherPane::WeatherPane(Gazetteer* gazetteer, UserDefaults* defaults, QString resourceRoot,
                         QObject* parent)
    : QObject(parent), gazetteer_(gazetteer),
      defaults_(defaults ? *defaults : UserDefaults::standard()),
      resourceRoot_(resourceRoot.isEmpty() ? paths::resourceRoot() : std::move(resourceRoot)),
      rows_(new WeatherRowsModel(this)), network_(new QNetworkAccessManager(this)),
      storeSoon_(new WriteSoon([this] { storePane(); }, this)) {
    storeSoon_->scheduleOnChanges(rows_);
    // Zero means Fahrenheit and any other number Celsius, as celsius() reads it.
    defaults_.setObjectIfMissingKey(qint64(0), kWeatherUnitsKey);
    registerWeatherServiceDefaults(defaults_);
    noaaDictionary_ = WeatherTranslation::load(
        QDir(resourceRoot_).filePath(QLatin1String(kWeatherTranslationFileName)));
    // Both connections can be made before there is a view, because showSelectedRow() returns at
    // once without one.
    connect(rows_, &QAbstractItemModel::dataChanged, this, &WeatherPane::showSelectedRow);
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, &WeatherPane::showSelectedRow);
}

WeatherPane::~WeatherPane() {
    // Downloads still under way end with the network manager, without calling back.
    for (const WeatherRow& row : rows_->rows())
        if (row.connection) row.connection->disconnect(this);
}

QWidget* WeatherPane::view() {
    return paneView();
}

// Builds the view on the first call. Code that must not bring a view into being tests view_
// instead.
WeatherPaneView* WeatherPane::paneView() {
    if (!view_) buildView();
    return view_;
}

void WeatherPane::buildView() {
    view_.reset(new WeatherPaneView);
    QTableView* table = view_->table();
    table->setModel(rows_);
    selectRowsAddedWhileShown(table);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(WeatherRowsModel::IconColumn, 32);
    table->setColumnWidth(WeatherRowsModel::PlaceColumn, 170);
    table->setColumnWidth(WeatherRowsModel::TimeColumn, 160);
    table->setColumnWidth(WeatherRowsModel::ConditionsColumn, 190);
    // setModel() gives the table a new selection model, so this connection has to come after it.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &WeatherPane::showSelectedRow);
    connect(view_->addButton(), &QPushButton::clicked, this, &WeatherPane::addLocation);
    connect(view_->removeButton(), &QPushButton::clicked, this, &WeatherPane::removeLocation);
    connect(view_->updateButton(), &QPushButton::clicked, this, &WeatherPane::updateWeather);
    // Set before unitsChosen is connected, so showing the stored choice cannot write it back.
    view_->setUnits(static_cast<int>(defaults_.integerForKey(kWeatherUnitsKey)));
    // The choice applies from the next download on.
    connect(view_, &WeatherPaneView::unitsChosen, this,
            [this](int units) { defaults_.setInteger(kWeatherUnitsKey, units); });
    // Downloads may have started before the view was made.
    view_->activity()->setHidden(activityCount_ <= 0);
}

Gazetteer& WeatherPane::gazetteer() const {
    return gazetteer_ ? *gazetteer_ : Gazetteer::sharedGazetteer();
}

// Read when a report is parsed: a download under way takes the unit in force when it ends, and a
// row's finished texts keep theirs until the next report.
bool WeatherPane::celsius() const {
    return defaults_.integerForKey(kWeatherUnitsKey) != 0;
}

// Restores the stored places in order and starts their downloads. A key that yields no place adds
// no row, so the next store leaves it out.
void WeatherPane::preparePane() {
    for (const QVariant& key : defaults_.arrayForKey(kWeatherLocationsKey, kMaxStoredListRows))
        insertLocation(gazetteer().locationForKey(key.toString()));
}

// Cancels the pending write first, since the list is written here at once.
void WeatherPane::disposePane() {
    storeSoon_->cancel();
    storePane();
}

// Only the place keys are kept; reports are downloaded anew after a restart. The location can be
// dereferenced because insertLocation() refuses a null place.
void WeatherPane::storePane() {
    QVariantList keys;
    for (const WeatherRow& row : rows_->rows())
        keys.append(row.location->key());
    defaults_.setObject(kWeatherLocationsKey, keys);
}

void WeatherPane::paletteDidSelectPane(QWidget*) {
    if (view_) view_->table()->setFocus();
}

void WeatherPane::addLocation() {
    addPlace_.open(paneView()->table(), gazetteer(), this, &WeatherPane::gazetteerDidSelectLocation,
                   weatherLike(QStringLiteral("????")));
}

// Collects plain row numbers first, then ends the downloads of those rows while the numbers still
// hold, and removes the rows last because that shifts the others.
void WeatherPane::removeLocation() {
    if (!view_) return;
    QList<int> selected;
    for (const QModelIndex& index : view_->table()->selectionModel()->selectedRows())
        selected.append(index.row());
    for (int i : selected) {
        WeatherRow& row = rows_->row(i);
        // A row without a download was not counted, so it must not lower the activity count.
        if (!row.connection) continue;
        endConnection(row);
        decrementActivity();
    }
    rows_->removeRows(selected);
}

// Rows already downloading are passed over, since starting again would overwrite their connection.
void WeatherPane::updateWeather() {
    for (int i = 0; i < rows_->rowCount(); ++i)
        if (!rows_->rows()[i].connection) initiateConnectionForLocation(i);
}

void WeatherPane::gazetteerDidSelectLocation(const QString& key) {
    insertLocation(gazetteer().locationForKey(key));
}

void WeatherPane::insertLocation(const LocationRef& place) {
    if (!place) return;
    WeatherRow row;
    row.location = place;
    rows_->addRow(row);
    // The new row is taken to be the last one in the model.
    initiateConnectionForLocation(rows_->rowCount() - 1);
}

// The row must have no download yet. A replaced connection would no longer be found by
// rowForConnection(), so its end would not lower the activity count and the indicator would stay
// on.
void WeatherPane::initiateConnectionForLocation(int index) {
    WeatherRow& row = rows_->row(index);
    const bool xml = isXmlReportCountry(row.location->country());
    const QString host = defaults_.stringForKey(xml ? kWeatherXmlHostKey : kWeatherMetarHostKey);
    // The country decides both the host and the report format; connectionDidFinishLoading() asks
    // the same question again to choose the parser.
    const auto address = weatherReportAddress(xml, host, row.location->weather());
    if (!address) {
        qCWarning(lcWeather) << "No weather report for" << row.location->mediumName()
                             << "- station code" << row.location->weather() << "or host" << host
                             << "unusable";
        // Leaves before anything is counted or connected, so the row simply stays as it is.
        return;
    }
    QNetworkRequest request(*address);
    // Bypasses the network cache, so an update asks the server for the current report.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    auto* connection =
        new net::GuardedFetch(*network_, request, kMaxWeatherReportBytes, deadlineMs_);
    // The handlers capture the connection and not the row's index, because rows may be removed
    // while the download runs.
    connect(connection, &net::GuardedFetch::metaDataChanged, this,
            [this, connection] { connectionDidReceiveResponse(connection); });
    connect(connection, &net::GuardedFetch::readyRead, this,
            [this, connection] { connectionDidReceiveData(connection); });
    // The order of the tests picks the reason that is logged: the fetch's own failure, then the
    // HTTP status, then Qt's error. Status 0 means there was no HTTP status, which leaves the
    // decision to Qt's error; 404 fails here and 200 goes on to it.
    connect(connection, &net::GuardedFetch::finished, this, [this, connection] {
        const QNetworkReply* reply = connection->reply();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An error page is no report: the row keeps what it showed. Any status but success is
        // a failure, whether or not Qt counts it as an error.
        if (!connection->failure().isEmpty())
            connectionDidFail(connection, connection->failure());
        else if (status != 0 && (status < 200 || status > 299))
            connectionDidFail(connection,
                              QStringLiteral("the server answered with status %1").arg(status));
        else if (reply->error() != QNetworkReply::NoError)
            connectionDidFail(connection, reply->errorString());
        else
            connectionDidFinishLoading(connection);
    });
    row.connection = connection;
    row.receivedData.clear();
    incrementActivity();
}

// Detaches the row from its download, finished or not. The activity count is left to the caller,
// which must lower it once if the row had a connection.
void WeatherPane::endConnection(WeatherRow& row) {
    net::GuardedFetch* connection = row.connection;
    row.connection = nullptr;
    row.receivedData.clear();
    row.start = false;
    if (!connection) return;
    // Disconnected before the abort, so that no signal it causes comes back to this pane.
    connection->disconnect(this);
    connection->abort();
    // Deleted later because this can run inside one of the connection's own signals.
    connection->deleteLater();
}

void WeatherPane::connectionDidReceiveResponse(net::GuardedFetch* connection) {
    const int index = rows_->rowForConnection(connection);
    if (index >= 0) {
        WeatherRow& row = rows_->row(index);
        row.start = true;
        // New headers begin the body afresh, so bytes gathered earlier must not stand in front of
        // it.
        row.receivedData.clear();
    }
    qCInfo(lcWeather) << "didReceiveResponse";
}

void WeatherPane::connectionDidReceiveData(net::GuardedFetch* connection) {
    const int index = rows_->rowForConnection(connection);
    // The fetch ends the download once it passes the report's limit.
    const QByteArray bytes = connection->reply()->readAll();
    // readAll() takes the bytes out of the reply, so they have to be gathered here; the end of the
    // download sees only what arrived since.
    if (index >= 0) rows_->row(index).receivedData.append(bytes);
    qCInfo(lcWeather) << "didReceiveData";
}

// Also the way out for a body that does not parse. The row's texts and icon are left alone.
void WeatherPane::connectionDidFail(net::GuardedFetch* connection, const QString& reason) {
    const int index = rows_->rowForConnection(connection);
    QString download = QStringLiteral("a download no row waits for any more");
    if (index >= 0) {
        const LocationRef& place = rows_->rows()[index].location;
        download = QStringLiteral("the weather download for the station %1 (%2)")
                       .arg(place->weather(), place->mediumName());
        endConnection(rows_->row(index));
        decrementActivity();
    } else {
        // No row holds this connection, so the count is not lowered here: removeLocation() has
        // done that for a row it took away.
        connection->disconnect(this);
        connection->deleteLater();
    }
    qCWarning(lcWeather).noquote() << "didFailWithError:" << download << "failed:" << reason;
    emit downloadEnded();
}

void WeatherPane::connectionDidFinishLoading(net::GuardedFetch* connection) {
    const int index = rows_->rowForConnection(connection);
    if (index >= 0) {
        WeatherRow& row = rows_->row(index);
        // The fetch has ended any answer past the report's limit.
        const QByteArray rest = connection->reply()->readAll();
        // A body that is no report (an error page sent as a success, say) is a failed download.
        const bool xml = isXmlReportCountry(row.location->country());
        // Joined before endConnection(), which empties receivedData.
        const QByteArray body = row.receivedData + rest;
        QString why;
        const std::optional<WeatherReport> report =
            xml ? parseXmlReport(body, celsius(), &why)
                : parseRawReport(asciiText(body), celsius(), now(), &why);
        // The row must still hold its connection at this point, so that connectionDidFail() finds
        // it, lowers the count and emits downloadEnded() once.
        if (!report) return connectionDidFail(connection, why);
        endConnection(row);
        if (xml)
            parseXMLData(row, *report);
        else
            parseRawData(row, *report);
        // Comes after texts, icon and time are set, so listeners see the finished row.
        rows_->rowChanged(index);
        decrementActivity();
    } else {
        connection->disconnect(this);
        connection->deleteLater();
    }
    qCInfo(lcWeather) << "connectionDidFinishLoading";
    emit downloadEnded();
}

void WeatherPane::parseXMLData(WeatherRow& row, const WeatherReport& report) {
    // The XML report's time is already the station's wall clock.
    if (report.observationWallClock) row.observationTime = report.observationWallClock;
    // Copies only the ObservationTexts part, leaving the row's place and connection as they are.
    static_cast<ObservationTexts&>(row) = report;
    // An icon name the translation file does not list gets no icon.
    row.iconPath = weatherIconPath(resourceRoot_, noaaDictionary_.xmlIcons.value(report.iconName));
    row.type = report.iconName;
}

void WeatherPane::parseRawData(WeatherRow& row, const WeatherReport& report) {
    // parseRawReport() fills this in for any report it returns, with the reading time if the text
    // gave none; day or night then goes by the present sun.
    const Instant observed = *report.observationInstant;
    static_cast<ObservationTexts&>(row) = report;
    // Day or night by the sun at the place when the observation was made.
    row.iconPath.clear();
    // Looks up the conditions just copied from the report, so the assignment above must come
    // first. Conditions without an entry leave the icon cleared.
    if (const auto* entry = noaaDictionary_.rawEntryFor(row.conditions)) {
        const double altitude =
            bodyAltitude(CelestialBody::Sun, LocationClock(row.location), observed);
        row.iconPath = weatherIconPath(resourceRoot_, iconForSunAltitude(*entry, altitude));
    }
    // Unlike the XML time, this one is GMT and has to be moved to the place's local time.
    row.observationTime = gazetteer().localTimeForGMT(observed, *row.location);
}

// The count changes even without a view, because the increment stands before the test of view_;
// buildView() reads it later.
void WeatherPane::incrementActivity() {
    if (activityCount_++ >= 0 && view_) {
        view_->activity()->setHidden(false);
    }
}

void WeatherPane::decrementActivity() {
    // Tests the count before lowering it: from 2 to 1 the indicator stays, from 1 to 0 it is
    // hidden.
    if (activityCount_-- <= 1 && view_) {
        view_->activity()->setHidden(true);
    }
}

// Follows the table's current row, not the whole selection, and shows nothing when there is none
// or its number lies past the end of the rows.
void WeatherPane::showSelectedRow() {
    if (!view_) return;
    const QModelIndex current = view_->table()->selectionModel()->currentIndex();
    view_->showRow(current.isValid() && current.row() < rows_->rowCount()
                       ? &rows_->rows()[current.row()]
                       : nullptr);
}

} // namespace qv
