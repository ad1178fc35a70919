#pragma once

#include "palette/AddPlaceSheet.h"
#include "palette/PalettePane.h"
#include "palette/PaneView.h"
#include "platform/GuardedRequest.h"
#include "weather/WeatherPaneView.h"
#include "weather/WeatherRowsModel.h"
#include "weather/WeatherTranslation.h"

#include <QObject>

class QNetworkAccessManager;

namespace qv {

class Gazetteer;
class WriteSoon;
class UserDefaults;

// The Weather pane: a list of places, each with the current observation of its weather station,
// fetched over plain HTTP as an XML document (places in the USA) or a decoded METAR text (all
// others). Downloads run on the main thread, one per row; there is no timer. The rows and their
// downloads work from the start; the view is made when first asked for.
class WeatherPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    // Null `gazetteer` and `defaults` mean the shared ones; an empty `resourceRoot` the program's.
    explicit WeatherPane(Gazetteer* gazetteer = nullptr, UserDefaults* defaults = nullptr,
                         QString resourceRoot = {}, QObject* parent = nullptr);
    ~WeatherPane() override;

    // The pane's page, made at the first call; the palette takes it over when the page is put
    // in its box.
    QWidget* view();
    WeatherPaneView* paneView();
    WeatherRowsModel* wxArrayController() const { return rows_; }
    int activityCount() const { return activityCount_; }

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget* shownView) override;

    // Actions.
    void addLocation();
    void removeLocation();
    void updateWeather();
    void gazetteerDidSelectLocation(const QString& key);
    void insertLocation(const LocationRef& place);

    // Longest a whole download may take (the idle timeout aside); shorter only in tests.
    void setDownloadDeadline(int milliseconds) { deadlineMs_ = milliseconds; }

  signals:
    // A download has ended, whatever its outcome (for observers of the pane, such as tests).
    void downloadEnded();

  private:
    void buildView();
    Gazetteer& gazetteer() const;
    bool celsius() const;
    void initiateConnectionForLocation(int row);
    void connectionDidReceiveResponse(net::GuardedFetch* connection);
    void connectionDidReceiveData(net::GuardedFetch* connection);
    void connectionDidFail(net::GuardedFetch* connection, const QString& reason);
    void connectionDidFinishLoading(net::GuardedFetch* connection);
    // Forgets a row's download: no more callbacks, the reply freed later.
    void endConnection(WeatherRow& row);
    void parseXMLData(WeatherRow& row, const WeatherReport& report);
    void parseRawData(WeatherRow& row, const WeatherReport& report);
    void incrementActivity();
    void decrementActivity();
    void showSelectedRow();

    Gazetteer* gazetteer_;
    UserDefaults& defaults_;
    QString resourceRoot_;
    WeatherTranslation noaaDictionary_;
    WeatherRowsModel* rows_;
    QNetworkAccessManager* network_;
    PaneView<WeatherPaneView> view_;
    AddPlaceSheet addPlace_;
    WriteSoon* storeSoon_; // each change stored within seconds, not only at quit
    int activityCount_ = 0;
    int deadlineMs_ = net::kRequestDeadlineMs;
};

} // namespace qv
