#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Sistema de Recursos Humanos"));
    window.showMaximized();
    return app.exec();
}
