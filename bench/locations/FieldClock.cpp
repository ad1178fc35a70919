// The yardstick for the idle Locations pane: the least a Qt Widgets program does to show a
// place's time with seconds in a text field, set anew every second. With --timer-only it only
// wakes every second, which is what any program with a one-second beat pays. idle-cpu.sh
// measures it beside the program, in the same run.
#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool timerOnly = app.arguments().contains(QStringLiteral("--timer-only"));
    QWidget window;
    window.setWindowTitle("Field clock");
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFrame(false);
    auto* layout = new QFormLayout(&window);
    layout->addRow("Local time:", field);
    window.resize(640, 560);
    window.show();

    const auto show = [&] {
        if (!timerOnly)
            field->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat));
    };
    // On the second, as the program's own beat.
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, show);
    QTimer::singleShot(1000 - int(QDateTime::currentMSecsSinceEpoch() % 1000), [&] {
        show();
        beat.start(1000);
    });
    show();
    return app.exec();
}
