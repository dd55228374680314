// Writes the default preset image "BHNewDefault" into the given Resources folder.
// Usage: vorn_make_default_image <Resources folder>

#include "device/DefaultImage.h"

#include "app/WholeFile.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(DefaultImage::kFileName);
    const QString reason = WholeFile::write(path, DefaultImage::make());
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(reason));
        return 1;
    }
    return 0;
}
