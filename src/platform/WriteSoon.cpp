/*
 * Gathers a run of changes into one call of the write function, using a single-shot timer that
 * schedule starts, cancel stops and model signals can trigger.
 */
#include "platform/WriteSoon.h"

#include <QAbstractItemModel>
#include <QTimer>

namespace qv {

WriteSoon::WriteSoon(std::function<void()> write, QObject* parent)
    : QObject(parent), write_(std::move(write)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kDelayMs);
    connect(timer_, &QTimer::timeout, this, [this] { write_(); });
}

void WriteSoon::schedule() {
    // A running timer is not restarted: changes at 0 ms and 900 ms are both written at about 1000
    // ms, and steady changes cannot postpone the write for ever.
    if (!timer_->isActive()) timer_->start();
}

void WriteSoon::cancel() {
    timer_->stop();
}

bool WriteSoon::isPending() const {
    return timer_->isActive();
}

void WriteSoon::scheduleOnChanges(const QAbstractItemModel* model, bool withValues) {
    const auto ask = [this] { schedule(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, ask);
    connect(model, &QAbstractItemModel::rowsRemoved, this, ask);
    connect(model, &QAbstractItemModel::rowsMoved, this, ask);
    // Left out for a model whose values change often but are not part of what is written.
    if (withValues) connect(model, &QAbstractItemModel::dataChanged, this, ask);
    connect(model, &QAbstractItemModel::modelReset, this, ask);
    connect(model, &QAbstractItemModel::layoutChanged, this, ask);
}

} // namespace qv
