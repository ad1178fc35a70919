// Search as you type in the Locations pane: the real pane over the shipped places, on the
// offscreen platform (or the display QT_QPA_PLATFORM names; under xvfb-run give xcb), shown at a
// palette's size and left 0.3 s, as a person looks before typing. Each word is typed letter by
// letter into the search field; a key's time runs from the key press until the event loop has
// nothing left to do, the table's repaint included. The field is cleared between words (not
// timed).
//
// usage: bench_locations [--user-places N] [--plain | --plain-list | --rows] [REPETITIONS]
//        (default 15 repetitions)
//   --user-places N  a user place file of N generated places is written first (UserPlaces.h)
//   --plain          the reference instead of the pane: a bare field over a table of the same
//                    rows through the toolkit's own filter model (the long name holding the
//                    text, case ignored), at the same size
//   --plain-list     the same reference through a list view of rows of one size
//   --rows           no timing: types many texts (the words below, the names of every 40th
//                    place, some with their country, codes and short forms) letter by letter,
//                    then takes the letters back one by one, and prints after each key the rows
//                    the pane lists (their number, a digest of their identifiers in order and
//                    the first five), to compare two builds' results
// Prints, per word and letter, in milliseconds: the first repetition (the first time each row is
// drawn) and the median and largest of the others, the median of the part spent before the
// repaint (the search and the list's bookkeeping) and the median processor time of the key.
#include "UserPlaces.h"
#include "locations/LocationsPane.h"
#include "places/WordSearch.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/KeyTiming.h"
#include "support/TempHome.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using bench::cpuMilliseconds;
using bench::median;
using bench::settle;
using bench::userPlaceFile;

