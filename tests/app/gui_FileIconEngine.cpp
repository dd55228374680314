// The window icon's files, read one by one when a size is asked for.

#include "app/FileIconEngine.h"

#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString drawn(const QTemporaryDir& dir, int size, QColor colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(QStringLiteral("icon-%1.png").arg(size));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QRgb colourOf(const QPixmap& pixmap) { return pixmap.toImage().pixel(0, 0); }
} // namespace

// Naming the files reads none of them: a file changed after the icon was made shows as it is when
// its size is first asked for, and stays as read then.
TEST(FileIconEngine, EachFileIsReadWhenItsSizeIsFirstAskedFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::map<int, QString> files{{16, drawn(dir, 16, Qt::red)}, {32, drawn(dir, 32, Qt::red)}};
    const QIcon icon(new FileIconEngine(files));
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    drawn(dir, 32, Qt::blue);
    EXPECT_EQ(colourOf(icon.pixmap(QSize(32, 32))), QColor(Qt::blue).rgb());
    drawn(dir, 32, Qt::green);
    EXPECT_EQ(colourOf(icon.pixmap(QSize(32, 32))), QColor(Qt::blue).rgb()) << "read once";
    EXPECT_EQ(colourOf(icon.pixmap(QSize(16, 16))), QColor(Qt::red).rgb());
}

// A size between the files comes from the next larger one, made smaller; one above them all from
// the largest, never made larger.
TEST(FileIconEngine, SizesBetweenAndBeyondTheFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QIcon icon(new FileIconEngine({{16, drawn(dir, 16, Qt::red)}, {32, drawn(dir, 32, Qt::blue)}}));
    struct Case {
        int asked;
        int shown;
        QRgb colour;
    } cases[] = {{8, 8, QColor(Qt::red).rgb()}, {20, 20, QColor(Qt::blue).rgb()}, {64, 32, QColor(Qt::blue).rgb()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const QPixmap p = icon.pixmap(QSize(c.asked, c.asked));
        EXPECT_EQ(p.size(), QSize(c.shown, c.shown));
        EXPECT_EQ(icon.actualSize(QSize(c.asked, c.asked)), QSize(c.shown, c.shown));
        EXPECT_EQ(colourOf(p), c.colour);
    }
    EXPECT_TRUE(QIcon(new FileIconEngine({})).isNull());
}
