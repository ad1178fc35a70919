// The yardstick for start-up: the least a Qt Widgets program does to put a window on screen.
// first-window.py times it beside the program, in the same run.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Trivial window");
    window.resize(320, 200);
    window.show();
    return app.exec();
}
