#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "Uso: pagora-cli crear-empresa|actualizar|demo [opciones]\n");
    return 2;
}
