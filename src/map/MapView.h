#pragma once

#include "map/CacheController.h"
#include "map/MapController.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace qv {

// Keeps the map parameters, shows the cache build's progress, makes its map controller once
// the cache is prepared, hands it every change of the parameters, replaces it whenever the
// view's size changes, and draws its latest image inside a bevel. It renders only while it is
// shown, at the device pixel ratio of its screen.
class MapView : public QWidget {
    Q_OBJECT
  public:
    explicit MapView(QWidget* parent = nullptr);
    // Stops the render thread before anything it reads goes away.
    ~MapView() override;

    CacheController* cacheController() const { return cacheController_; }
    // The cache to draw from (not owned); the view follows its progress and completion.
    void setCacheController(CacheController* cacheController);
    void setProgressBar(QProgressBar* bar) { progressBar_ = bar; }
    void setProgressText(QLabel* text) { progressText_ = text; }
    QProgressBar* progressBar() const { return progressBar_; }
    QLabel* progressText() const { return progressText_; }

    MapController* mapController() const { return mapController_.get(); }
    const QVariantMap& parameters() const { return parameters_; }
    // The given entries, then the fixed ones and the size, which always win. Empty is ignored.
    void setParameters(const QVariantMap& parameters);

    QVariantMap defaultParameters() const;
    static QVariantMap coreParameters();
    QVariantMap sizeParameters() const;
    // How far inside the edges the image is drawn: 3 for the round maps, else 1.
    int borderPixels() const;

    // The cache build's progress, in percent: shows the bar and its caption.
    void cacheProgress(int percent);
    // The cache is prepared: hides the bar and makes the first controller.
    void cacheComplete();
    void resetMapController();
    void imageUpdated();
    void remakeControllerForSize();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Stops the controller's thread and lets go of it, here or on a pool thread.
    enum class Letting { Here, Elsewhere };
    void dropController(Letting letting = Letting::Here);

    QPointer<CacheController> cacheController_;
    bool shown_ = false; // between a show and a hide event, minimising included
    std::shared_ptr<MapController> mapController_;
    QVariantMap parameters_;
    QPointer<QProgressBar> progressBar_;
    QPointer<QLabel> progressText_;
};

} // namespace qv