namespace {

// Counts the paint events of a widget, to tell that a key did repaint the list.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The gazetteer over the shipped zone and place files in a temporary home, with a generated
// user place file when asked.
struct Places {
    explicit Places(int userPlaces) {
        const QString folder = home.dataHome() + "/Quorvane";
        const auto files = [&folder] {
            return qv::Gazetteer::Files(folder, QStringLiteral(QUORVANE_SOURCE_RESOURCES));
        };
        if (userPlaces > 0) {
            // Made from the shipped places, then written once their gazetteer is gone.
            const QVariantMap file = userPlaceFile(qv::Gazetteer(files()), userPlaces);
            QString error;
            const QString path = folder + u'/' + QLatin1String(qv::kUserPlacesFileName);
            if (!qv::plist::writeFile(path, file, &error))
                std::fprintf(stderr, "could not write %s: %s\n", qPrintable(path),
                             qPrintable(error));
        }
        gazetteer = std::make_unique<qv::Gazetteer>(
            qv::Gazetteer::Files(folder, QStringLiteral(QUORVANE_SOURCE_RESOURCES), &defaults));
    }
    TempHome home;
    qv::UserDefaults defaults{qv::UserDefaults::standardPath()};
    std::unique_ptr<qv::Gazetteer> gazetteer;
};

// The reference: the toolkit's own filter model between the places and a plain list, filtered
// at every key: a table set up as the pane's (one fixed row height, no grid, no headers, no word
// wrap), or a list view of rows of one size.
struct PlainList {
    PlainList(QAbstractItemModel* places, bool listView) {
        filter.setSourceModel(places);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        if (listView) {
            auto* list = new QListView(&window);
            list->setUniformItemSizes(true);
            view = list;
        } else {
            auto* table = new QTableView(&window);
            table->horizontalHeader()->setStretchLastSection(true);
            table->horizontalHeader()->hide();
            table->verticalHeader()->hide();
            table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
            table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            table->setShowGrid(false);
            table->setWordWrap(false);
            view = table;
        }
        view->setModel(&filter);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(view, 1);
        QObject::connect(field, &QLineEdit::textChanged, &filter,
                         &QSortFilterProxyModel::setFilterFixedString);
    }
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QAbstractItemView* view = nullptr;
    QSortFilterProxyModel filter;
};

// Types each text letter by letter and takes it back, printing the pane's rows after each key.
void printRows(qv::LocationsPane& pane, const qv::Gazetteer& gazetteer) {
    QStringList texts{"london",
                      "new york",
                      "sao paulo",
                      "tokyo",
                      "b",
                      "uk",
                      "us",
                      "de",
                      "usa",
                      "st louis",
                      "saint louis",
                      "ft worth",
                      "mt fuji",
                      "ste",
                      "xi'an",
                      "xian",
                      "new york, ny",
                      "são paulo",
                      "halong",
                      "dalat",
                      "la",
                      "san jose, ca",
                      "aix-en-provence",
                      "nyc",
                      "lhr",
                      "1",
                      "x"};
    const QList<qv::LocationRef>& places = gazetteer.locations();
    for (qsizetype i = 0; i < places.size(); i += 40)
        texts.append(i % 80 == 0 ? places[i]->name()
                                 : places[i]->name() + ", " + places[i]->country());
    qv::PlaceSearchModel* rows = pane.itemsController();
    QLineEdit* field = pane.searchField();
    const auto print = [&] {
        QCryptographicHash digest(QCryptographicHash::Md5);
        QStringList first;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QString key = rows->placeAt(r)->key();
            digest.addData(key.toUtf8() + '\n');
            if (r < 5) first.append(key);
        }
        std::printf("%s\t%d\t%s\t%s\n", qPrintable(field->text()), rows->rowCount(),
                    digest.result().toHex().constData(), qPrintable(first.join(u' ')));
    };
    for (const QString& text : std::as_const(texts)) {
        field->clear();
        for (const QChar c : text) {
            field->insert(QString(c)); // as a key would, for letters that have none
            print();
        }
        while (!field->text().isEmpty()) {
            field->backspace();
            print();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repetitions = 15, userPlaces = 0;
    bool plain = false, plainList = false, rows = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--plain"))
            plain = true;
        else if (!std::strcmp(argv[i], "--plain-list"))
            plain = plainList = true;
        else if (!std::strcmp(argv[i], "--rows"))
            rows = true;
        else if (!std::strcmp(argv[i], "--user-places") && i + 1 < argc)
            userPlaces = std::max(0, atoi(argv[++i]));
        else
            repetitions = std::max(2, atoi(argv[i]));
    }
    const char* words[] = {"london", "new york", "sao paulo", "tokyo", "b"};

    Places places(userPlaces);
    std::unique_ptr<qv::LocationsPane> pane;
    std::unique_ptr<PlainList> reference;
    QWidget* window = nullptr;
    QAbstractItemView* table = nullptr;
    QLineEdit* field = nullptr;
    if (plain) {
        reference = std::make_unique<PlainList>(places.gazetteer->places(), plainList);
        window = &reference->window;
        table = reference->view;
        field = reference->field;
    } else {
        pane = std::make_unique<qv::LocationsPane>(*places.gazetteer);
        pane->setUp();
        window = pane->view();
        table = pane->table();
        field = pane->searchField();
    }
    window->resize(640, 560);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "the pane was not shown\n");
        return 1;
    }
    if (rows && pane) {
        printRows(*pane, *places.gazetteer);
        return 0;
    }
    // A moment before the first key, as a person looks before typing.
    QTest::qWait(300);
    settle();
    PaintCounter counter;
    table->viewport()->installEventFilter(&counter);
    field->setFocus();

    std::printf("%s; places: %d; key to repainted list, ms (first repetition; median and largest "
                "of the %d others)\n",
                plainList ? "plain filter model, list view"
                : plain   ? "plain filter model, table"
                          : "Locations pane",
                table->model()->rowCount(), repetitions - 1);
    int unpainted = 0;
    double slowestFirst = 0, slowestMedian = 0;
    std::string slowestFirstKey, slowestMedianKey;
    for (const char* word : words) {
        const int n = int(strlen(word));
        std::vector<double> first(static_cast<size_t>(n));
        std::vector<std::vector<double>> later(static_cast<size_t>(n));
        std::vector<std::vector<double>> laterHandled(static_cast<size_t>(n)); // before the repaint
        std::vector<std::vector<double>> laterCpu(static_cast<size_t>(n));
        for (int r = 0; r < repetitions; ++r) {
            field->clear();
            settle();
            for (int k = 0; k < n; ++k) {
                const int before = counter.paints;
                QElapsedTimer timer;
                const double cpu0 = cpuMilliseconds();
                timer.start();
                QTest::keyClick(field, word[k]);
                const double handled = double(timer.nsecsElapsed()) / 1e6;
                settle();
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                const double cpu = cpuMilliseconds() - cpu0;
                if (counter.paints == before) ++unpainted;
                if (r == 0) {
                    first[size_t(k)] = ms;
                } else {
                    later[size_t(k)].push_back(ms);
                    laterHandled[size_t(k)].push_back(handled);
                    laterCpu[size_t(k)].push_back(cpu);
                }
            }
        }
        for (int k = 0; k < n; ++k) {
            const auto& v = later[size_t(k)];
            const std::string typed(word, size_t(k + 1));
            if (first[size_t(k)] > slowestFirst) {
                slowestFirst = first[size_t(k)];
                slowestFirstKey = typed;
            }
            if (median(v) > slowestMedian) {
                slowestMedian = median(v);
                slowestMedianKey = typed;
            }
            std::printf("  %-10s %-10.*s first %7.2f  median %6.2f  largest %6.2f  before the "
                        "repaint %6.2f  processor %6.2f\n",
                        word, k + 1, word, first[size_t(k)], median(v),
                        *std::max_element(v.begin(), v.end()), median(laterHandled[size_t(k)]),
                        median(laterCpu[size_t(k)]));
        }
    }
    std::printf("slowest key: first repetition %.2f (%s), median %.2f (%s)\n", slowestFirst,
                slowestFirstKey.c_str(), slowestMedian, slowestMedianKey.c_str());
    if (unpainted) std::printf("keys that repainted nothing: %d\n", unpainted);
    return 0;
}
