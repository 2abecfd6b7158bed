#include "app/zrreport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    zrReport window;
    window.show();
    return app.exec();
}
