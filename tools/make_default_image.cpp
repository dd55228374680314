// Writes the default preset image "BHNewDefault" into the given Resources folder.
// Usage: vorn_make_default_image <Resources folder>

#include "device/DefaultImage.h"

#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(DefaultImage::kFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(DefaultImage::make()) != 1600 || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
